#pragma once

#include "ui/UserInterface.h"

namespace tarn {

/// An invisible control that calls OnTimer at an interval, for as long as it gets updates.
class TTarnTimer : public TTarnUserInterface {
    TARN_COMPONENT

    TUiNotifyEvent OnTimer;

    /// With 0 or less it fires in every update. Changing it restarts the countdown.
    double IntervalSeconds() const { return FIntervalSeconds; }
    void SetIntervalSeconds(double value);
    void ResetNextTimerEvent() { FIntervalRemaining = FIntervalSeconds; }

    /// Has a long frame fire as often as was due, so that the timer does not drift.
    bool CounteractDelays = false;

    void Update(float secondsPassed, bool& handleInput) override;

protected:
    virtual void DoTimer();

private:
    double FIntervalSeconds = 0;
    double FIntervalRemaining = 0;
};

} // namespace tarn
