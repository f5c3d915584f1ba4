/*
 * Ties an anchor on each body with an engine distance joint, which gets its spring settings at
 * creation, so both setters go through SetSpring to replace it.
 */
#include "physics/joints/DistanceJoint.h"

#include "base/component/Property.h"
#include "physics/RigidBody.h"

namespace tarn {

const TComponentClass& TTarnDistanceJoint::StaticClass()
{
    using T = TTarnDistanceJoint;
    static const auto description = DescribeComponent<T, TTarnAbstractTwoAnchorsJoint>({
        Property<&T::DampingRatio, &T::SetDampingRatio>("DampingRatio").WithDefault(0).Basic(),
        Property<&T::FrequencyHz, &T::SetFrequencyHz>("FrequencyHz").WithDefault(0).Basic(),
    });
    return description;
}

void TTarnDistanceJoint::SetFrequencyHz(float frequency)
{
    SetSpring(FFrequencyHz, frequency);
}

void TTarnDistanceJoint::SetDampingRatio(float ratio)
{
    SetSpring(FDampingRatio, ratio);
}

void TTarnDistanceJoint::SetSpring(float& field, float value)
{
    if (SameValue(value, field))
        return;
    field = value;
    RecreatePhysicsJoint();
}

std::unique_ptr<TPhysicsJoint> TTarnDistanceJoint::CreatePhysicsJoint()
{
    return std::make_unique<TPhysicsConstraintJointDistance>(
        *ParentRigidBody()->PhysicsBody(), *ConnectedRigidBody()->PhysicsBody(), WorldAnchor(), WorldConnectedAnchor(),
        FFrequencyHz, FDampingRatio, ConnectedCollide());
}

} // namespace tarn
