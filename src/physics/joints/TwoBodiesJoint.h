#pragma once

#include "physics/joints/AbstractJoint.h"

namespace tarn {

class TTarnTransform;

struct EConnectedSameAsParent : EError {
    using EError::EError;
};

/// A joint between the rigid body of its parent and that of Connected.
class TTarnAbstractTwoBodiesJoint : public TTarnAbstractJoint {
    TARN_COMPONENT

    TTarnAbstractTwoBodiesJoint();
    ~TTarnAbstractTwoBodiesJoint() override;

    /// Not owned. Raises EConnectedSameAsParent for the joint's own parent.
    TTarnTransform* Connected() const { return FConnected; }
    void SetConnected(TTarnTransform* connected);
    /// Whether the two bodies collide with each other.
    bool ConnectedCollide() const { return FConnectedCollide; }
    void SetConnectedCollide(bool collide);

    TTarnRigidBody* ConnectedRigidBody() const { return FConnectedRigidBody; }

    bool AllNeededPhysicsObjectsInitialized() const override;

protected:
    void InitializePhysicsJoint() override;
    /// Raises EError when the new parent is Connected, which it forgets first.
    void ParentAfterAttach() override;

private:
    void ListenToConnected(bool listen);
    void SetConnectedRigidBody(TTarnRigidBody* body);
    void OnConnectedFree(TTarnComponent&);
    void OnConnectedAddBehavior(TTarnComponent& behavior);
    void OnConnectedTransformRemoveBehavior(TTarnComponent& behavior);

    TObserver<TTarnTransform> FConnected;
    TObserver<TTarnRigidBody> FConnectedRigidBody;
    bool FConnectedCollide = false;
};

} // namespace tarn
