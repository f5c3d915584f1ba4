/*
 * Turns the moments announced by the user interface's container into the time step of each update
 * and into two frame rates. An update sets the step and, once a measurement has lasted a second,
 * closes it; the renderings in between add their count and duration to that measurement.
 */
#include "base/time/FramesPerSecond.h"

#include "base/text/Format.h"

#include <algorithm>
#include <utility>

namespace tarn {

std::string TFramesPerSecond::ToString() const
{
    if (FRealFps == 0 && FOnlyRenderFps == 0)
        return "no frames rendered";

    const std::string real = FWasSleeping ? "no need to render all frames" : FormatDot("{:.2f}", FRealFps);
    return FormatDot("{} (only render: {:.2f})", real, FOnlyRenderFps);
}

void TFramesPerSecond::InternalUpdateBegin(TTimerResult now)
{
    // The flag starts out true, so the first update gives 0 instead of measuring from an unset
    // FUpdateStart.
    FSecondsPassed = std::exchange(FZeroNextSecondsPassed, false) ? 0 : TimerSeconds(now, FUpdateStart);
    if (MaxSensibleSecondsPassed > 0)
        FSecondsPassed = std::min(FSecondsPassed, MaxSensibleSecondsPassed);
    FUpdateStart = now;
    ++FFrameId;

    if (TimerSeconds(now, FMeasurement.Start) >= 1)
        FinishMeasurement(now);
}

void TFramesPerSecond::InternalRenderBegin(TTimerResult now)
{
    FRenderStart = now;
    FRenderFrameId = FFrameId;
}

void TFramesPerSecond::InternalRenderEnd(TTimerResult now)
{
    ++FMeasurement.FramesRendered;
    FMeasurement.RenderSeconds += TimerSeconds(now, FRenderStart);
}

void TFramesPerSecond::FinishMeasurement(TTimerResult now)
{
    const TMeasurement finished = std::exchange(FMeasurement, {.Start = now});
    const auto frames = static_cast<double>(finished.FramesRendered);
    // Divides by the true length, which may exceed a second: 90 frames in 1.5 s give 60.
    FRealFps = frames / TimerSeconds(now, finished.Start);
    FOnlyRenderFps = finished.RenderSeconds > 0 ? frames / finished.RenderSeconds : 0;
    FWasSleeping = finished.Sleeping;
}

} // namespace tarn
