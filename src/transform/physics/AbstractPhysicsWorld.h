#pragma once

#include "math/Vector.h"
#include "transform/physics/PhysicsLayers.h"

#include <optional>

namespace tarn {

class TTarnBehavior;
class TTarnTransform;

/// How the engine keeps fast bodies from passing through others.
enum class TContinuousMode { kcmNone, kcmMotionClamping, kcmTimeOfImpactSubSteps };

/// The path of a ray or of a sphere, in world space.
struct TPhysicsCast {
    TVector3 Origin;
    TVector3 Direction;
    float MaxDistance = std::numeric_limits<float>::max();
    /// A rigid body that the cast passes through.
    const TTarnBehavior* IgnoreBody = nullptr;
    TPhysicsLayers CollisionLayers = AllLayers;
};

struct TRayCastResult {
    /// The parent of the rigid body that was hit.
    TTarnTransform* Transform = nullptr;
    float Distance = 0;
    TVector3 Point;
    TVector3 Normal;
};

/// The simulation of one world, as far as its root drives it.
class TAbstractPhysicsWorld {
public:
    virtual ~TAbstractPhysicsWorld() = default;

    /// Steps in a second.
    virtual void SetFrequency(float frequency) = 0;
    virtual void SetRK4Integration(bool linearVelocity, bool angularVelocity) = 0;
    virtual void SetContinuousMode(TContinuousMode mode) = 0;
    virtual void SetContinuousAgainstDynamics(bool enabled) = 0;
    virtual void SetGravity(const TVector3& acceleration) = 0;

    /// Has every body read the layers it collides with anew.
    virtual void UpdateLayers() = 0;
    /// Has every rigid body let go of what it holds in the engine, which is about to be destroyed.
    virtual void ReleaseBodies() = 0;

    /// Remembers where the bodies are, as the start of the next interpolation.
    virtual void StoreWorldTransforms() = 0;
    virtual void Step(float seconds) = 0;
    /// Shows the bodies between where they were stored, at 0, and where they are, at 1.
    virtual void InterpolateWorldTransforms(float alpha) = 0;

    virtual std::optional<TRayCastResult> RayCast(const TPhysicsCast& cast) = 0;
    virtual std::optional<TRayCastResult> SphereCast(const TPhysicsCast& cast, float radius) = 0;
};

/// Set by the layer that has a physics engine.
inline std::unique_ptr<TAbstractPhysicsWorld> (*PhysicsWorldFactory)() = nullptr;

} // namespace tarn
