#pragma once

#include <cstdint>
#include <ctime>

namespace tarn {

/// Ticks of the timer in a second.
constexpr uint64_t TimerFrequency = 1'000'000'000;

/// A moment, on a clock that never jumps.
struct TTimerResult {
    /// In ticks; 0 is "never".
    uint64_t Value = 0;

    bool Initialized() const { return Value != 0; }
    /// Seconds from that moment to now.
    double ElapsedTime() const;
};

TTimerResult Timer();

/// Seconds from `earlier` to `later`.
constexpr double TimerSeconds(TTimerResult later, TTimerResult earlier)
{
    return static_cast<double>(later.Value - earlier.Value) / TimerFrequency;
}

/// The clock for how long this process worked. It is the same as the timer, so work on all cores counts once.
using TProcessTimerResult = TTimerResult;

inline TProcessTimerResult ProcessTimer()
{
    return Timer();
}

constexpr double ProcessTimerSeconds(TProcessTimerResult later, TProcessTimerResult earlier)
{
    return TimerSeconds(later, earlier);
}

/// Milliseconds since the system started.
uint64_t TarnGetTickCount64();

/// The date and time.
std::time_t TarnNow();

} // namespace tarn
