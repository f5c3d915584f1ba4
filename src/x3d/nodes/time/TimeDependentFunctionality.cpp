#include "x3d/nodes/time/TimeDependentFunctionality.h"

#include "base/Scalar.h"
#include "x3d/graph/EventsEngine.h"

namespace tarn {

namespace {

/// Works out the state at a new time, without sending anything.
class TTimeStep {
public:
    TTimeStep(const TTimeMembers& members, const TTimeState& state, double cycleInterval, double now)
        : State(state), FCycleInterval(cycleInterval), FNow(now), FStart(members.StartTime.Value()),
          FStop(members.StopTime.Value()), FPause(members.PauseTime.Value()), FResume(members.ResumeTime.Value()),
          FLoop(members.Loop.Value())
    {}

    /// Returns whether the node ran.
    bool Advance(double increase)
    {
        if (!State.IsActive)
            return TryStart();
        if (State.IsPaused)
            return TryResume();

        if (StopIsDue()) {
            State.IsActive = false;
            ElapseUntil(FStop, increase);
        } else if (FNow >= FPause && FPause > FResume) {
            State.IsPaused = true;
            ElapseUntil(FPause, increase);
        } else {
            Run(increase);
        }
        return true;
    }

    TTimeState State;
    /// The start of a cycle that began in this step.
    std::optional<double> CycleTime;
    bool Started = false;

private:
    bool StopIsDue() const { return FNow >= FStop && FStop > FStart; }

    bool TryStart()
    {
        const bool ranAlready = State.NonLoopedStopped == FStart;
        const bool hasTimeLeft = FLoop || (FNow - FStart <= FCycleInterval && !ranAlready);
        if (!(FNow >= FStart && !StopIsDue() && hasTimeLeft))
            return false;

        State = {.IsActive = true, .StartTimeUsed = FStart, .NonLoopedStopped = State.NonLoopedStopped};
        CycleTime = FStart;
        Started = true;
        Run(FNow - FStart);
        return true;
    }

    bool TryResume()
    {
        if (!(FNow >= FResume && FResume > FPause))
            return false;

        Run(FNow - FResume);
        State.IsPaused = false;
        return true;
    }

    void Run(double increase)
    {
        if (Elapse(increase) && !FLoop) {
            State.IsActive = false;
            State.NonLoopedStopped = State.StartTimeUsed;
        }
    }

    /// Counts the part of the step that lies before `moment`.
    void ElapseUntil(double moment, double increase)
    {
        if (increase != 0)
            Elapse(increase - (FNow - moment));
    }

    /// Returns whether the cycle has ended.
    bool Elapse(double increase)
    {
        increase = std::max(0.0, increase);
        State.ElapsedTime += increase;
        State.ElapsedTimeInCycle += increase;
        if (State.ElapsedTimeInCycle <= FCycleInterval)
            return false;

        if (FCycleInterval <= 0) {
            State.ElapsedTimeInCycle = 0;
        } else if (FLoop) {
            State.ElapsedTimeInCycle = FloatModulo(State.ElapsedTimeInCycle, FCycleInterval);
            CycleTime = FNow - State.ElapsedTimeInCycle;
        }
        return true;
    }

    double FCycleInterval, FNow, FStart, FStop, FPause, FResume;
    bool FLoop;
};

template <class TEvent, class T>
void SendInScene(TEvent& event, T value, TPartialSend* partialSend)
{
    if (TX3DEventsEngine* scene = event.Scene())
        event.Send(value, scene->NextEventTime(), partialSend);
}

} // namespace

template <class TEvent, class T>
void TTimeDependentFunctionality::Change(T& current, T value, TEvent& event, bool always)
{
    if (std::exchange(current, value) != value || always)
        SendInScene(event, value, PartialSend);
}

bool TTimeDependentFunctionality::SetTime(double newTime, double timeIncrease, bool resetTime)
{
    // A receiver of one event may take the node out of the graph before the next is sent.
    const TNodeRef node = &Node();
    BeforeSetTime();
    const TTimeMembers members = TimeMembers();
    if (members.Enabled && !members.Enabled->Value()) {
        Change(FState.IsActive, false, members.IsActive);
        return false;
    }

    const TTimeState atRest = {.StartTimeUsed = FState.StartTimeUsed, .NonLoopedStopped = FState.NonLoopedStopped};
    TTimeStep step(members, resetTime ? atRest : FState, CycleInterval(), newTime);
    const bool ran = step.Advance(timeIncrease);
    Publish(members, step.State, step.CycleTime, step.Started);
    return ran;
}

void TTimeDependentFunctionality::EndRunOverBy(double time)
{
    const TTimeMembers members = TimeMembers();
    const double start = members.StartTime.Value();
    if (!FState.IsActive && !members.Loop.Value() && start <= time && time - start > CycleInterval())
        FState.NonLoopedStopped = start;
}

void TTimeDependentFunctionality::ReopenRunAfter(double time)
{
    if (FState.NonLoopedStopped && time - *FState.NonLoopedStopped <= CycleInterval())
        FState.NonLoopedStopped.reset();
}

void TTimeDependentFunctionality::StartTimeReceived()
{
    FState.NonLoopedStopped.reset();
}

void TTimeDependentFunctionality::Publish(const TTimeMembers& members, const TTimeState& state,
                                          std::optional<double> cycleTime, bool started)
{
    FState.ElapsedTimeInCycle = state.ElapsedTimeInCycle;
    FState.StartTimeUsed = state.StartTimeUsed;
    FState.NonLoopedStopped = state.NonLoopedStopped;

    // In this order receivers get the elapsed time while the node is, to their knowledge, running.
    if (state.IsActive)
        Change(FState.IsActive, true, members.IsActive);
    if (!state.IsPaused)
        Change(FState.IsPaused, false, members.IsPaused);
    // A run that begins exactly at its start time still tells its first moment, so that what follows the
    // node (a TimeSensor's fraction, the interpolators behind it) shows the start and not the state before it.
    Change(FState.ElapsedTime, state.ElapsedTime, members.ElapsedTime, started);
    if (state.IsPaused)
        Change(FState.IsPaused, true, members.IsPaused);

    if (!state.IsActive)
        Change(FState.IsActive, false, members.IsActive);
    else if (cycleTime && members.CycleTime)
        SendInScene(*members.CycleTime, *cycleTime, PartialSend);
}

bool TTimeDependentFunctionality::IgnoresTimeInput(const TX3DField& field, const TX3DField& value)
{
    if (!GuardsRun())
        return false;

    const TTimeMembers members = TimeMembers();
    if (&field == &members.StopTime)
        return value.As<TSFDouble>()->Value() <= members.StartTime.Value();
    return &field == &members.StartTime;
}

} // namespace tarn
