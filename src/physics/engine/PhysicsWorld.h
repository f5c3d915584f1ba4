#pragma once

#include "transform/physics/AbstractPhysicsWorld.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace tarn {

class TPhysicsRigidBody;

/// The simulation of one world on the engine beneath: bodies, their shapes and joints, stepped on the main thread
/// alone. The engine is seen nowhere but in the classes of this folder.
class TPhysicsWorld final : public TAbstractPhysicsWorld {
public:
    struct TImpl;

    TPhysicsWorld();
    ~TPhysicsWorld() override;

    static std::unique_ptr<TAbstractPhysicsWorld> Make() { return std::make_unique<TPhysicsWorld>(); }

    float Frequency() const { return FFrequency; }
    void SetFrequency(float frequency) override;
    /// Kept, but the engine integrates in one way only.
    bool LinearVelocityRK4Integration() const { return FLinearVelocityRK4Integration; }
    bool AngularVelocityRK4Integration() const { return FAngularVelocityRK4Integration; }
    void SetRK4Integration(bool linearVelocity, bool angularVelocity) override;
    /// Both modes that are not kcmNone clamp the motion of fast bodies that ask for it, by a swept sphere.
    TContinuousMode ContinuousMode() const { return FContinuousMode; }
    void SetContinuousMode(TContinuousMode mode) override;
    bool ContinuousAgainstDynamics() const { return FContinuousAgainstDynamics; }
    void SetContinuousAgainstDynamics(bool enabled) override { FContinuousAgainstDynamics = enabled; }
    TVector3 Gravity() const { return FGravity; }
    void SetGravity(const TVector3& acceleration) override;

    void UpdateLayers() override;
    void ReleaseBodies() override;

    void StoreWorldTransforms() override;
    /// After the step, limits the velocities, breaks the joints that carried too much, fills the bodies' lists of
    /// contacts and calls their hooks.
    void Step(float seconds) override;
    void InterpolateWorldTransforms(float alpha) override;

    /// The distance of a hit is in world units, whatever the length of the direction.
    std::optional<TRayCastResult> RayCast(const TPhysicsCast& cast) override;
    std::optional<TRayCastResult> SphereCast(const TPhysicsCast& cast, float radius) override;

    /// In the order of their making.
    const std::vector<TPhysicsRigidBody*>& Bodies() const { return FBodies; }

    TImpl& Impl() const { return *F; }

private:
    friend class TPhysicsRigidBody;

    std::optional<TRayCastResult> Cast(const TPhysicsCast& cast, std::optional<float> sphereRadius);
    void CollectContacts();

    float FFrequency = 60;
    bool FLinearVelocityRK4Integration = false;
    bool FAngularVelocityRK4Integration = false;
    TContinuousMode FContinuousMode = TContinuousMode::kcmNone;
    bool FContinuousAgainstDynamics = false;
    TVector3 FGravity;
    std::vector<TPhysicsRigidBody*> FBodies;
    /// While the hooks of a step run, the bodies that they destroy.
    std::optional<std::unordered_set<const TPhysicsRigidBody*>> FDestroyedDuringHooks;
    std::unique_ptr<TImpl> F;
};

} // namespace tarn
