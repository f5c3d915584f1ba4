/*
 * Pins a point of the parent to the connected body with an engine ball-and-socket joint, which is
 * replaced whenever the pivot changes.
 */
#include "physics/joints/BallJoint.h"

#include "math/persistent/ValueProperties.h"
#include "physics/RigidBody.h"

namespace tarn {

const TComponentClass& TTarnBallJoint::StaticClass()
{
    using T = TTarnBallJoint;
    static const auto description = DescribeComponent<T, TTarnAbstractTwoBodiesJoint>({
        VectorProperty<&T::Anchor, &T::SetAnchor>("AnchorPersistent").Basic(),
    });
    return description;
}

void TTarnBallJoint::SetAnchor(const TVector3& anchor)
{
    if (PerfectlyEquals(anchor, FAnchor))
        return;
    FAnchor = anchor;
    RecreatePhysicsJoint();
}

// The pivot is handed over in world space, from where the parent stands at that moment. Both
// bodies must be ready, as they are dereferenced unchecked.
std::unique_ptr<TPhysicsJoint> TTarnBallJoint::CreatePhysicsJoint()
{
    return std::make_unique<TPhysicsConstraintJointBallSocket>(*ParentRigidBody()->PhysicsBody(),
                                                               *ConnectedRigidBody()->PhysicsBody(),
                                                               Parent()->LocalToWorld(FAnchor), ConnectedCollide());
}

} // namespace tarn
