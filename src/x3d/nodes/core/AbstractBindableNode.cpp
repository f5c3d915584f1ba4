#include "x3d/nodes/core/AbstractBindableNode.h"

#include "x3d/graph/traverse/TraverseState.h"

namespace tarn {

bool TAbstractBindableNode::InternalUpdateTransformation(const TTransformation& transformation)
{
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
    if (&event == &EventIsBound)
        FBound = value.As<TSFBool>()->Value();
}

} // namespace tarn
