/*
 * Derives elapsed seconds and milliseconds from the steady clock, and only the date from the
 * system's calendar clock.
 */
#include "base/time/Timer.h"

#include <chrono>

namespace tarn {

double TTimerResult::ElapsedTime() const
{
    return TimerSeconds(Timer(), *this);
}

TTimerResult Timer()
{
    using TTicks = std::chrono::duration<uint64_t, std::ratio<1, TimerFrequency>>;
    return {std::chrono::duration_cast<TTicks>(std::chrono::steady_clock::now().time_since_epoch()).count()};
}

uint64_t TarnGetTickCount64()
{
    // One millisecond is 1,000,000 ticks; the remainder is dropped.
    return Timer().Value / (TimerFrequency / 1000);
}

std::time_t TarnNow()
{
    return std::time(nullptr);
}

} // namespace tarn
