/*
 * Prepares the traversal state of a group before its children are traversed, and undoes that
 * afterwards. Without a push, the changes go into the state already on top of the stack and
 * outlast the group.
 */
#include "x3d/nodes/grouping/AbstractInternalGroupingNode.h"

#include "x3d/graph/Functionalities.h"
#include "x3d/graph/traverse/TraverseState.h"

namespace tarn {

void TAbstractInternalGroupingNode::BeforeTraverse(TX3DGraphTraverseStateStack& stack)
{
    // Remembered so that AfterTraverse pops exactly when a state was pushed.
    FPushedState = SeparateGroup(stack);
    if (FPushedState)
        stack.Push();

    try {
        PrepareChildrenState(stack.Top());
    } catch (...) {
        // The qualified call undoes the push alone, without running a descendant's override.
        TAbstractInternalGroupingNode::AfterTraverse(stack);
        throw;
    }
}

void TAbstractInternalGroupingNode::AfterTraverse(TX3DGraphTraverseStateStack& stack)
{
    if (FPushedState)
        stack.Pop();
}

void TAbstractInternalGroupingNode::PrepareChildrenState(TX3DGraphTraverseState& state)
{
    // The transformation comes first, so that the group and its children add to an already
    // transformed state.
    if (TTransformFunctionality* transform = TransformFunctionality())
        transform->ApplyTransform(state.Transformation);

    bool wasPointingDeviceSensor = false;
    AddOwnState(state, wasPointingDeviceSensor);
    DirectEnumerateActive([&](TX3DNode& node) {
        if (auto* child = NodeCast<TAbstractChildNode>(&node))
            child->GroupBeforeTraverse(state, wasPointingDeviceSensor);
        return false;
    });
}

} // namespace tarn
