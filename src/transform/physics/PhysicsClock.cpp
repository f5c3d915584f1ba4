/*
 * Collects the time of frames, spends it in fixed steps and shows the bodies at the fraction of a
 * step that remains.
 */
#include "transform/physics/PhysicsClock.h"

#include "transform/physics/AbstractPhysicsWorld.h"
#include "transform/physics/PhysicsProperties.h"

namespace tarn {

void TPhysicsClock::Advance(TAbstractPhysicsWorld& engine, const TPhysicsProperties& properties, float secondsPassed)
{
    if (std::exchange(FStarted, true))
        FAccumulator += secondsPassed;
    else
        engine.StoreWorldTransforms();

    const double step = properties.PhysicsTimeStep();
    // With a step of 0.02, 0.05 seconds give two steps and leave 0.01, so the bodies are shown
    // halfway, at 0.5.
    for (unsigned ticks = 1; FAccumulator >= step; ++ticks) {
        FAccumulator -= step;
        engine.StoreWorldTransforms();
        engine.Step(static_cast<float>(step));

        // Catching up would make the next frame longer still.
        if (ticks == properties.MaxPhysicsTicksPerUpdate)
            FAccumulator = std::fmod(FAccumulator, step);
    }

    engine.InterpolateWorldTransforms(static_cast<float>(FAccumulator / step));
}

} // namespace tarn
