/*
 * Takes the points and texture coordinates of indexed geometry from the traverse state, so that
 * the same node can give different results under different states.
 */
#include "x3d/nodes/vrml1/AbstractIndexedNode_1.h"

#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/vrml1/Coordinate3Node_1.h"
#include "x3d/nodes/vrml1/TextureCoordinate2Node_1.h"

namespace tarn {

std::optional<TCoordinates> TAbstractIndexedNode_1::InternalCoord(const TX3DGraphTraverseState& state)
{
    return TCoordinates::Of(&state.VRML1State.Coordinate3().FdPoint);
}

std::optional<TX3DNode*> TAbstractIndexedNode_1::InternalTexCoord(const TX3DGraphTraverseState& state)
{
    return &state.VRML1State.TextureCoordinate2();
}

} // namespace tarn
