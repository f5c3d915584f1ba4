/*
 * Puts lights into the traverse state according to their scope. A group's local lights are added
 * before its children are traversed, VRML 1 lights when traversal reaches them, and global ones by
 * neither path. Each traversal also records the transformation from which the light's own matrices
 * are made.
 */
#include "x3d/nodes/lighting/AbstractLightNode.h"

#include "base/Log.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/graph/traverse/TraverseState.h"

namespace tarn {

TLightInstance TAbstractLightNode::CreateLightInstance(const TTransformation& parentTransformation)
{
    TLightInstance instance{.Node = this};
    UpdateLightInstanceTransformation(instance, parentTransformation);
    return instance;
}

void TAbstractLightNode::UpdateLightInstanceTransformation(TLightInstance& instance,
                                                           const TTransformation& parentTransformation) const
{
    // The derived values are worked out from these two, so both must be set before the call.
    instance.Transform = parentTransformation.Transform;
    instance.TransformScale = parentTransformation.Scale;
    UpdateLightInstance(instance);
}

TMatrix4 TAbstractLightNode::Transform() const
{
    return SceneMatrix(Scene() ? Scene()->InternalWorldTransform() : nullptr) * InternalTransformation.Transform;
}

TMatrix4 TAbstractLightNode::InverseTransform() const
{
    // The inverse of a product reverses its order: out of the world first, then into the light's
    // coordinates.
    return InternalTransformation.InverseTransform *
           SceneMatrix(Scene() ? Scene()->InternalWorldInverseTransform() : nullptr);
}

TMatrix4 TAbstractLightNode::SceneMatrix(const TMatrix4* matrix) const
{
    if (matrix)
        return *matrix;

    if (FWarningWorldTransformDone.First())
        WritelnWarning(NiceName() +
                       " does not know the world transformation, results (like shadow maps) may be incorrect");
    return TMatrix4::Identity();
}

void TAbstractLightNode::GroupBeforeTraverse(TX3DGraphTraverseState& state, bool&)
{
    // Added this early, the light also reaches siblings that stand before it.
    if (Scope() == TLightScope::lsLocal)
        state.Lights.Add(CreateLightInstance(state.Transformation));
}

void TAbstractLightNode::BeforeTraverse(TX3DGraphTraverseStateStack& stack)
{
    // A node used in several places keeps only the last one.
    InternalTransformation = stack.Top().Transformation;
}

void TAbstractLightNode::MiddleTraverse(TX3DGraphTraverseStateStack& stack)
{
    if (Scope() == TLightScope::lsLocalVRML1)
        stack.Top().Lights.Add(CreateLightInstance(stack.Top().Transformation));
}

} // namespace tarn
