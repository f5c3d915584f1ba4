/*
 * Gathers the face hints of a geometry from one of two places: the traverse state for VRML 1.0
 * face nodes, or the node's own fields.
 */
#include "scene/geometry/FaceHints.h"

#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/vrml1/IndexedFacesOrTrianglesNode_1.h"
#include "x3d/nodes/vrml1/ShapeHintsNode_1.h"

namespace tarn {

TFaceHints FaceHintsOf(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state)
{
    if (geometry.Is<TIndexedFacesOrTrianglesNode_1>()) {
        const TShapeHintsNode_1& hints = state.VRML1State.ShapeHints();
        const TVRML1VertexOrdering ordering = hints.VertexOrdering();
        // An unknown ordering counts as counter-clockwise, but then the shape is never taken as
        // solid.
        return {.Ccw = ordering != TVRML1VertexOrdering::voClockwise,
                .Solid = ordering != TVRML1VertexOrdering::voUnknown && hints.ShapeType() == TVRML1ShapeType::vsSolid,
                .Convex = hints.FaceType() == TVRML1FaceType::vfConvex,
                .CreaseAngle = hints.CreaseAngle()};
    }

    const auto* composed = NodeCast<TAbstractComposedGeometryNode>(&geometry);
    // The defaults say convex, not solid and no crease angle.
    if (!composed)
        return {};

    // Other composed geometries get a crease angle of 0.
    const auto* faceSet = NodeCast<TIndexedFaceSetNode>(&geometry);
    return {.Ccw = composed->Ccw(),
            .Solid = geometry.GetSolid(),
            .Convex = geometry.GetConvex(),
            .CreaseAngle = faceSet ? faceSet->CreaseAngle() : 0};
}

} // namespace tarn
