/*
 * Passes changes of place, scale and existence on to rigid bodies and colliders, and warns about
 * setups that physics can't handle. Two flags on each transform record whether its descendants
 * hold a body or a collider, so the Tell methods can skip branches without them.
 * AnnouncePhysicsToAncestors raises the flags up the tree, and RecountPhysicsInChildren rebuilds
 * them from the direct children.
 */
#include "base/Log.h"
#include "base/time/FramesPerSecond.h"
#include "transform/AbstractRootTransform.h"

// What a transform tells the rigid bodies and colliders of its subtree.

namespace tarn {

bool TTarnTransform::IsPhysicsEnabled() const
{
    return FWorld && FWorld->EnablePhysics;
}

void TTarnTransform::AnnouncePhysicsToAncestors()
{
    const bool collider = FColliderInChildren || CachedCollider();
    const bool rigidBody = FRigidBodyInChildren || CachedRigidBody();
    if (!collider && !rigidBody)
        return;

    // Flags are only ever raised here, all the way to the root; clearing them takes a recount.
    for (TTarnTransform* ancestor = FParent; ancestor; ancestor = ancestor->FParent) {
        ancestor->FColliderInChildren |= collider;
        ancestor->FRigidBodyInChildren |= rigidBody;
    }
}

void TTarnTransform::RecountPhysicsInChildren()
{
    // The children's own flags are taken as correct and the ancestors aren't updated, so after a
    // removal recounting has to go from the bottom up.
    FColliderInChildren = false;
    FRigidBodyInChildren = false;
    for (const TTarnTransform* child : FChildren) {
        FColliderInChildren |= child->FColliderInChildren || child->CachedCollider();
        FRigidBodyInChildren |= child->FRigidBodyInChildren || child->CachedRigidBody();
    }
}

void TTarnTransform::TellRigidBodiesOfMove()
{
    if (TTarnBehavior* body = CachedRigidBody())
        body->ParentWorldTransformChanged();
    // The flag and the count are read again on each round, so the loop follows changes that a
    // callback makes to the children.
    for (size_t i = 0; FRigidBodyInChildren && i < Count(); ++i)
        FChildren[i]->TellRigidBodiesOfMove();
}

void TTarnTransform::TellCollidersOfScale()
{
    if (TTarnBehavior* collider = CachedCollider())
        collider->ParentWorldScaleChanged();
    for (size_t i = 0; FColliderInChildren && i < Count(); ++i)
        FChildren[i]->TellCollidersOfScale();
}

void TTarnTransform::ExistsInRootChanged()
{
    if (TTarnBehavior* body = CachedRigidBody(); body && FWorld && FWorld->PhysicsEngine())
        body->ParentExistsInRootChanged();
}

void TTarnTransform::WarnIfBodyFlickers()
{
    if (!CachedRigidBody() || !CachedRigidBody()->TakesPartInPhysics())
        return;

    const int64_t frame = TFramesPerSecond::FrameId();
    // The exchange stores the current frame and yields the previous one. A first change in frame
    // 10 is silent, a second in frame 10 warns, and the next in frame 11 is silent again.
    if (std::exchange(FLastExistsChangeFrameId, frame) == frame)
        WritelnWarning("",
                       "{}:{}: The existence of this TTarnTransform changed multiple times in a single frame and it "
                       "uses physics (has TTarnRigidBody and TTarnCollider behaviors). This is not good for "
                       "performance and right now can even cause physics simulation crashes, esp. when "
                       "TTarnCollider.AutoSize=true and animation may change LocalBoundingBox. Avoid changing the "
                       "Exists of physical objects multiple times in a single Update.",
                       Name(), ClassName());
}

void TTarnTransform::DesignerWarnings(std::vector<std::string>& lines) const
{
    TTarnComponent::DesignerWarnings(lines);

    if (CachedRigidBody() && CachedCollider()) {
        const TVector3 scale = Scale();
        // The smallest component catches zero and mirrored scales, such as -1 on all axes, which
        // the equality tests would let pass.
        if (scale.Min() <= 0 || !SameValue(scale.X, scale.Y) || !SameValue(scale.X, scale.Z))
            lines.push_back(
                "Physics engine only supports a uniform scale: all 3 scale components must be equal and posititive.");
        return;
    }

    // Reached only when at least one of the two is missing, so having either means the other is
    // absent. A joint adds its own warning on top.
    if (CachedRigidBody() || CachedCollider())
        lines.push_back(
            "Both TTarnRigidBody and TTarnCollider behaviors are required for physics to affect this component.");
    if (FBehaviors.Find(TPhysicsRole::Joint))
        lines.push_back("Physics joint only works if also TTarnRigidBody and TTarnCollider behaviors are present.");
}

} // namespace tarn
