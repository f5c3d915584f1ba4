#pragma once

namespace tarn {

class TAbstractPhysicsWorld;
class TPhysicsProperties;

/// Turns frames of any length into steps of a fixed one, and shows the bodies between the last two steps.
class TPhysicsClock {
public:
    /// The first call takes no step: its time mostly went into loading.
    void Advance(TAbstractPhysicsWorld& engine, const TPhysicsProperties& properties, float secondsPassed);

private:
    bool FStarted = false;
    /// Seconds that are not simulated yet.
    double FAccumulator = 0;
};

} // namespace tarn
