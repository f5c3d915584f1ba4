/*
 * Keeps an engine joint alive only while the parent transform has a rigid body that is
 * initialized. Attaching to a world subscribes to the transform's behaviors and takes the body
 * already there; later changes of body go through SetParentRigidBody, which moves the
 * subscriptions and rebuilds the joint. The breaking settings live here and are copied to each new
 * engine joint, so they outlast it.
 */
#include "physics/joints/AbstractJoint.h"

#include "base/component/Property.h"
#include "physics/RigidBody.h"

namespace tarn {

const TComponentClass& TTarnAbstractJoint::StaticClass()
{
    using T = TTarnAbstractJoint;
    static const auto description = DescribeComponent<T, TTarnBehavior>({
        Property<&T::Breakable, &T::SetBreakable>("Breakable").WithDefault(false).Basic(),
        Property<&T::BreakThresholdForce, &T::SetBreakThresholdForce>("BreakThresholdForce").WithDefault(0).Basic(),
        Property<&T::BreakThresholdTorque, &T::SetBreakThresholdTorque>("BreakThresholdTorque").WithDefault(0).Basic(),
    });
    return description;
}

TTarnAbstractJoint::TTarnAbstractJoint()
{
    SetListenWorldChange(true);
}

TTarnAbstractJoint::~TTarnAbstractJoint()
{
    BeginDestruction();
    DeinitializePhysicsJoint();
}

void TTarnAbstractJoint::SetBreakable(bool breakable)
{
    // The exchange stores the new value and returns the old one, so setting the same value again
    // does not touch the engine joint.
    if (std::exchange(FBreakable, breakable) != breakable)
        ApplyBreaking();
}

void TTarnAbstractJoint::SetBreakThresholdForce(float force)
{
    if (std::exchange(FBreakThresholdForce, force) != force)
        ApplyBreaking();
}

void TTarnAbstractJoint::SetBreakThresholdTorque(float torque)
{
    if (std::exchange(FBreakThresholdTorque, torque) != torque)
        ApplyBreaking();
}

void TTarnAbstractJoint::ApplyBreaking()
{
    // Nothing is lost without a joint, since InitializePhysicsJoint calls this again once it has
    // made one.
    if (!FPhysicsJoint)
        return;
    FPhysicsJoint->SetBreakable(FBreakable);
    FPhysicsJoint->BreakThresholdForce = FBreakThresholdForce;
    FPhysicsJoint->BreakThresholdTorque = FBreakThresholdTorque;
}

bool TTarnAbstractJoint::AllNeededPhysicsObjectsInitialized() const
{
    return FParentRigidBody && FParentRigidBody->IsInitialized();
}

void TTarnAbstractJoint::InternalCreateGizmos()
{
    // The tools are made once and then reused; with no factory set there are none, and UpdateTools
    // does nothing.
    if (!FTools && JointToolsFactory)
        FTools = JointToolsFactory(*this);
    UpdateTools();
}

void TTarnAbstractJoint::UpdateTools()
{
    if (FTools)
        FTools->Update(*this);
}

void TTarnAbstractJoint::RecreatePhysicsJoint()
{
    UpdateTools();
    // The old joint goes first, even when no new one can be made. The joint then stays absent
    // until a later call finds its bodies initialized.
    DeinitializePhysicsJoint();
    if (AllNeededPhysicsObjectsInitialized())
        InitializePhysicsJoint();
}

// Needs FParentRigidBody to be set, which RecreatePhysicsJoint checks beforehand.
void TTarnAbstractJoint::InitializePhysicsJoint()
{
    FPhysicsJoint = CreatePhysicsJoint();
    // A sleeping body is not simulated, so the new joint would not move it until something else
    // woke it.
    FParentRigidBody->WakeUp();
    ApplyBreaking();
}

void TTarnAbstractJoint::DeinitializePhysicsJoint()
{
    FPhysicsJoint.reset();
}

void TTarnAbstractJoint::WorldAfterAttach()
{
    Parent()->OnBehaviorAdded().AddNotification<&TTarnAbstractJoint::OnParentTransformAddBehavior>(*this);
    Parent()->BeforeBehaviorRemove().AddNotification<&TTarnAbstractJoint::OnBeforeParentTransformRemoveBehavior>(*this);
    // The notifications tell only of later changes, so a body that is already there is picked up
    // here; null means there is none yet.
    SetParentRigidBody(static_cast<TTarnRigidBody*>(Parent()->CachedRigidBody()));
}

void TTarnAbstractJoint::WorldBeforeDetach()
{
    InternalDestroyGizmos();
    Parent()->OnBehaviorAdded().RemoveNotification<&TTarnAbstractJoint::OnParentTransformAddBehavior>(*this);
    Parent()->BeforeBehaviorRemove().RemoveNotification<&TTarnAbstractJoint::OnBeforeParentTransformRemoveBehavior>(
        *this);
    // Also destroys the engine joint and ends the subscriptions to the body.
    SetParentRigidBody(nullptr);
}

void TTarnAbstractJoint::ListenToBody(TTarnRigidBody& body, bool listen)
{
    if (listen) {
        body.NotifyOnInitialized().AddNotification<&TTarnAbstractJoint::OnBodyInitialized>(*this);
        body.NotifyBeforeDeinitialized().AddNotification<&TTarnAbstractJoint::OnBeforeBodyDeinitialized>(*this);
    } else {
        body.NotifyOnInitialized().RemoveNotification<&TTarnAbstractJoint::OnBodyInitialized>(*this);
        body.NotifyBeforeDeinitialized().RemoveNotification<&TTarnAbstractJoint::OnBeforeBodyDeinitialized>(*this);
    }
}

void TTarnAbstractJoint::OnParentTransformAddBehavior(TTarnComponent& behavior)
{
    // Only the body that the transform has cached counts; other behaviors, and any other rigid
    // body, are passed over.
    if (auto* body = dynamic_cast<TTarnRigidBody*>(&behavior); body && body == Parent()->CachedRigidBody())
        SetParentRigidBody(body);
}

void TTarnAbstractJoint::OnBeforeParentTransformRemoveBehavior(TTarnComponent& behavior)
{
    if (&behavior == FParentRigidBody)
        SetParentRigidBody(nullptr);
}

void TTarnAbstractJoint::SetParentRigidBody(TTarnRigidBody* body)
{
    // The joint goes while the old body is still known, and the old body's subscriptions end
    // before its pointer is overwritten. Passing the same body again therefore leaves one set of
    // subscriptions, not two.
    DeinitializePhysicsJoint();
    if (FParentRigidBody)
        ListenToBody(*FParentRigidBody, false);
    FParentRigidBody = body;
    if (body) {
        ListenToBody(*body, true);
        // Makes a joint at once if the body is initialized already; otherwise only the
        // subscriptions are in place.
        RecreatePhysicsJoint();
    }
}

} // namespace tarn
