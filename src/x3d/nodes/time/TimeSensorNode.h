#pragma once

#include "x3d/nodes/time/TimeSensorNodeFields.h"

#include <optional>
#include <utility>

namespace tarn {

class TTimeSensorNode : public TTimeSensorNodeFields {
public:
    /// "cycleInterval", or 1 when that is not positive.
    double SafeCycleInterval() const { return CycleInterval() > 0 ? CycleInterval() : 1; }

    /// Plays as if started `initialTime` seconds ago. Throws outside a scene.
    void Start(bool loop, bool fractionIncreasing, double initialTime = 0);
    /// Takes effect with the scene's next update. The sensor stays enabled, and gets back the "loop" and
    /// "fractionIncreasing" that it had before `Start`, so that a later "startTime", such as one that a TouchSensor
    /// sends, starts it again as the model says.
    void Stop();

    /// Sends the outputs of one moment of the animation, and leaves the clock alone. Needs no scene.
    void FakeTime(double timeInAnimation, bool loop, bool fractionIncreasing, TPartialSend* partialSend = nullptr);
    void FakeTime(double timeInAnimation, bool loop, bool fractionIncreasing, const TX3DTime& time,
                  TPartialSend* partialSend = nullptr);

protected:
    TTimeMembers TimeMembers() override;
    double OnCycleInterval() const override { return FdCycleInterval.Value(); }

    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;
    bool IgnoresInput(TX3DField& field, const TX3DField& value, const TX3DTime& time) override;

private:
    float CurrentFraction(double now) const;

    bool FFakingTime = false;
    /// The model's own "loop" and "fractionIncreasing", from the first `Start` until `Stop`.
    std::optional<std::pair<bool, bool>> FModelPlay;
};

} // namespace tarn
