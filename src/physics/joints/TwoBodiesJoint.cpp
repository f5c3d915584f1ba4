/*
 * Tracks the second transform of a joint and the rigid body on it, and keeps the engine joint in
 * step with both. SetConnected subscribes to behaviors coming to and leaving the transform. It and
 * those notifications pass the body to SetConnectedRigidBody, which drops the engine joint, swaps
 * the body that it listens to and asks for a new joint. A body added after Connected was set is
 * thus picked up later.
 */
#include "physics/joints/TwoBodiesJoint.h"

#include "base/component/Property.h"
#include "physics/RigidBody.h"

namespace tarn {

const TComponentClass& TTarnAbstractTwoBodiesJoint::StaticClass()
{
    using T = TTarnAbstractTwoBodiesJoint;
    static const auto description = DescribeComponent<T, TTarnAbstractJoint>({
        Property<&T::Connected, &T::SetConnected>("Connected").Basic(),
        Property<&T::ConnectedCollide, &T::SetConnectedCollide>("ConnectedCollide").WithDefault(false).Basic(),
    });
    return description;
}

TTarnAbstractTwoBodiesJoint::TTarnAbstractTwoBodiesJoint()
    : FConnected(nullptr, Bind<&TTarnAbstractTwoBodiesJoint::OnConnectedFree>(this))
{}

TTarnAbstractTwoBodiesJoint::~TTarnAbstractTwoBodiesJoint()
{
    // The engine joint is released here, while the members of this class still exist, and not left
    // to the base destructor.
    BeginDestruction();
    DeinitializePhysicsJoint();
}

void TTarnAbstractTwoBodiesJoint::SetConnected(TTarnTransform* connected)
{
    if (connected && connected == Parent())
        throw EConnectedSameAsParent("Can't set Connected to behavior Parent.");
    if (connected == FConnected)
        return;

    // Everything tied to the old transform goes while FConnected still points to it, because
    // ListenToConnected works on whatever FConnected holds. After the assignment it would
    // unsubscribe from the new transform and leave the old one subscribed.
    DeinitializePhysicsJoint();
    ListenToConnected(false);
    SetConnectedRigidBody(nullptr);
    FConnected = connected;
    ListenToConnected(true);
    if (connected)
        SetConnectedRigidBody(static_cast<TTarnRigidBody*>(connected->CachedRigidBody()));
}

void TTarnAbstractTwoBodiesJoint::SetConnectedCollide(bool collide)
{
    if (std::exchange(FConnectedCollide, collide) != collide)
        RecreatePhysicsJoint();
}

bool TTarnAbstractTwoBodiesJoint::AllNeededPhysicsObjectsInitialized() const
{
    // The null test comes before IsInitialized, as a Connected without a rigid body leaves
    // FConnectedRigidBody null.
    return TTarnAbstractJoint::AllNeededPhysicsObjectsInitialized() && FConnectedRigidBody &&
           FConnectedRigidBody->IsInitialized();
}

void TTarnAbstractTwoBodiesJoint::InitializePhysicsJoint()
{
    TTarnAbstractJoint::InitializePhysicsJoint();
    FConnectedRigidBody->WakeUp();
}

void TTarnAbstractTwoBodiesJoint::ParentAfterAttach()
{
    TTarnAbstractJoint::ParentAfterAttach();
    if (!FConnected || FConnected != Parent())
        return;
    ListenToConnected(false);
    SetConnectedRigidBody(nullptr);
    FConnected = nullptr;
    throw EError("Connected is the same as Parent of TTarnAbstractTwoBodiesJoint, this is not allowed");
}

void TTarnAbstractTwoBodiesJoint::ListenToConnected(bool listen)
{
    if (!FConnected)
        return;
    TTarnComponentNotification& added = FConnected->OnBehaviorAdded();
    TTarnComponentNotification& removing = FConnected->BeforeBehaviorRemove();
    if (listen) {
        added.AddNotification<&TTarnAbstractTwoBodiesJoint::OnConnectedAddBehavior>(*this);
        removing.AddNotification<&TTarnAbstractTwoBodiesJoint::OnConnectedTransformRemoveBehavior>(*this);
    } else {
        added.RemoveNotification<&TTarnAbstractTwoBodiesJoint::OnConnectedAddBehavior>(*this);
        removing.RemoveNotification<&TTarnAbstractTwoBodiesJoint::OnConnectedTransformRemoveBehavior>(*this);
    }
}

void TTarnAbstractTwoBodiesJoint::SetConnectedRigidBody(TTarnRigidBody* body)
{
    DeinitializePhysicsJoint();
    if (FConnectedRigidBody)
        ListenToBody(*FConnectedRigidBody, false);
    FConnectedRigidBody = body;
    // With no body, no joint is asked for, and the one dropped above stays gone.
    if (body) {
        ListenToBody(*body, true);
        RecreatePhysicsJoint();
    }
}

void TTarnAbstractTwoBodiesJoint::OnConnectedFree(TTarnComponent&)
{
    SetConnectedRigidBody(nullptr);
}

void TTarnAbstractTwoBodiesJoint::OnConnectedAddBehavior(TTarnComponent& behavior)
{
    // Passes over a rigid body other than the one that the transform has cached, and so agrees
    // with the choice that SetConnected makes.
    if (auto* body = dynamic_cast<TTarnRigidBody*>(&behavior); body && body == FConnected->CachedRigidBody())
        SetConnectedRigidBody(body);
}

void TTarnAbstractTwoBodiesJoint::OnConnectedTransformRemoveBehavior(TTarnComponent& behavior)
{
    if (&behavior == FConnectedRigidBody)
        SetConnectedRigidBody(nullptr);
}

} // namespace tarn
