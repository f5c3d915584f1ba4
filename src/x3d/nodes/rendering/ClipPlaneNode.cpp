#include "x3d/nodes/rendering/ClipPlaneNode.h"

#include "x3d/graph/TraverseState.h"

namespace tarn {

void TClipPlaneNode::GroupBeforeTraverse(TX3DGraphTraverseState& state, bool&)
{
    state.AddClipPlane({this, state.Transformation.Transform});
}

} // namespace tarn
