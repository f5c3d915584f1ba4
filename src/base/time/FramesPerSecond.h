#pragma once

#include "base/time/Timer.h"

#include <string>

namespace tarn {

/// The frame timing of one window: how much time each update simulates, and the frame rate. Main thread only.
class TFramesPerSecond {
public:
    /// The upper bound of SecondsPassed, so that a stall does not make everything jump; none when not positive.
    double MaxSensibleSecondsPassed = 0.5;

    /// Seconds since the previous update.
    double SecondsPassed() const { return FSecondsPassed; }
    /// Makes the next update see no time passed: for after a long pause, such as loading.
    void ZeroNextSecondsPassed() { FZeroNextSecondsPassed = true; }

    /// The rates are measured anew every second. This one counts only the time spent in rendering.
    double OnlyRenderFps() const { return FOnlyRenderFps; }
    double RealFps() const { return FRealFps; }
    /// Whether there was nothing to render at some moment of the last measurement; RealFps says little then.
    bool WasSleeping() const { return FWasSleeping; }

    std::string ToString() const;

    /// Grows with every update of any window.
    static int64_t FrameId() { return FFrameId; }
    /// The FrameId at which the last rendering began.
    static int64_t RenderFrameId() { return FRenderFrameId; }

    /// The container of the user interface announces its work through these.
    void InternalUpdateBegin(TTimerResult now = Timer());
    void InternalRenderBegin(TTimerResult now = Timer());
    void InternalRenderEnd(TTimerResult now = Timer());
    void InternalSleeping() { FMeasurement.Sleeping = true; }

private:
    struct TMeasurement {
        TTimerResult Start;
        uint64_t FramesRendered = 0;
        double RenderSeconds = 0;
        bool Sleeping = false;
    };

    void FinishMeasurement(TTimerResult now);

    static inline int64_t FFrameId = 1;
    static inline int64_t FRenderFrameId = 1;

    double FOnlyRenderFps = 60;
    double FRealFps = 60;
    double FSecondsPassed = 1.0 / 60;
    bool FZeroNextSecondsPassed = true;
    bool FWasSleeping = false;
    TTimerResult FUpdateStart;
    TTimerResult FRenderStart;
    TMeasurement FMeasurement;
};

} // namespace tarn
