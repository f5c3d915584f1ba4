/*
 * Drags a body by a spring from a point on it to a target in the world, with no second body. The
 * anchor and the spring settings go in when the engine joint is constructed, so changing them
 * replaces it, while the target and the force limit are passed to the live joint. Values set while
 * there is no joint wait in the fields for CreatePhysicsJoint.
 */
#include "physics/joints/GrabJoint.h"

#include "math/persistent/ValueProperties.h"
#include "physics/RigidBody.h"

namespace tarn {

const TComponentClass& TTarnGrabJoint::StaticClass()
{
    using T = TTarnGrabJoint;
    static const auto description = DescribeComponent<T, TTarnAbstractJoint>({
        Property<&T::FrequencyHz, &T::SetFrequencyHz>("FrequencyHz").WithDefault(5).Basic(),
        Property<&T::DampingRatio, &T::SetDampingRatio>("DampingRatio").WithDefault(0.7f).Basic(),
        Property<&T::MaxForce, &T::SetMaxForce>("MaxForce").WithDefault(0).Basic(),
        VectorProperty<&T::Anchor, &T::SetAnchor>("AnchorPersistent").Basic(),
        VectorProperty<&T::TargetWorld, &T::SetTargetWorld>("TargetWorldPersistent").Basic(),
    });
    return description;
}

void TTarnGrabJoint::SetAnchor(const TVector3& anchor)
{
    if (PerfectlyEquals(anchor, FAnchor))
        return;
    FAnchor = anchor;
    RecreatePhysicsJoint();
}

void TTarnGrabJoint::SetTargetWorld(const TVector3& target)
{
    if (PerfectlyEquals(target, FTargetWorld))
        return;
    FTargetWorld = target;
    UpdateTools();
    if (TPhysicsConstraintJointGrab* grab = Grab()) {
        grab->SetWorldPoint(target);
        // A sleeping body is not simulated, so without this it could stay where it is although its
        // target has moved.
        ParentRigidBody()->WakeUp();
    }
}

void TTarnGrabJoint::SetFrequencyHz(float frequency)
{
    SetSpring(FFrequencyHz, frequency);
}

void TTarnGrabJoint::SetDampingRatio(float ratio)
{
    SetSpring(FDampingRatio, ratio);
}

void TTarnGrabJoint::SetSpring(float& field, float value)
{
    if (value == field)
        return;
    field = value;
    RecreatePhysicsJoint();
}

void TTarnGrabJoint::SetMaxForce(float force)
{
    if (force == FMaxForce)
        return;
    FMaxForce = force;
    if (TPhysicsConstraintJointGrab* grab = Grab())
        grab->SetMaximalForce(MaxForceNonZero());
}

// The cast is unchecked and holds because CreatePhysicsJoint makes no other kind of joint; null
// stays null.
TPhysicsConstraintJointGrab* TTarnGrabJoint::Grab() const
{
    return static_cast<TPhysicsConstraintJointGrab*>(PhysicsJoint());
}

std::unique_ptr<TPhysicsJoint> TTarnGrabJoint::CreatePhysicsJoint()
{
    TPhysicsRigidBody& body = *ParentRigidBody()->PhysicsBody();
    auto grab = std::make_unique<TPhysicsConstraintJointGrab>(body, body.WorldTransformation().MultPoint(FAnchor),
                                                              FFrequencyHz, FDampingRatio, MaxForceNonZero());
    // The constructor is given the anchor's place but not the target, so a target set before the
    // joint existed would be lost without this call.
    grab->SetWorldPoint(FTargetWorld);
    return grab;
}

} // namespace tarn
