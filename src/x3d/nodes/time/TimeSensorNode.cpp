/*
 * Derives a sensor's fraction and time outputs from its clock, and lets code play the sensor
 * directly. Each elapsed-time event that the clock sends comes back through EventReceived, which
 * sends the other two outputs with the same time. Start and Stop only write fields and leave the
 * run itself to the clock, while FakeTime goes round the clock and sends the outputs by itself.
 * FNeverIgnore and FFakingTime, each set for one scope, keep these paths from blocking or
 * repeating each other.
 */
#include "x3d/nodes/time/TimeSensorNode.h"

#include "base/Errors.h"
#include "base/Guards.h"
#include "x3d/graph/EventsEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarn {

namespace {

// Shared by all sensors, so that no two calls in a row give the same stamp. When the ticks wrap to
// 0, the seconds move on instead.
TX3DTime NextFakeTime()
{
    static TX3DTime last;
    if (++last.PlusTicks == 0)
        last.Seconds += 1;
    return last;
}

} // namespace

void TTimeSensorNode::Start(bool loop, bool fractionIncreasing, double initialTime)
{
    Check(Scene() != nullptr, "TTimeSensorNode.Start can only be called when node is part of scene");
    // At scene time 10, an initialTime of 3 gives a start time of 7.
    const double startTime = Scene()->Time() - initialTime;

    // A second Start before Stop must not record the values that the first one set.
    if (!FModelPlay)
        FModelPlay.emplace(Loop(), FractionIncreasing());
    SetLoop(loop);
    SetFractionIncreasing(fractionIncreasing);
    SetEnabled(true);

    // The start comes first: the stop of an earlier run, once cleared, would let that run go on.
    const TScopedValue neverIgnore(FNeverIgnore, true);
    SetStartTime(startTime);
    SetStopTime(0);
}

void TTimeSensorNode::Stop()
{
    // Emptying the pair lets the next Start record anew; without an earlier Start, both fields
    // stay as they are.
    if (const auto modelPlay = std::exchange(FModelPlay, std::nullopt)) {
        SetLoop(modelPlay->first);
        SetFractionIncreasing(modelPlay->second);
    }
    if (!Scene())
        return SetEnabled(false);

    // A stop time counts only after the start time.
    const double after = std::nextafter(StartTime(), std::numeric_limits<double>::infinity());
    const TScopedValue neverIgnore(FNeverIgnore, true);
    // If the run started at the scene's present time, this is the next double above it.
    SetStopTime(std::max(Scene()->Time(), after));
}

void TTimeSensorNode::FakeTime(double timeInAnimation, bool loop, bool fractionIncreasing, TPartialSend* partialSend)
{
    FakeTime(timeInAnimation, loop, fractionIncreasing, NextFakeTime(), partialSend);
}

void TTimeSensorNode::FakeTime(double timeInAnimation, bool loop, bool fractionIncreasing, const TX3DTime& time,
                               TPartialSend* partialSend)
{
    // Receivers of the events may drop the last other reference to the node.
    const TNodeRef keepAlive = this;
    const TScopedValue faking(FFakingTime, true);
    EventIsActive.Send(true, time, partialSend);

    const double cycles = timeInAnimation / SafeCycleInterval();
    // With a cycle of 2, time 5 makes 2.5 cycles: 0.5 when looping, 1 when not.
    const double fraction = loop ? cycles - std::trunc(cycles) : std::clamp(cycles, 0.0, 1.0);
    EventFraction_changed.Send(float(fractionIncreasing ? fraction : 1 - fraction), time, partialSend);

    // This event also reaches EventReceived, where FFakingTime prevents a second fraction and
    // time.
    EventElapsedTime.Send(timeInAnimation, time, partialSend);
    EventTime.Send(timeInAnimation, time, partialSend);
}

TTimeMembers TTimeSensorNode::TimeMembers()
{
    TTimeMembers members = TTimeSensorNodeFields::TimeMembers();
    members.Enabled = &FdEnabled;
    members.CycleTime = &EventCycleTime;
    return members;
}

float TTimeSensorNode::CurrentFraction(double now) const
{
    float fraction = float(std::min(ElapsedTimeInCycle() / SafeCycleInterval(), 1.0));
    // The boundary between two cycles counts as the end of the first.
    if (fraction == 0 && now > StartTime())
        fraction = 1;
    return FractionIncreasing() ? fraction : 1 - fraction;
}

void TTimeSensorNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TTimeSensorNodeFields::EventReceived(event, value, time);
    if (&event != &EventElapsedTime || FFakingTime || !Enabled())
        return;

    EventFraction_changed.Send(CurrentFraction(time.Seconds), time, value.InternalPartialSend());
    EventTime.Send(time.Seconds, time, value.InternalPartialSend());
}

bool TTimeSensorNode::IgnoresInput(TX3DField& field, const TX3DField& value, const TX3DTime& time)
{
    // A new cycle length would shift the fraction of a run in progress, so it is dropped until the
    // run ends.
    return (&field == &FdCycleInterval && GuardsRun()) || TTimeSensorNodeFields::IgnoresInput(field, value, time);
}

} // namespace tarn
