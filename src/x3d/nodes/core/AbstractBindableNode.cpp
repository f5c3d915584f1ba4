/*
 * Keeps a bindable node in step with its scene: traversal stores the transformation, "set_bind" is
 * passed on to the stack, and the bound flag follows "isBound".
 */
#include "x3d/nodes/core/AbstractBindableNode.h"

#include "x3d/graph/BindableStack.h"
#include "x3d/graph/traverse/TraverseState.h"

namespace tarn {

bool TAbstractBindableNode::InternalUpdateTransformation(const TTransformation& transformation)
{
    // The matrix is compared exactly, so even a tiny move counts as a change.
    if (PerfectlyEquals(FTransform, transformation.Transform) && FTransformScale == transformation.Scale)
        return false;

    FTransform = transformation.Transform;
    FTransformScale = transformation.Scale;
    return true;
}

void TAbstractBindableNode::BeforeTraverse(TX3DGraphTraverseStateStack& stack)
{
    InternalUpdateTransformation(stack.Top().Transformation);
}

void TAbstractBindableNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TAbstractBindableNodeFields::EventReceived(event, value, time);
    if (&event == &EventIsBound) {
        // The flag changes here alone; a "set_bind" leaves it as it was until "isBound" is sent.
        FBound = value.As<TSFBool>()->Value();
    } else if (&event == &EventSet_bind && Scene()) {
        if (TX3DBindableStackBasic* stack = BindableStack(*Scene()))
            stack->Set_Bind(*this, value.As<TSFBool>()->Value());
    }
}

} // namespace tarn
