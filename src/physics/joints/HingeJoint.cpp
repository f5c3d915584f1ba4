/*
 * Turns the parent about an axis against the connected body, using an engine hinge joint. A new
 * anchor replaces that joint, while the axis, the limit switch and the two angles are stored and
 * then passed to the live one. Without a live joint the stored values wait for CreatePhysicsJoint.
 */
#include "physics/joints/HingeJoint.h"

#include "math/persistent/ValueProperties.h"
#include "physics/RigidBody.h"

namespace tarn {

const TComponentClass& TTarnHingeJoint::StaticClass()
{
    using T = TTarnHingeJoint;
    static const auto description = DescribeComponent<T, TTarnAbstractTwoBodiesJoint>({
        Property<&T::AngleLimits, &T::SetAngleLimits>("AngleLimits").WithDefault(false).Basic(),
        Property<&T::MinAngle, &T::SetMinAngle>("MinAngle").WithDefault(0).Basic(),
        Property<&T::MaxAngle, &T::SetMaxAngle>("MaxAngle").WithDefault(0).Basic(),
        VectorProperty<&T::Anchor, &T::SetAnchor>("AnchorPersistent").Basic(),
        VectorProperty<&T::Axis, &T::SetAxis>("AxisPersistent", {0, 1, 0}).Basic(),
    });
    return description;
}

void TTarnHingeJoint::SetAnchor(const TVector3& anchor)
{
    if (PerfectlyEquals(anchor, FAnchor))
        return;
    // The angles count from the pose at creation, so replacing the joint moves their zero: a door
    // standing at 0.3 with limits of -0.5 and 0.5 can afterwards turn from -0.2 to 0.8 on the old
    // scale.
    FAnchor = anchor;
    RecreatePhysicsJoint();
}

void TTarnHingeJoint::SetAxis(const TVector3& axis)
{
    if (PerfectlyEquals(axis, FAxis))
        return;
    FAxis = axis;
    // Turning the axis keeps the joint, and so the bodies' motion.
    if (TPhysicsConstraintJointHinge* hinge = Hinge())
        hinge->SetWorldRotationAxis(WorldAxis());
}

void TTarnHingeJoint::SetAngleLimits(bool limits)
{
    // The exchange stores the new value and returns the old one, so the field is up to date even
    // when there is no hinge to tell.
    if (std::exchange(FAngleLimits, limits) != limits && Hinge())
        Hinge()->EnableLimit(limits);
}

void TTarnHingeJoint::SetMinAngle(float angle)
{
    if (std::exchange(FMinAngle, angle) != angle && Hinge())
        Hinge()->SetMinimumAngleLimit(angle);
}

void TTarnHingeJoint::SetMaxAngle(float angle)
{
    if (std::exchange(FMaxAngle, angle) != angle && Hinge())
        Hinge()->SetMaximumAngleLimit(angle);
}

TPhysicsConstraintJointHinge* TTarnHingeJoint::Hinge() const
{
    return static_cast<TPhysicsConstraintJointHinge*>(PhysicsJoint());
}

std::unique_ptr<TPhysicsJoint> TTarnHingeJoint::CreatePhysicsJoint()
{
    return std::make_unique<TPhysicsConstraintJointHinge>(
        *ParentRigidBody()->PhysicsBody(), *ConnectedRigidBody()->PhysicsBody(), Parent()->LocalToWorld(FAnchor),
        WorldAxis(), FAngleLimits, FMinAngle, FMaxAngle, ConnectedCollide());
}

// Depends on how the parent is turned at the time of the call, as FAxis is local and the engine
// joint takes a world direction.
TVector3 TTarnHingeJoint::WorldAxis() const
{
    return Parent()->LocalToWorldDirection(FAxis);
}

} // namespace tarn
