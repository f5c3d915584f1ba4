#pragma once

#include "physics/engine/PhysicsShape.h"

#include <bitset>
#include <vector>

namespace tarn {

class TPhysicsJoint;
class TPhysicsRigidBody;
class TPhysicsWorld;
class TTarnTransform;

enum class TPhysicsBodyType { Static, Dynamic, Kinematic };

/// Whom an engine body belongs to, as the world asks of it.
class TPhysicsBodyOwner {
public:
    /// What a cast that hits the body reports.
    virtual TTarnTransform* PhysicsTransform() const = 0;
    /// Has the owner destroy its engine objects, this body among them, before the world goes.
    virtual void ReleasePhysicsEngineObjects() = 0;
    /// The layers that collide have changed.
    virtual void PhysicsLayersChanged() = 0;
    /// Called after each step, to bodies whose PostStepHook is set.
    virtual void PhysicsPostStep() = 0;

protected:
    ~TPhysicsBodyOwner() = default;
};

/// Another body that touched this one in the last step.
struct TPhysicsContact {
    TPhysicsRigidBody* Other = nullptr;
    /// Their shapes overlap or touch, and neither lets the other through.
    bool Colliding = false;
};

/// One simulated body, placed where its shape is. It takes part in its world once it has a shape and is Active.
///
/// Destroying it destroys its shape and leaves its joints inert.
class TPhysicsRigidBody {
public:
    struct TImpl;

    TPhysicsRigidBody(TPhysicsWorld& world, TPhysicsBodyOwner& owner);
    ~TPhysicsRigidBody();
    TPhysicsRigidBody(const TPhysicsRigidBody&) = delete;
    TPhysicsRigidBody& operator=(const TPhysicsRigidBody&) = delete;

    TPhysicsWorld& World() const { return FWorld; }
    TPhysicsBodyOwner& Owner() const { return FOwner; }

    /// Replaces the shape that there was.
    TPhysicsShape& CreateShape(const TPhysicsShapeGeometry& geometry);
    void DestroyShape();
    TPhysicsShape* Shape() const { return FShape.get(); }

    TPhysicsBodyType RigidBodyType() const { return FType; }
    void SetRigidBodyType(TPhysicsBodyType type);

    /// Computes the mass and the inertia anew, from the forced mass or from the shape's volume and density, and the
    /// locks. A body that is not dynamic has none.
    void Finish();
    float Mass() const;
    /// When positive, the mass, whatever the shape and its density.
    float ForcedMass = 0;

    /// An inactive body is out of the simulation and of the casts.
    bool Active() const { return FActive; }
    void SetActive(bool active);

    /// A body at rest falls asleep, and is woken by what touches it, or by these.
    bool Awake() const;
    void SetToAwake();

    /// Keeps a fast body from passing through others, where the world's continuous mode allows.
    bool Continuous() const { return FContinuous; }
    void SetContinuous(bool continuous);
    /// Has no effect of its own: the engine does not tell dynamic bodies apart in its continuous detection.
    bool ContinuousAgainstDynamics = false;

    /// Meets others, and reports them, without pushing them.
    bool Sensor() const { return FSensor; }
    void SetSensor(bool sensor);

    /// Axes, X Y Z, along which the body does not move or around which it does not turn.
    using TAxes = std::bitset<3>;
    TAxes TranslationLocks() const { return FTranslationLocks; }
    void SetTranslationLocks(TAxes axes);
    TAxes RotationLocks() const { return FRotationLocks; }
    void SetRotationLocks(TAxes axes);

    /// Times the world's gravity.
    float GravityScale() const { return FGravityScale; }
    void SetGravityScale(float scale);

    /// In world space, per second; around the world's axes in radians per second.
    TVector3 LinearVelocity() const;
    void SetLinearVelocity(const TVector3& velocity);
    TVector3 AngularVelocity() const;
    void SetAngularVelocity(const TVector3& velocity);

    /// The part of the velocity lost in a second, from 0 to 1.
    float LinearDamping() const { return FLinearDamping; }
    void SetLinearDamping(float damping);
    float AngularDamping() const { return FAngularDamping; }
    void SetAngularDamping(float damping);

    /// In units, or radians, per step; 0 sets no limit.
    float MaxLinearVelocity = 0;
    float MaxAngularVelocity = 0;

    /// Bit n stands for layer n. Two bodies meet when each is in a group that the other collides with.
    uint32_t CollisionGroups() const { return FCollisionGroups; }
    uint32_t CollideWithGroups() const { return FCollideWithGroups; }
    void SetCollisionGroups(uint32_t groups, uint32_t collideWith);

    // These act during the next step, and wake the body. Points and vectors are in world space, except for that of
    // AddBodyForce, which is in the body's own.

    void AddWorldForce(const TVector3& force);
    void AddBodyForce(const TVector3& force);
    void AddForceAtPosition(const TVector3& force, const TVector3& point);
    void AddWorldTorque(const TVector3& torque);
    void ApplyImpulseAtPosition(const TVector3& point, const TVector3& impulse);

    /// Whether the owner's PhysicsPostStep is called.
    bool PostStepHook = false;
    /// As of the last step.
    const std::vector<TPhysicsContact>& Contacts() const { return FContacts; }

    /// Puts the body, whose frame is that of its owner without the scale, in the world: a move that is not
    /// interpolated. The shape follows with its local matrix. A kinematic body, once placed, moves there in the next
    /// step, and pushes what it meets with the speed of the move.
    void SetWorldTransformation(const TMatrix4& matrix);
    /// The world matrix of the body's frame.
    TMatrix4 WorldTransformation() const;

    TImpl& Impl() const { return *F; }

private:
    friend class TPhysicsJoint;
    friend class TPhysicsShape;
    friend class TPhysicsWorld;

    void Readd();
    void ApplyFactors();
    void ApplyGravity();
    void ApplyContactResponse();
    /// A kinematic body that is `moving` comes from where it was at the last step, at the speed that takes.
    void PlaceShape(const TMatrix4& bodyMatrix, bool moving = false);
    void ForgetContactsWith(const TPhysicsRigidBody& other);

    TPhysicsWorld& FWorld;
    TPhysicsBodyOwner& FOwner;
    std::unique_ptr<TPhysicsShape> FShape;
    TPhysicsBodyType FType = TPhysicsBodyType::Dynamic;
    bool FActive = true;
    bool FPlaced = false;
    bool FContinuous = false;
    bool FSensor = false;
    TAxes FTranslationLocks;
    TAxes FRotationLocks;
    float FGravityScale = 1;
    float FLinearDamping = 0;
    float FAngularDamping = 0;
    uint32_t FCollisionGroups = 1;
    uint32_t FCollideWithGroups = ~0u;
    std::vector<TPhysicsContact> FContacts;
    std::vector<TPhysicsJoint*> FJoints;
    std::unique_ptr<TImpl> F;
};

} // namespace tarn
