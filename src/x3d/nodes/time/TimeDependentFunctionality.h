#pragma once

#include "x3d/graph/Node.h"

namespace tarn {

/// The members of a node that its clock reads and sends.
struct TTimeMembers {
    const TSFBool& Loop;
    const TSFTime& StartTime;
    const TSFTime& StopTime;
    const TSFTime& PauseTime;
    const TSFTime& ResumeTime;
    TSFTimeEvent& ElapsedTime;
    TSFBoolEvent& IsActive;
    TSFBoolEvent& IsPaused;
    /// Null in a node that lacks them.
    const TSFBool* Enabled = nullptr;
    TSFTimeEvent* CycleTime = nullptr;
};

struct TTimeState {
    bool IsActive = false;
    bool IsPaused = false;
    double ElapsedTime = 0;
    double ElapsedTimeInCycle = 0;
    /// The "startTime" of the latest run.
    double StartTimeUsed = 0;
    /// That of the latest run which ended with its cycle, and so must not start again.
    std::optional<double> NonLoopedStopped;
};

/// The clock of a node that starts, pauses and stops at the times in its fields. Times are in seconds.
class TTimeDependentFunctionality {
public:
    virtual TX3DNode& Node() = 0;

    /// Moves the clock, and sends what changed. `timeIncrease` is the scene's last step, or 0 when this is not a step;
    /// `resetTime` forgets the present run first. Returns whether the node ran in this call.
    bool SetTime(double newTime, double timeIncrease, bool resetTime);
    /// Takes a run that would have ended with its cycle by `time`, before the node ever saw it, as ended, so that
    /// going back to an earlier time does not start it.
    void EndRunOverBy(double time);
    /// Before the time goes back to `time`: a run that ended with its cycle after it has not ended there yet.
    void ReopenRunAfter(double time);
    /// A "startTime" that arrives asks for a run, also when it is the same as that of a run that ended.
    void StartTimeReceived();

    bool IsActive() const { return FState.IsActive; }
    bool IsPaused() const { return FState.IsPaused; }
    /// Since the last start, without the pauses.
    double ElapsedTime() const { return FState.ElapsedTime; }
    double ElapsedTimeInCycle() const { return FState.ElapsedTimeInCycle; }
    double CycleInterval() const { return OnCycleInterval(); }

    /// Goes with every event that is sent. The scene sets it while it blends animations.
    TPartialSend* PartialSend = nullptr;

protected:
    ~TTimeDependentFunctionality() = default;

    virtual TTimeMembers TimeMembers() = 0;
    /// Before the clock moves, whether it runs or not.
    virtual void BeforeSetTime() {}
    /// The length of one cycle.
    virtual double OnCycleInterval() const { return 0; }

    /// Whether inputs that would disturb the present run are to be dropped.
    bool GuardsRun() const { return IsActive() && !FNeverIgnore; }
    bool IgnoresTimeInput(const TX3DField& field, const TX3DField& value);

    bool FNeverIgnore = false;

private:
    void Publish(const TTimeMembers& members, const TTimeState& state, std::optional<double> cycleTime, bool started);

    template <class TEvent, class T>
    void Change(T& current, T value, TEvent& event, bool always = false);

    TTimeState FState;
};

/// Gives the clock to a class that has the members of `TTimeMembers` under their standard names.
template <class TFields>
class TTimeDependentNode : public TFields, public TTimeDependentFunctionality {
public:
    TTimeDependentFunctionality* TimeFunctionality() override { return this; }
    TX3DNode& Node() override { return *this; }

protected:
    TTimeMembers TimeMembers() override
    {
        return {this->FdLoop,       this->FdStartTime,      this->FdStopTime,    this->FdPauseTime,
                this->FdResumeTime, this->EventElapsedTime, this->EventIsActive, this->EventIsPaused};
    }

    bool IgnoresInput(TX3DField& field, const TX3DField& value, const TX3DTime& time) override
    {
        return IgnoresTimeInput(field, value) || TFields::IgnoresInput(field, value, time);
    }

    void FieldReceived(TX3DField& field, const TX3DField& value, const TX3DTime& time) override
    {
        TFields::FieldReceived(field, value, time);
        if (&field == &this->FdStartTime)
            StartTimeReceived();
    }
};

} // namespace tarn
