/*
 * Checks two ways of measuring time: a profiler that builds a tree from nested Start and Stop
 * calls, and a frame profiler that sums metrics over several frames. Both report wrong use as
 * warnings and carry on, so the tests capture the warnings and compare them in order. Expected
 * times are loose where the real clock is involved.
 */
#include "base/time/Profiler.h"

#include "base/Log.h"
#include "base/time/FrameProfiler.h"
#include "support/Errors.h"
#include "support/Warnings.h"

namespace tarn {
namespace {

using enum TFrameMetric;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(Profiler, SummaryIsATreeWithTheSlowestFirst)
{
    TTarnProfiler profiler;
    // Measured before Enabled is set, so it must be absent from the summary below.
    profiler.Stop(profiler.Start("Not recorded"));
    profiler.Enabled = true;
    profiler.FloatPrecision = 0;

    profiler.Start("Load");
    profiler.Stop(profiler.Start("Quick"));
    TTarnProfilerTime slow = profiler.Start("Slow");
    // Moving the start back by nine seconds gives a slow measurement without waiting. "Slow" is
    // then listed before "Quick" although it ran later, and "Load", not stopped yet, is marked as
    // unfinished.
    slow.TimeStart.Value -= 9 * TimerFrequency;
    profiler.Stop(slow);

    EXPECT_THAT(profiler.Summary(), ContainsRegex("top.\n\nUNFINISHED - Load\n> 9 ... - Slow\n> . ... - Quick\n$"));
}

TEST(Profiler, MisuseOnlyWarns)
{
    TTarnProfiler profiler;
    profiler.Enabled = true;
    TCapturedWarnings warnings;
    const auto outer = profiler.Start("A");
    const auto inner = profiler.Start("B");

    // "B" is still running inside "A", so stopping "A" first breaks the nesting. Stopping "A"
    // again warns twice, but after Clear a leftover measurement stops silently.
    profiler.Stop(outer);
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("(A) is not the last measurement started (B)")));
    profiler.Stop(outer);
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("multiple times"), HasSubstr("Cannot find in stack")));
    profiler.Clear();
    profiler.Stop(inner);
    EXPECT_THAT(warnings.Take(), ElementsAre());
}

struct FrameProfilerTest : testing::Test {
    TTarnFrameProfiler Frames;
    TCapturedWarnings Warnings;
    std::vector<double> ReportedSeconds;

    FrameProfilerTest()
    {
        Frames.SetEnabled(true);
        Frames.StartFrame();
    }

    void Report(TTarnFrameProfiler& profiler) { ReportedSeconds.push_back(profiler.SummaryTime("Water")); }

    // Waits until the timer has moved, so the metric surely gets more than zero time. The
    // parameter is auto because metrics are given both as enum values and as names.
    void Measure(auto metric)
    {
        Frames.Start(metric);
        for (const TTimerResult start = Timer(); start.ElapsedTime() == 0;) {
        }
        Frames.Stop(metric);
    }
};

TEST_F(FrameProfilerTest, SummariesTellOfUserMetricsInTheirGroup)
{
    Frames.FramesForSummary = 2;
    Frames.LogSummary = true;
    Frames.OnSummaryAvailable = Bind<&FrameProfilerTest::Report>(this);
    // The constructor started the first frame, so the loop completes five. With a summary every
    // two frames, that makes two reports and leaves one frame pending.
    for (int frame = 0; frame < 5; ++frame) {
        Frames.Start(fmRender);
        Measure("Water");
        Frames.Stop(fmRender);
        Frames.StartFrame();
    }

    EXPECT_THAT(ReportedSeconds, ElementsAre(testing::Gt(0), testing::Gt(0)));
    EXPECT_THAT(LastLog().front(), ContainsRegex("  - Water: [0-9]+%\n- Update: 0%"));
    EXPECT_THAT(Warnings.Texts(), ElementsAre());
}

TEST_F(FrameProfilerTest, RenderingForGeneratedTexturesIsNotCounted)
{
    Frames.Start(fmUpdateGeneratedTextures);
    // The scene is rendered inside the texture update, so its time goes to the texture metric
    // alone.
    Measure(fmRenderScene);
    Frames.Stop(fmUpdateGeneratedTextures);

    EXPECT_EQ(Frames.SummaryTime(fmRenderScene), 0);
    EXPECT_GT(Frames.SummaryTime(fmUpdateGeneratedTextures), 0);
}

TEST_F(FrameProfilerTest, MisuseOnlyWarns)
{
    // Sixteen names use up the slots for user metrics, so the next one finds none. The warnings
    // then follow the calls: a stop without a start, a second start, and a frame that begins while
    // a metric is still running.
    for (int i = 0; i < 16; ++i)
        Measure(std::to_string(i));
    Frames.Start("seventeenth");
    Frames.Stop(fmUpdate);
    Frames.Start(fmRender);
    Frames.Start(fmRender);
    Frames.StartFrame();

    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Cannot find slot"), HasSubstr("10 not started"),
                                             HasSubstr("2 not stopped yet"), HasSubstr("2 not stopped within")));
    EXPECT_ERROR(Frames.SummaryTime("seventeenth"), EError, "Cannot find user metric");
}

} // namespace
} // namespace tarn
