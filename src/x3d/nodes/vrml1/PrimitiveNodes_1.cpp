/*
 * Turns the VRML 1.0 cube, cone, cylinder and sphere into indexed face sets. Each Proxy passes its
 * mesh to MeshProxy, which shares the arrays with new nodes and places these in a copy of the
 * traverse state. What is not replaced there, such as the material, carries over from the
 * surroundings. The incoming material binding is read beforehand, to decide whether parts get
 * materials of their own.
 */
#include "x3d/nodes/vrml1/PrimitiveNodes_1.h"

#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/vrml1/Coordinate3Node_1.h"
#include "x3d/nodes/vrml1/IndexedFaceSetNode_1.h"
#include "x3d/nodes/vrml1/MaterialBindingNode_1.h"
#include "x3d/nodes/vrml1/NormalBindingNode_1.h"
#include "x3d/nodes/vrml1/ProxyState.h"
#include "x3d/nodes/vrml1/ShapeHintsNode_1.h"
#include "x3d/nodes/vrml1/TextureCoordinate2Node_1.h"

namespace tarn {

namespace {

using enum TVRML1Binding;

// The indexed and plain bindings count alike, since the material indexes come from the mesh.
bool MaterialPerPart(const TX3DGraphTraverseState& state)
{
    const TVRML1Binding binding = state.VRML1State.MaterialBinding().Value();
    return binding == vbPerPart || binding == vbPerPartIndexed;
}

bool MaterialPerFace(const TX3DGraphTraverseState& state)
{
    const TVRML1Binding binding = state.VRML1State.MaterialBinding().Value();
    return binding == vbPerFace || binding == vbPerFaceIndexed;
}

TGeometryProxy MeshProxy(const TPrimitiveMesh& mesh, const TX3DNode& original, const TX3DGraphTraverseState& state,
                         float creaseAngle, bool partMaterials)
{
    const auto faces = MakeProxyNode<TIndexedFaceSetNode_1>(original);
    faces->FdCoordIndex.ShareValue(mesh.CoordIndex);
    // One index list serves both, as the mesh keeps its points and texture points in the same
    // order.
    faces->FdTextureCoordIndex.ShareValue(mesh.CoordIndex);
    if (partMaterials)
        faces->FdMaterialIndex.ShareValue(mesh.MaterialIndex);

    const auto ownState = std::make_shared<TX3DGraphTraverseState>(state);
    TVRML1State& nodes = ownState->VRML1State;
    // The new nodes go into the copy, so geometry that follows keeps the coordinates and bindings
    // it had.
    SetNewNode<TCoordinate3Node_1>(nodes, original).FdPoint.ShareValue(mesh.Points);
    SetNewNode<TNormalNode>(nodes, original).FdVector.ShareValue(mesh.Normals);
    SetNewNode<TTextureCoordinate2Node_1>(nodes, original).FdPoint.ShareValue(mesh.TexPoints);
    SetNewNode<TNormalBindingNode_1>(nodes, original).SetValue(vbPerVertex);
    // A part may span many faces, so the choice is written as one material index per face. Without
    // it, the binding is overall, which matches the index list left unset above.
    SetNewNode<TMaterialBindingNode_1>(nodes, original).SetValue(partMaterials ? vbPerFaceIndexed : vbOverall);

    // New hints keep a ShapeHints of the surroundings from changing how these faces are read.
    auto& hints = SetNewNode<TShapeHintsNode_1>(nodes, original);
    hints.SetVertexOrdering(TVRML1VertexOrdering::voCounterclockwise);
    hints.SetCreaseAngle(creaseAngle);
    return {faces, ownState};
}

} // namespace

TGeometryProxy TCubeNode_1::Proxy(const TX3DGraphTraverseState& state)
{
    // Each side of a cube is both a part and a face, so either binding gives it several materials.
    // The crease angle of 0 keeps its edges sharp.
    return MeshProxy(*Mesh(), *this, state, 0, MaterialPerPart(state) || MaterialPerFace(state));
}

TConePrimitive TConeNode_1::Primitive() const
{
    // The values are flag numbers in the parts field: sides 0, bottom 1.
    enum { Sides, Bottom };
    return {BottomRadius(), Height(), FdParts.Flag(Sides), FdParts.Flag(Bottom), DefaultSlices, DefaultStacks};
}

TGeometryProxy TConeNode_1::Proxy(const TX3DGraphTraverseState& state)
{
    return MeshProxy(*Mesh(), *this, state, SmoothCreaseAngle, MaterialPerPart(state));
}

TCylinderPrimitive TCylinderNode_1::Primitive() const
{
    // The top comes second here, so the bottom is flag 2, not 1 as in the cone.
    enum { Sides, Top, Bottom };
    return {Radius(), Height(), FdParts.Flag(Sides), FdParts.Flag(Top), FdParts.Flag(Bottom), DefaultSlices};
}

TGeometryProxy TCylinderNode_1::Proxy(const TX3DGraphTraverseState& state)
{
    return MeshProxy(*Mesh(), *this, state, SmoothCreaseAngle, MaterialPerPart(state));
}

TGeometryProxy TSphereNode_1::Proxy(const TX3DGraphTraverseState& state)
{
    // A sphere has no parts, so a per-part binding still gives it one material.
    return MeshProxy(*Mesh(), *this, state, SmoothCreaseAngle, false);
}

} // namespace tarn
