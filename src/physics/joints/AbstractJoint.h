#pragma once

#include "base/component/Observer.h"
#include "physics/RigidBody.h"
#include "physics/engine/PhysicsJoint.h"
#include "physics/joints/JointTools.h"
#include "transform/Behavior.h"

namespace tarn {

/// Constrains the rigid body of its parent, alone or against another. The engine joint exists while every body that
/// it needs is ready, and goes before any of them lets go of its engine objects.
class TTarnAbstractJoint : public TTarnBehavior {
    TARN_COMPONENT

    TTarnAbstractJoint();
    ~TTarnAbstractJoint() override;

    TPhysicsRole PhysicsRole() const override { return TPhysicsRole::Joint; }

    /// A breakable joint lets go for good once it carries more than a threshold that is not 0.
    bool Breakable() const { return FBreakable; }
    void SetBreakable(bool breakable);
    float BreakThresholdForce() const { return FBreakThresholdForce; }
    void SetBreakThresholdForce(float force);
    float BreakThresholdTorque() const { return FBreakThresholdTorque; }
    void SetBreakThresholdTorque(float torque);

    /// Null while a body is not ready.
    TPhysicsJoint* PhysicsJoint() const { return FPhysicsJoint.get(); }
    TTarnRigidBody* ParentRigidBody() const { return FParentRigidBody; }

    /// A design tool calls these around showing the anchors.
    void InternalCreateGizmos();
    void InternalDestroyGizmos() { FTools.reset(); }

    virtual bool AllNeededPhysicsObjectsInitialized() const;
    /// Releases the engine joint, and makes it again when the bodies are ready. A design tool shows the change.
    void RecreatePhysicsJoint();

protected:
    /// With every body ready.
    virtual std::unique_ptr<TPhysicsJoint> CreatePhysicsJoint() = 0;
    virtual void InitializePhysicsJoint();
    void DeinitializePhysicsJoint();
    void UpdateTools();

    void WorldAfterAttach() override;
    void WorldBeforeDetach() override;

    /// Starts or stops hearing of a rigid body becoming ready and letting go.
    void ListenToBody(TTarnRigidBody& body, bool listen);

private:
    void OnParentTransformAddBehavior(TTarnComponent& behavior);
    void OnBeforeParentTransformRemoveBehavior(TTarnComponent& behavior);
    void OnBodyInitialized(TTarnComponent&) { RecreatePhysicsJoint(); }
    void OnBeforeBodyDeinitialized(TTarnComponent&) { DeinitializePhysicsJoint(); }
    void SetParentRigidBody(TTarnRigidBody* body);
    void ApplyBreaking();

    TObserver<TTarnRigidBody> FParentRigidBody;
    float FBreakThresholdForce = 0;
    float FBreakThresholdTorque = 0;
    bool FBreakable = false;
    std::unique_ptr<TPhysicsJoint> FPhysicsJoint;
    std::unique_ptr<TJointTools> FTools;
};

} // namespace tarn
