/*
 * Limits how far two anchors may part, through an engine rope joint that is replaced when the
 * limit changes.
 */
#include "physics/joints/RopeJoint.h"

#include "base/component/Property.h"
#include "physics/RigidBody.h"

namespace tarn {

const TComponentClass& TTarnRopeJoint::StaticClass()
{
    using T = TTarnRopeJoint;
    static const auto description = DescribeComponent<T, TTarnAbstractTwoAnchorsJoint>({
        Property<&T::Distance, &T::SetDistance>("Distance").WithDefault(0).Basic(),
    });
    return description;
}

void TTarnRopeJoint::SetDistance(float distance)
{
    if (SameValue(distance, FDistance))
        return;
    FDistance = distance;
    RecreatePhysicsJoint();
}

// The length comes from FDistance and not from where the anchors are, so making the joint again
// keeps the limit: with a Distance of 2, anchors 1.5 apart still have 0.5 to go.
std::unique_ptr<TPhysicsJoint> TTarnRopeJoint::CreatePhysicsJoint()
{
    return std::make_unique<TPhysicsConstraintJointRope>(*ParentRigidBody()->PhysicsBody(),
                                                         *ConnectedRigidBody()->PhysicsBody(), WorldAnchor(),
                                                         WorldConnectedAnchor(), FDistance, ConnectedCollide());
}

} // namespace tarn
