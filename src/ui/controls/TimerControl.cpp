/*
 * Counts an interval down by the time each update reports, and calls OnTimer when it runs out.
 */
#include "ui/controls/TimerControl.h"

#include "ui/controls/ControlHelpers.h"

namespace tarn {

const TComponentClass& TTarnTimer::StaticClass()
{
    using T = TTarnTimer;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        Property<&T::IntervalSeconds, &T::SetIntervalSeconds>("IntervalSeconds").WithDefault(0).Basic(),
        Property<&T::CounteractDelays>("CounteractDelays").WithDefault(false).Basic(),
    });
    return description;
}

void TTarnTimer::SetIntervalSeconds(double value)
{
    // Setting the same interval again leaves the countdown running.
    if (std::exchange(FIntervalSeconds, value) != value)
        ResetNextTimerEvent();
}

void TTarnTimer::DoTimer()
{
    CallHandler(OnTimer, *this);
}

void TTarnTimer::Update(float secondsPassed, bool& handleInput)
{
    const TObserver<TTarnUserInterface> alive(this);
    TTarnUserInterface::Update(secondsPassed, handleInput);
    if (!alive)
        return;

    if (FIntervalSeconds <= 0) {
        DoTimer();
        return;
    }

    FIntervalRemaining -= secondsPassed;
    // The handler may change the interval, or free the timer.
    while (alive && FIntervalSeconds > 0 && FIntervalRemaining < 0) {
        // Set before the handler runs, so that a reset made there lasts. With an interval of 1 and
        // -2.2 remaining, CounteractDelays gives -1.2, -0.2 and 0.8, firing three times; otherwise
        // it fires once and restarts from 1.
        FIntervalRemaining = CounteractDelays ? FIntervalRemaining + FIntervalSeconds : FIntervalSeconds;
        DoTimer();
    }
}

} // namespace tarn
