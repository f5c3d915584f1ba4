/*
 * Drives the frame counter with made-up timer values instead of the real clock, so times and rates
 * come out exact.
 */
#include "base/time/FramesPerSecond.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// Counts from 5000 ms, so moment 0 is not a zero timer value.
TTimerResult AtMilliseconds(uint64_t milliseconds)
{
    return {(5000 + milliseconds) * (TimerFrequency / 1000)};
}

TEST(FramesPerSecond, SecondsPassedSkipsPausesAndIsBounded)
{
    TFramesPerSecond fps;
    const auto update = [&](uint64_t milliseconds) {
        fps.InternalUpdateBegin(AtMilliseconds(milliseconds));
        return fps.SecondsPassed();
    };

    // The first update has nothing to measure from and gives 0. The step from 250 to 2000 is 1.75
    // s but is cut to 0.5; with a limit of 0 the last step keeps its full 2 s.
    EXPECT_EQ(update(0), 0);
    EXPECT_EQ(update(250), 0.25);
    EXPECT_EQ(update(2000), 0.5);
    fps.ZeroNextSecondsPassed();
    EXPECT_EQ(update(3000), 0);
    fps.MaxSensibleSecondsPassed = 0;
    EXPECT_EQ(update(5000), 2);
}

TEST(FramesPerSecond, RatesAreMeasuredEverySecond)
{
    TFramesPerSecond fps;
    const auto renderTenFrames = [&](uint64_t start) {
        for (uint64_t at = start; at < start + 1000; at += 100) {
            fps.InternalRenderBegin(AtMilliseconds(at));
            fps.InternalRenderEnd(AtMilliseconds(at + 20));
            fps.InternalUpdateBegin(AtMilliseconds(at + 100));
        }
    };

    fps.InternalUpdateBegin(AtMilliseconds(0));
    EXPECT_EQ(fps.ToString(), "no frames rendered");
    fps.InternalSleeping();
    renderTenFrames(0);
    // Ten renders of 20 ms take 0.2 s, hence 50 per second, while ten frames in a whole second
    // give 10. The sleep noted before the first second changes only that second's text.
    EXPECT_EQ(fps.ToString(), "no need to render all frames (only render: 50.00)");
    renderTenFrames(1000);
    EXPECT_EQ(fps.ToString(), "10.00 (only render: 50.00)");
    EXPECT_EQ(TFramesPerSecond::RenderFrameId() + 1, TFramesPerSecond::FrameId());
}

} // namespace
} // namespace tarn
