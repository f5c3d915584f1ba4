#pragma once

#include "base/SaidOnce.h"
#include "base/component/ComponentNotification.h"
#include "physics/engine/PhysicsRigidBody.h"
#include "transform/Transform.h"
#include "transform/physics/AbstractPhysicsWorld.h"

#include <array>

namespace tarn {

class TTarnCollider;

/// The two transforms that touch: first that of the rigid body which reports.
struct TPhysicsCollisionDetails {
    std::array<TTarnTransform*, 2> Transforms{};

    TTarnTransform* Sender() const { return Transforms[0]; }
    TTarnTransform* OtherTransform() const { return Transforms[1]; }
};

using TCollisionEvent = TDelegate<void(const TPhysicsCollisionDetails& collisionDetails)>;

enum class TCollisionDetection { cdDiscrete, cdContinuous };

/// Axes: 0 is X, 1 is Y, 2 is Z.
using T3DCoords = std::bitset<3>;

/// Makes its parent take part in the simulation of its world, with the shape of the collider beside it.
///
/// Moves of the parent by the program reach the engine at once; a dynamic body's parent is placed where the
/// simulation has it, every frame. The parent must have one parent, and so be neither the world's root nor inserted
/// in several places.
class TTarnRigidBody : public TTarnBehavior, public TPhysicsBodyOwner {
    TARN_COMPONENT

    enum class TState { stateNone, stateMissingCollider, stateReady };

    TTarnRigidBody();
    ~TTarnRigidBody() override;

    TPhysicsRole PhysicsRole() const override { return TPhysicsRole::RigidBody; }
    bool TakesPartInPhysics() const override { return FExists; }
    std::optional<std::string> ReasonCannotAttach(const TTarnTransform& newParent) const override;
    TRemoveType Update(float secondsPassed) override;

    // The kind of body: dynamic, else kinematic when Animated, else static.

    /// Moved by forces.
    bool Dynamic() const { return FDynamic; }
    void SetDynamic(bool dynamic);
    /// Moved by the program, and pushes dynamic bodies.
    bool Animated() const { return FAnimated; }
    void SetAnimated(bool animated);

    /// Meets others, and reports them, without pushing them.
    bool Trigger() const { return FTrigger; }
    void SetTrigger(bool trigger);
    bool Gravity() const { return FGravity; }
    void SetGravity(bool gravity);
    TCollisionDetection CollisionDetection() const { return FCollisionDetection; }
    void SetCollisionDetection(TCollisionDetection detection);
    /// It meets the bodies of the layers that the world's layer matrix lets this one collide with.
    TPhysicsLayer Layer() const { return FLayer; }
    void SetLayer(TPhysicsLayer layer);
    /// Without it the body is out of the simulation and of the casts.
    bool Exists() const { return FExists; }
    void SetExists(bool exists);

    /// Axes along which the body does not move, and around which it does not turn.
    T3DCoords LockTranslation() const { return FLockTranslation; }
    void SetLockTranslation(T3DCoords axes);
    T3DCoords LockRotation() const { return FLockRotation; }
    void SetLockRotation(T3DCoords axes);
    /// Locks what a body in the XY plane needs.
    void Setup2D();

    /// In world space: units per second, and radians per second around the world's axes. A dynamic body reads them
    /// back from the simulation in every update; the engine gets them without the locked axes.
    TVector3 LinearVelocity() const { return FLinearVelocity; }
    void SetLinearVelocity(const TVector3& velocity);
    TVector3 AngularVelocity() const { return FAngularVelocity; }
    void SetAngularVelocity(const TVector3& velocity);

    /// The part of the velocity lost in a second, from 0 to 1.
    float LinearVelocityDamp() const { return FLinearVelocityDamp; }
    void SetLinearVelocityDamp(float damp);
    float AngularVelocityDamp() const { return FAngularVelocityDamp; }
    void SetAngularVelocityDamp(float damp);
    /// Per second; 0 sets no limit.
    float MaxLinearVelocity() const { return FMaxLinearVelocity; }
    void SetMaxLinearVelocity(float limit);
    float MaxAngularVelocity() const { return FMaxAngularVelocity; }
    void SetMaxAngularVelocity(float limit);

    /// Each touching pair gives one enter, a stay in each step while they touch, then one exit.
    TCollisionEvent OnCollisionEnter() const { return FOnCollisionEnter; }
    void SetOnCollisionEnter(TCollisionEvent event);
    TCollisionEvent OnCollisionStay() const { return FOnCollisionStay; }
    void SetOnCollisionStay(TCollisionEvent event);
    TCollisionEvent OnCollisionExit() const { return FOnCollisionExit; }
    void SetOnCollisionExit(TCollisionEvent event);

    // Forces act during the next step, in world space unless said otherwise; they wake the body. Before the engine
    // body exists they only warn, and a body that does not exist ignores them.

    void AddForce(const TVector3& force, bool forceInLocalCoordinates);
    void AddForceAtPosition(const TVector3& force, const TVector3& position);
    void AddTorque(const TVector3& torque);
    void ApplyImpulse(const TVector3& impulse, const TVector3& point);
    void WakeUp();
    /// False before the engine body exists, and while it sleeps.
    bool Awake() const;

