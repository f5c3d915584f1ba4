#include "x3d/nodes/layering/LayerNode.h"

#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/core/AbstractChildNode.h"

namespace tarn {

void TLayerNode::BeforeTraverse(TX3DGraphTraverseStateStack& stack)
{
    // As a group: what its children add to the state ends with it, and its lights that are not global light them.
    stack.Push();
    TX3DGraphTraverseState& state = stack.Top();
    state.Layer = this;
    bool wasPointingDeviceSensor = false;
    try {
        DirectEnumerateActive([&](TX3DNode& node) {
            if (auto* child = NodeCast<TAbstractChildNode>(&node))
                child->GroupBeforeTraverse(state, wasPointingDeviceSensor);
            return false;
        });
    } catch (...) {
        stack.Pop();
        throw;
    }
}

void TLayerNode::AfterTraverse(TX3DGraphTraverseStateStack& stack)
{
    stack.Pop();
}

} // namespace tarn
