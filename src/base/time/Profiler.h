#pragma once

#include "base/time/Timer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

struct TProfilerSection;

/// What TTarnProfiler::Start gives and Stop takes.
struct TTarnProfilerTime {
    /// None when the profiler is disabled, or was cleared since.
    std::weak_ptr<TProfilerSection> Section;
    TTimerResult TimeStart;
    TProcessTimerResult ProcessTimeStart;

    double ElapsedTime() const { return TimeStart.ElapsedTime(); }
};

/// Times nested pieces of work, such as loading a scene, and reports them as a tree. Main thread only.
class TTarnProfiler {
public:
    bool Enabled = false;
    /// Decimals of the times in a summary.
    int FloatPrecision = 2;

    TTarnProfilerTime Start(std::string_view description);
    /// With `logOnlyIfNonTrivial`, the summary of the section is logged only if it took over 0.01 s.
    void Stop(const TTarnProfilerTime& time, bool logSummary = false, bool logOnlyIfNonTrivial = false);

    std::string Summary() const;
    void Clear();

private:
    void PopSection(const TProfilerSection& section);

    std::vector<std::shared_ptr<TProfilerSection>> FTimes;
    /// The sections that are running, the innermost last.
    std::vector<TProfilerSection*> FCurrentStack;
};

TTarnProfiler& Profiler();

/// A section of Profiler() that lasts until the scope ends.
class [[nodiscard]] TProfilerScope {
public:
    explicit TProfilerScope(std::string_view description, bool logSummary = false, bool logOnlyIfNonTrivial = false)
        : FTime(Profiler().Start(description)), FLogSummary(logSummary), FLogOnlyIfNonTrivial(logOnlyIfNonTrivial)
    {}
    TProfilerScope(const TProfilerScope&) = delete;
    TProfilerScope& operator=(const TProfilerScope&) = delete;
    ~TProfilerScope() { Profiler().Stop(FTime, FLogSummary, FLogOnlyIfNonTrivial); }

    double ElapsedTime() const { return FTime.ElapsedTime(); }

private:
    TTarnProfilerTime FTime;
    bool FLogSummary;
    bool FLogOnlyIfNonTrivial;
};

} // namespace tarn
