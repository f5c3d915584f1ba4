/*
 * Adds up the seconds of each metric over one frame, in a single array that holds the whole frame
 * first, then the built-in metrics, then three groups of user metrics. StartFrame finishes the
 * running frame and opens the next; in between, Start sets a timer on a metric and Stop turns it
 * into seconds. Finishing a frame hands out the summary when one is due and then clears the array.
 * The built-in metrics that are running decide the group of a user metric and whether timing is
 * suspended, so the order of the calls matters.
 */
#include "base/time/FrameProfiler.h"

#include "base/Errors.h"
#include "base/Immortal.h"
#include "base/Lists.h"
#include "base/Log.h"

#include <cmath>

namespace tarn {

using enum TFrameMetric;

void TTarnFrameProfiler::SetEnabled(bool enabled)
{
    if (FEnabled && !enabled)
        Reset();
    FEnabled = enabled;
}

void TTarnFrameProfiler::Reset()
{
    // The names of user metrics are kept, so they hold their places when profiling is switched on
    // again.
    FCurrentFrame = 0;
    FMetrics = {};
}

void TTarnFrameProfiler::StartFrame()
{
    // No whole frame is running on the first call after enabling, so that call only opens one.
    if (FEnabled && FMetrics[WholeFrame].Start)
        FinishFrame();
    // Whoever got the summary may have switched us off.
    if (FEnabled)
        StartIndex(WholeFrame);
}

void TTarnFrameProfiler::FinishFrame()
{
    for (size_t index = 0; index < FMetrics.size(); ++index) {
        TMetric& metric = FMetrics[index];
        if (!metric.Start)
            continue;
        // The start is cleared along with the reading, so no metric is running by the time the
        // summary is handed out. A metric left running is charged up to this point.
        metric.Seconds += std::exchange(metric.Start, std::nullopt)->ElapsedTime();
        if (index != WholeFrame)
            WritelnWarning("",
                           "Frame metric {} not stopped within this frame. Possible causes: mismatched Start/Stop "
                           "calls, or broken by exception",
                           index);
    }

    // The first frame after a reset has number 0 and gives no summary; with 60 the first one comes
    // when frame 60 ends. The lower bound of 1 keeps a setting of 0 from dividing by zero.
    if (FCurrentFrame > 0 && FCurrentFrame % std::max(FramesForSummary, 1u) == 0) {
        if (OnSummaryAvailable)
            OnSummaryAvailable(*this);
        if (LogSummary)
            WritelnLogMultiline("FrameProfiler", Summary());
    }

    ++FCurrentFrame;
    // This must come after the summary, which reads these seconds.
    FMetrics = {};
}

void TTarnFrameProfiler::Start(std::string_view userMetric)
{
    if (const auto index = FEnabled ? UserMetricIndex(userMetric) : std::nullopt)
        StartIndex(*index);
}

void TTarnFrameProfiler::Stop(std::string_view userMetric)
{
    if (const auto index = FEnabled ? UserMetricIndex(userMetric) : std::nullopt)
        StopIndex(*index);
}

/// Generating textures renders scenes, and that must not count as the rendering of the frame.
bool TTarnFrameProfiler::IsSuspended(size_t index) const
{
    // The metric itself is exempt, or its own Stop would be ignored and the suspension would last
    // until the frame ends.
    return IsRunning(fmUpdateGeneratedTextures) && index != IndexOf(fmUpdateGeneratedTextures);
}

void TTarnFrameProfiler::StartIndex(size_t index)
{
    // Start and Stop are both ignored while suspended, so a pair that lies wholly inside the
    // suspension gives no warning.
    if (IsSuspended(index))
        return;

    // A second start keeps the first timer, so the time already running is not lost.
    if (!FMetrics[index].Start)
        FMetrics[index].Start = Timer();
    else
        WritelnWarning("",
                       "Frame metric {} not stopped yet (but started again). Possible causes: mismatched Start/Stop "
                       "calls, or broken by exception",
                       index);
}

void TTarnFrameProfiler::StopIndex(size_t index)
{
    if (IsSuspended(index))
        return;

    // Seconds add up, so a metric may be started and stopped many times in a frame: 2 ms and 3 ms
    // count as 5 ms.
    if (const auto start = std::exchange(FMetrics[index].Start, std::nullopt))
        FMetrics[index].Seconds += start->ElapsedTime();
    else
        WritelnWarning("",
                       "Frame metric {} not started. Possible cause: called FrameProfiler.Enabled between Start/Stop, "
                       "this can be ignored.",
                       index);
}

std::optional<size_t> TTarnFrameProfiler::FindUserMetric(TUserGroup group, std::string_view name) const
{
    // The qualifier is needed because the IndexOf members of the class hide the function of the
    // namespace.
    const auto place = tarn::IndexOf(FUserNames[group], name);
    return place ? std::optional(IndexOf(group, *place)) : std::nullopt;
}

std::optional<size_t> TTarnFrameProfiler::UserMetricIndex(std::string_view name)
{
    // Start and Stop of a user metric must see the same group: one started during fmRender and
    // stopped after it looks for its timer in another group.
    const TUserGroup group = IsRunning(fmRender) ? RenderGroup : IsRunning(fmUpdate) ? UpdateGroup : OtherGroup;
    if (const auto known = FindUserMetric(group, name))
        return known;

    // A new name takes the first free place of its group and keeps it, so the 16 places limit the
    // different names per group, not the calls.
    if (const auto place = tarn::IndexOf(FUserNames[group], "")) {
        FUserNames[group][*place] = name;
        return IndexOf(group, *place);
    }
    WritelnWarning("", "Cannot find slot to store user metrics {}. Increase MaxUserMetrics in TarnTimeUtils.", name);
    return std::nullopt;
}

double TTarnFrameProfiler::SummaryTime(std::string_view userMetric)
{
    // A summary is read between frames, when nothing that runs tells the group of the metric.
    std::optional<double> seconds;
    // One name can have a place in several groups, so its times are added: 1 ms in rendering and 2
    // ms in updating give 3 ms.
    for (const TUserGroup group : {RenderGroup, UpdateGroup, OtherGroup})
        if (const auto index = FindUserMetric(group, userMetric))
            seconds = seconds.value_or(0) + FMetrics[*index].Seconds;

    // An unknown name is given a place here and reads as 0 seconds, so asking before the metric
    // was ever started raises only when its group is full.
    if (!seconds && !UserMetricIndex(userMetric))
        throw EError("Cannot find user metric \"{}\"", userMetric);
    return seconds.value_or(0);
}

long TTarnFrameProfiler::Percent(size_t index) const
{
    const double total = SummaryTotalFrameTime();
    // Rounded to whole percents of the frame, 4 ms of 16 ms giving 25. The total stays 0 until the
    // frame is finished, and then every share is 0.
    return total > 0 ? std::lrint(100 * FMetrics[index].Seconds / total) : 0;
}

std::string TTarnFrameProfiler::UserMetricsSummary(TUserGroup group) const
{
    std::string text;
    for (size_t place = 0; place < MaxUserMetrics; ++place)
        if (const std::string& name = FUserNames[group][place]; !name.empty())
            text += FormatDot("  - {}: {}%\n", name, Percent(IndexOf(group, place)));
    return text;
}

// Each share is of the whole frame, also for the indented lines, so these are not shares of the
// line above them and overlap with it.
std::string TTarnFrameProfiler::Summary() const
{
    const auto share = [this](std::string_view caption, TFrameMetric metric, std::string_view remark = {}) {
        return FormatDot("{}: {}%{}\n", caption, Percent(IndexOf(metric)), remark);
    };
    const double total = SummaryTotalFrameTime();
    const double render = SummaryTime(fmRender);

    std::string text =
        FormatDot("Frame time: {:.2f} secs (we should have {:.2f} FPS based on this):\n", total, 1 / total);
    text += share("- BeforeRender", fmBeforeRender);
    text +=
        share("- Render", fmRender,
              FormatDot(" ({:.2f} secs, we should have {:.2f} \"only render FPS\" based on this)", render, 1 / render));
    text += share("  - DrawPrimitive2D", fmDrawPrimitive2D);
    text += share("  - TDrawableImage.DrawNoBatch", fmDrawImage);
    text += share("  - TTarnScene.Render", fmRenderScene);
    text += share("    - ShapesFilter", fmRenderShapesFilter);
    text += share("  - Sorting shapes in TShapesRenderer.Render", fmRenderCollectedShapesSort);
    text += share("  - TRenderer", fmRenderCoreRenderer);
    text += share("  - Swap / flush buffers (includes waiting for v-sync)", fmRenderSwapFlush);
    text += UserMetricsSummary(RenderGroup);

    text += share("- Update", fmUpdate);
    text += share("  - TTarnScene.UpdateGeneratedTextures", fmUpdateGeneratedTextures);
    text += share("  - TTarnSceneCore.Update", fmUpdateScene);
    text += share("  - Update Physics", fmUpdatePhysics, FormatDot(" ({:.5f} secs)", SummaryTime(fmUpdatePhysics)));
    text += UserMetricsSummary(UpdateGroup);

    return text + "- Other:\n" + UserMetricsSummary(OtherGroup);
}

TTarnFrameProfiler& FrameProfiler()
{
    return Immortal<TTarnFrameProfiler>();
}

} // namespace tarn
