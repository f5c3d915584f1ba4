#pragma once

#include "x3d/fields/X3DTime.h"

namespace tarn {

class TTarnSceneCore;

/// The time of a scene, in seconds, and the steps in which it reaches the time-dependent nodes.
class TSceneClock {
public:
    explicit TSceneClock(TTarnSceneCore& scene) : FScene(scene) {}

    double Seconds() const { return FNow.Seconds; }

    TX3DTime NextEventTime()
    {
        ++FNow.PlusTicks;
        return FNow;
    }

    /// Does nothing unless the increase is positive.
    void Advance(double newTime, double increase);
    void Reset(double newTime);
    /// Resets to an earlier time, at which the runs that have ended since are still to end.
    void Rewind(double newTime);

    uint32_t SkipTicks() const { return FSkipTicks; }
    void SetSkipTicks(uint32_t count);

    /// Tells every time-dependent node that the runs which would have ended by `time` are over.
    void EndRunsOverBy(double time);

    /// Gives the present time to every time-dependent node.
    void UpdateNodes(double increase, bool reset);

private:
    void Step(double increase, bool reset);
    void UpdateNodesIfDue(double increase, bool reset, bool animationStarted);

    TTarnSceneCore& FScene;
    TX3DTime FNow;
    uint32_t FSkipTicks = 0;
    uint32_t FSkipNextTicks = 0;
    /// What has passed since the nodes were last updated.
    double FGatheredTime = 0;
};

} // namespace tarn
