#pragma once

#include "transform/physics/PhysicsLayers.h"

namespace tarn {

class TAbstractPhysicsWorld;

/// The physics settings of the world that owns it. Changes reach the world's engine at once, if it has one.
class TPhysicsProperties : public TTarnComponent {
    TARN_COMPONENT

    static constexpr float DefaultFrequency = 60;
    static constexpr float DefaultGravityStrength = 9.81f;
    static constexpr unsigned DefaultMaxPhysicsTicksPerUpdate = 5;

    TPhysicsProperties();

    /// The acceleration against the world's GravityUp.
    float GravityStrength = DefaultGravityStrength;
    /// After a long frame the steps beyond this many are dropped; 0 sets no limit.
    unsigned MaxPhysicsTicksPerUpdate = DefaultMaxPhysicsTicksPerUpdate;

    /// Steps in a second. A value that is not positive and finite is ignored, with a warning.
    float Frequency() const { return FFrequency; }
    void SetFrequency(float frequency);
    double PhysicsTimeStep() const { return 1.0 / FFrequency; }

    bool ContinuousCollisionDetection() const { return FContinuousCollisionDetection; }
    void SetContinuousCollisionDetection(bool enabled);

    bool LinearVelocityRK4Integration() const { return FLinearVelocityRK4Integration; }
    void SetLinearVelocityRK4Integration(bool enabled);
    bool AngularVelocityRK4Integration() const { return FAngularVelocityRK4Integration; }
    void SetAngularVelocityRK4Integration(bool enabled);

    TTarnLayerCollisions& LayerCollisions() const { return FLayerCollisions; }
    TTarnLayerNames& LayerNames() const { return FLayerNames; }

    /// Sets up an engine that was just made.
    void ApplyTo(TAbstractPhysicsWorld& engine) const;

private:
    TAbstractPhysicsWorld* Engine() const;
    void IntegrationChanged();
    void LayersChanged();

    float FFrequency = DefaultFrequency;
    bool FContinuousCollisionDetection = true;
    bool FLinearVelocityRK4Integration = false;
    bool FAngularVelocityRK4Integration = false;
    TTarnLayerCollisions& FLayerCollisions;
    TTarnLayerNames& FLayerNames;
};

} // namespace tarn