    /// The transforms of the bodies that touch this one, each once. The list is reused by the next call.
    const TTarnTransformList& GetCollidingTransforms();

    /// In the space of the parent's parent, passing through this body.
    std::optional<TRayCastResult> PhysicsRayCast(const TVector3& rayOrigin, const TVector3& rayDirection,
                                                 float maxDistance = std::numeric_limits<float>::max(),
                                                 TPhysicsLayers collisionLayers = AllLayers);
    std::optional<TRayCastResult> PhysicsSphereCast(const TVector3& sphereOrigin, float sphereRadius,
                                                    const TVector3& sphereDirection,
                                                    float maxDistance = std::numeric_limits<float>::max(),
                                                    TPhysicsLayers collisionLayers = AllLayers);

    // The lifecycle, as colliders and joints follow it.

    TState State() const { return FState; }
    /// The engine body and its shape are ready.
    bool IsInitialized() const { return FState == TState::stateReady; }
    TPhysicsRigidBody* PhysicsBody() const { return FPhysicsBody.get(); }
    TTarnCollider* Collider() const { return FTarnCollider; }
    /// Exists, and so do the parent and its ancestors.
    bool ExistsInRoot() const;

    /// Told with this body when it becomes ready, and before it lets go of its engine objects.
    TTarnComponentNotification& NotifyOnInitialized() { return FNotifyOnInitialized; }
    TTarnComponentNotification& NotifyBeforeDeinitialized() { return FNotifyBeforeDeinitialized; }

    /// A collider entered the world beside a body that waits for one.
    void CheckInitialization(TTarnCollider& collider);
    void DeinitializeCollider();
    /// Has the collider make its engine shape anew.
    void ReinitializeTarnCollider();
    /// Computes the mass anew, when ready.
    void PhysicsForceUpdatingReadyBody();
    TPhysicsShape* GetPhysicsShape() const;

    void InitializePhysicsEngineObjects();
    void DeinitializePhysicsEngineObjects();
    void UpdateLayer();
    void UpdateExist();
    /// Puts the engine body where the matrix, less its scale, puts the parent.
    void SetWorldTransformation(const TMatrix4& matrix);

    void ParentWorldTransformChanged() override;
    void ParentExistsInRootChanged() override { UpdateExist(); }

protected:
    void WorldAfterAttach() override;
    void WorldBeforeDetach() override;

private:
    TTarnTransform* PhysicsTransform() const override { return FTransform; }
    void ReleasePhysicsEngineObjects() override { DeinitializePhysicsEngineObjects(); }
    void PhysicsLayersChanged() override { UpdateLayer(); }
    void PhysicsPostStep() override;

    TPhysicsWorld& EngineWorld() const;
    void InitializeEngineRigidBody();
    void InitializeCollider();
    void UpdatePhysicsRigidBodyType();
    void ApplyLocks();
    void ApplyDamping();
    void ApplyContinuous();
    void UpdatePostStepHook();
    void CheckTransformationUnique();
    void TransformationFromPhysics();
    void RemoveSelfFromOtherRigidBodiesCollisionLists();
    /// Of the other bodies touching this one, each once.
    std::vector<TTarnRigidBody*> CollidingBodies() const;
    /// Gives the warning when there is no engine body, and null also when the body does not exist.
    TPhysicsRigidBody* BodyForForces(std::string_view warning) const;
    bool CastPossible(std::string_view what) const;

    TState FState = TState::stateNone;
    TTarnCollider* FTarnCollider = nullptr;
    bool FDuringSettingTransformationFromPhysicsEngine = false;
    TPhysicsLayer FLayer = 0;
    TSaidOnce DoneWarningMultipleReferencesInWorld;
    std::vector<TTarnRigidBody*> FPrevCollisions;
    std::vector<TTarnRigidBody*> FCurrentCollisions;
    TCollisionEvent FOnCollisionEnter;
    TCollisionEvent FOnCollisionStay;
    TCollisionEvent FOnCollisionExit;
    TTarnComponentNotification FNotifyOnInitialized;
    TTarnComponentNotification FNotifyBeforeDeinitialized;
    std::unique_ptr<TPhysicsRigidBody> FPhysicsBody;
    bool FGravity = true;
    bool FDynamic = true;
    bool FAnimated = false;
    bool FTrigger = false;
    TCollisionDetection FCollisionDetection = TCollisionDetection::cdDiscrete;
    bool FExists = true;
    T3DCoords FLockTranslation;
    T3DCoords FLockRotation;
    TVector3 FAngularVelocity;
    float FAngularVelocityDamp = 0.1f;
    float FMaxAngularVelocity = 0;
    TVector3 FLinearVelocity;
    float FLinearVelocityDamp = 0.1f;
    float FMaxLinearVelocity = 0;
    TTarnTransformList FCollisionList;
    /// The parent, while there is an engine body.
    TTarnTransform* FTransform = nullptr;
};

} // namespace tarn
