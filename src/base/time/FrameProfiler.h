#pragma once

#include "base/Delegate.h"
#include "base/time/Timer.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tarn {

enum class TFrameMetric {
    fmBeforeRender,
    fmRender,
    fmDrawPrimitive2D,
    fmDrawImage,
    fmRenderSwapFlush,
    fmRenderScene,
    fmRenderShapesFilter,
    fmRenderCollectedShapesSort,
    fmRenderCoreRenderer,
    fmUpdate,
    fmUpdateGeneratedTextures,
    fmUpdateScene,
    fmUpdatePhysics
};

/// Measures how the time of a frame divides among the built-in metrics and those that a program names itself.
/// It costs one test when it is disabled. Main thread only.
class TTarnFrameProfiler {
public:
    /// A summary is made once in this many frames, and describes the last of them.
    unsigned FramesForSummary = 60;
    /// The Summary functions tell of the complete frame while this is being called.
    TDelegate<void(TTarnFrameProfiler&)> OnSummaryAvailable;
    bool LogSummary = false;

    bool Enabled() const { return FEnabled; }
    /// Switching off calls Reset.
    void SetEnabled(bool enabled);
    void Reset();

    /// Closes the previous frame and opens the next.
    void StartFrame();

    void Start(TFrameMetric metric)
    {
        if (FEnabled)
            StartIndex(IndexOf(metric));
    }

    void Stop(TFrameMetric metric)
    {
        if (FEnabled)
            StopIndex(IndexOf(metric));
    }

    /// A user metric counts as a part of rendering or of updating when one of them is running.
    void Start(std::string_view userMetric);
    void Stop(std::string_view userMetric);

    /// Seconds in the current frame.
    double SummaryTotalFrameTime() const { return FMetrics[WholeFrame].Seconds; }
    double SummaryTime(TFrameMetric metric) const { return FMetrics[IndexOf(metric)].Seconds; }
    /// Raises when the name is new and there is no room for it.
    double SummaryTime(std::string_view userMetric);

private:
    enum TUserGroup { RenderGroup, UpdateGroup, OtherGroup, UserGroupCount };

    struct TMetric {
        double Seconds = 0;
        /// Set while the metric is running.
        std::optional<TTimerResult> Start;
    };

    static constexpr size_t WholeFrame = 0;
    static constexpr size_t FirstUserMetric = static_cast<size_t>(TFrameMetric::fmUpdatePhysics) + 2;
    static constexpr size_t MaxUserMetrics = 16;

    static constexpr size_t IndexOf(TFrameMetric metric) { return static_cast<size_t>(metric) + 1; }
    static constexpr size_t IndexOf(TUserGroup group, size_t place)
    {
        return FirstUserMetric + MaxUserMetrics * group + place;
    }

    bool IsRunning(TFrameMetric metric) const { return FMetrics[IndexOf(metric)].Start.has_value(); }
    bool IsSuspended(size_t index) const;
    void StartIndex(size_t index);
    void StopIndex(size_t index);
    std::optional<size_t> FindUserMetric(TUserGroup group, std::string_view name) const;
    std::optional<size_t> UserMetricIndex(std::string_view name);

    void FinishFrame();
    long Percent(size_t index) const;
    std::string UserMetricsSummary(TUserGroup group) const;
    std::string Summary() const;

    bool FEnabled = false;
    uint64_t FCurrentFrame = 0;
    std::array<TMetric, FirstUserMetric + MaxUserMetrics * UserGroupCount> FMetrics;
    /// An empty name marks a free place.
    std::array<std::array<std::string, MaxUserMetrics>, UserGroupCount> FUserNames;
};

TTarnFrameProfiler& FrameProfiler();

/// Runs a metric of FrameProfiler() until the scope ends.
class [[nodiscard]] TFrameMetricScope {
public:
    explicit TFrameMetricScope(TFrameMetric metric) : FMetric(metric) { FrameProfiler().Start(metric); }
    TFrameMetricScope(const TFrameMetricScope&) = delete;
    TFrameMetricScope& operator=(const TFrameMetricScope&) = delete;
    ~TFrameMetricScope() { FrameProfiler().Stop(FMetric); }

private:
    TFrameMetric FMetric;
};

} // namespace tarn
