/*
 * Records the node in the traversal state together with the transformation in force there.
 */
#include "x3d/nodes/rendering/ClipPlaneNode.h"

#include "x3d/graph/traverse/TraverseState.h"

namespace tarn {

void TClipPlaneNode::GroupBeforeTraverse(TX3DGraphTraverseState& state, bool&)
{
    state.ClipPlanes.Add({this, state.Transform()});
}

} // namespace tarn
