/*
 * Reads node fields into primitives and turns the resulting meshes into face sets. Each Proxy gets
 * the mesh of its primitive through Mesh, and FaceSetOf wraps the mesh's lists in coordinate,
 * normal and texture coordinate nodes that share them. Only the box's Proxy sets the winding as
 * well.
 */
#include "x3d/nodes/geometry3d/PrimitiveNodes.h"

#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/NormalNode.h"

namespace tarn {

namespace {

/// `givenTexCoord`, if not null, takes the place of the mesh's texture points.
TNodePtr<TIndexedFaceSetNode> FaceSetOf(const TPrimitiveMesh& mesh, TAbstractGeometryNode& original,
                                        TX3DNode* givenTexCoord, float creaseAngle)
{
    auto faces = MakeProxyNode<TIndexedFaceSetNode>(original);
    faces->FdCoordIndex.ShareValue(mesh.CoordIndex);
    faces->FdSolid.SetValue(original.GetSolid());
    faces->FdCreaseAngle.SetValue(creaseAngle);

    auto coordinate = MakeCoordinate(original, {});
    coordinate->FdPoint.ShareValue(mesh.Points);
    faces->FdCoord.SetValue(coordinate);

    auto normal = MakeNode<TNormalNode>({}, original.BaseUrl());
    normal->FdVector.ShareValue(mesh.Normals);
    faces->FdNormal.SetValue(normal);

    if (givenTexCoord) {
        faces->FdTexCoord.SetValue(givenTexCoord);
    } else {
        auto texCoord = MakeTextureCoordinate(original, {});
        texCoord->FdPoint.ShareValue(mesh.TexPoints);
        faces->FdTexCoord.SetValue(texCoord);
    }
    return faces;
}

} // namespace

TGeometryProxy TBoxNode::Proxy(const TX3DGraphTraverseState&)
{
    const auto faces = FaceSetOf(*Mesh(), *this, AllowedTexCoord(), 0);
    faces->FdCcw.SetValue(Ccw());
    // The mesh's normals point outwards, while with clockwise faces the front is the inside, so
    // they are turned. The list came from a mesh that later boxes may also get, so this relies on
    // EditItems giving the proxy a list of its own.
    if (!Ccw())
        Negate(faces->InternalNormal()->EditItems());
    return {faces};
}

TConePrimitive TConeNode::Primitive() const
{
    // The values go by position in the struct's order, so swapping the side and bottom flags would
    // still compile.
    return {BottomRadius(), Height(), Side(), Bottom(), CalculateSlices(Slices()), CalculateStacks(Stacks())};
}

TGeometryProxy TConeNode::Proxy(const TX3DGraphTraverseState&)
{
    return {FaceSetOf(*Mesh(), *this, AllowedTexCoord(), SmoothCreaseAngle)};
}

TCylinderPrimitive TCylinderNode::Primitive() const
{
    return {Radius(), Height(), Side(), Top(), Bottom(), CalculateSlices(Slices())};
}

TGeometryProxy TCylinderNode::Proxy(const TX3DGraphTraverseState&)
{
    return {FaceSetOf(*Mesh(), *this, AllowedTexCoord(), SmoothCreaseAngle)};
}

TSpherePrimitive TSphereNode::Primitive() const
{
    return {Radius(), CalculateSlices(Slices()), CalculateStacks(Stacks())};
}

TGeometryProxy TSphereNode::Proxy(const TX3DGraphTraverseState&)
{
    return {FaceSetOf(*Mesh(), *this, AllowedTexCoord(), SmoothCreaseAngle)};
}

} // namespace tarn
