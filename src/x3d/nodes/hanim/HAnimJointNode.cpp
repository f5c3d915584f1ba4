/*
 * Computes how each joint moves the skin and hands the movement down the skeleton. BeforeTraverse
 * notes the humanoid before it goes on to the base class, since ApplyTransform does nothing
 * without one. ApplyTransform stores the matrix from the rest pose to the present one, which the
 * skin reads later, and moves the centres of the child joints by it. A parent must thus be
 * transformed before its children, whose centres it sets.
 */
#include "x3d/nodes/hanim/HAnimJointNode.h"

#include "base/Log.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/graph/traverse/TraverseState.h"

namespace tarn {

void THAnimJointNode::ApplyRestPose()
{
    FRestCenter = Center();
    FCenterMoved = false;
}

void THAnimJointNode::WarnWrongSkinIndex(int32_t index, size_t pointCount)
{
    if (FWarnedSkinIndex.First())
        WritelnWarning("X3D",
                       "\"{}\": skinCoord refers to not existing coordinate index {} (while we have only {} skin "
                       "coordinates in HAnimHumanoid.skin)",
                       NiceName(), index, pointCount);
}

// A child's centre is computed from its rest centre, not from its present one, so that repeated
// traversals in the same pose give the same result.
void THAnimJointNode::ApplyTransform(TTransformation& transformation)
{
    THAnimHumanoidNode* humanoid = FHumanoidRoot.Get();
    if (!humanoid)
        return;

    const TTransformation space = HumanoidSpace(*humanoid);
    // The centre is in the humanoid's coordinates, but ApplyAround needs it in those in effect
    // here, so it goes out through the humanoid's space and back by the inverse. With the humanoid
    // moved by 10 along X and no joint above, (0, 1, 0) becomes (10, 1, 0) and then (0, 1, 0)
    // again.
    ApplyAround(transformation.InverseTransform.MultPoint(space.Transform.MultPoint(Center())), transformation);
    FAnimateSkinTransform = space.InverseTransform * transformation.Transform;

    // By index, because a receiver of a new centre may change the children.
    for (size_t i = 0; i < FdChildren.Count(); ++i)
        if (auto* child = NodeCast<THAnimJointNode>(FdChildren.Item(i)))
            child->MoveCenter(AnimateSkinPoint(child->FRestCenter));
}

/// The coordinates that the skin is drawn in.
TTransformation THAnimJointNode::HumanoidSpace(THAnimHumanoidNode& humanoid)
{
    const TX3DEventsEngine* scene = humanoid.Scene();
    const TNodePlacements placements = scene ? scene->InternalPlacements(humanoid) : TNodePlacements{};

    if (scene && placements.Count == 0 && FWarnedHumanoidAbsent.First())
        WritelnWarning("", "HAnimHumanoid {} is not present in the scene, cannot determine transformation",
                       humanoid.X3DName());
    if (placements.Count > 1 && FWarnedHumanoidRepeated.First())
        WritelnWarning("", "HAnimHumanoid {} is present in the scene more than once, using random transformation",
                       humanoid.X3DName());

    // Without a scene, or when the scene has no placement of the humanoid, the one from its last
    // traversal serves.
    TTransformation space = placements.First ? *placements.First : humanoid.TraversedPlacement();
    humanoid.ApplyTransform(space);
    return space;
}

/// The scene is not told: it is about to transform this joint anyway.
void THAnimJointNode::MoveCenter(const TVector3& center)
{
    // An unchanged centre sends no event and does not count as moved.
    if (center == Center())
        return;

    FdCenter.SetValue(center);
    FCenterMoved = true;
    TX3DEvent* changed = FdCenter.ExistingExposedEvent(false);
    if (changed && Scene()) {
        TSFVec3f value(center);
        changed->SendTemporary(value, Scene()->NextEventTime());
    }
}

void THAnimJointNode::BeforeTraverse(TX3DGraphTraverseStateStack& stack)
{
    if (FHumanoidRoot.Get() != stack.Top().Humanoid)
        FHumanoidRoot.Set(stack.Top().Humanoid);
    TTransformingNode::BeforeTraverse(stack);
}

void THAnimJointNode::ParseAfter(TX3DReaderNames& names)
{
    TTransformingNode::ParseAfter(names);
    ApplyRestPose();
}

void THAnimJointNode::DeepCopyFrom(const TX3DNode& source, TX3DNodeDeepCopyState&)
{
    const auto& original = static_cast<const THAnimJointNode&>(source);
    // The copied "center" may be one that the pose has moved, so the rest centre is taken from the
    // original's own record.
    FRestCenter = original.FRestCenter;
    FCenterMoved = original.FCenterMoved;
}

} // namespace tarn
