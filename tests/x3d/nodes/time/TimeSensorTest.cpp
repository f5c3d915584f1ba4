/*
 * Drives a time sensor with a clock set by hand and compares the events it sends as text. At moves
 * the clock of the scene, steps the sensor and takes what the log gathered since the last take. A
 * run lives on between steps, so the calls to At within a test depend on their order.
 */
#include "support/Errors.h"
#include "x3d/nodes/time/TimeSensorNode.h"
#include "x3d/support/EventLog.h"
#include "x3d/support/RecordingScene.h"

namespace tarn {
namespace {

struct TimeSensor : testing::Test {
    TimeSensor()
    {
        Sensor->SetCycleInterval(2);
        Sensor->SetStartTime(10);
    }

    /// What the sensor sends when the scene's time moves on.
    std::string At(double time)
    {
        // The exchange puts the new time in the scene before SetTime runs and yields the old one:
        // from 10 to 10.5 the step is 0.5.
        Sensor->SetTime(time, time - std::exchange(Scene.Now.Seconds, time), false);
        return Log.Take();
    }

    TRecordingScene Scene;
    TNodePtr<TTimeSensorNode> Sensor = Scene.Make<TTimeSensorNode>();
    // Declared last, so that it is built after the sensor it listens to and destroyed before it.
    TEventLog Log{Sensor};
};

TEST_F(TimeSensor, RunsOnceForEachStartTime)
{
    EXPECT_EQ(At(9), "");
    EXPECT_EQ(At(10), "isActive TRUE, fraction_changed 0, time 10, elapsedTime 0, cycleTime 10");
    EXPECT_EQ(At(10.5), "fraction_changed 0.25, time 10.5, elapsedTime 0.5");
    EXPECT_EQ(At(10.5), "");
    EXPECT_EQ(At(12), "fraction_changed 1, time 12, elapsedTime 2");
    EXPECT_EQ(At(12.5), "fraction_changed 1, time 12.5, elapsedTime 2.5, isActive FALSE");

    Sensor->SetCycleInterval(8);
    // 10 + 8 is still ahead, but start time 10 has had its run.
    EXPECT_EQ(At(13), "");
    Sensor->SetStartTime(12);
    Sensor->SetFractionIncreasing(false);
    EXPECT_EQ(At(14), "isActive TRUE, fraction_changed 0.75, time 14, elapsedTime 2, cycleTime 12");
}

TEST_F(TimeSensor, OnlyALoopJoinsARunThatBeganLongAgo)
{
    EXPECT_EQ(At(100), "");
    Sensor->SetLoop(true);
    // 91 / 2 is 45.5 cycles: half way through the one that began at 10 + 45 * 2 = 100.
    EXPECT_EQ(At(101), "isActive TRUE, fraction_changed 0.5, time 101, elapsedTime 91, cycleTime 100");
    EXPECT_EQ(At(104), "fraction_changed 1, time 104, elapsedTime 94, cycleTime 104");

    Sensor->Stop();
    EXPECT_EQ(At(105), "isActive FALSE");
    Sensor->SetStartTime(106);
    EXPECT_EQ(At(106), "isActive TRUE, fraction_changed 0, time 106, elapsedTime 0, cycleTime 106");
}

TEST_F(TimeSensor, PausesResumesAndStopsWithinAStep)
{
    Sensor->SetCycleInterval(8);
    At(10);
    Sensor->SetPauseTime(11);
    EXPECT_EQ(At(12), "fraction_changed 0.125, time 12, elapsedTime 1, isPaused TRUE");
    EXPECT_EQ(At(13), "");
    Sensor->SetResumeTime(19);
    EXPECT_EQ(At(20), "isPaused FALSE, fraction_changed 0.25, time 20, elapsedTime 2");
    Sensor->SetStopTime(22);
    // The pause from 11 to 19 does not count, and the stop at 22 cuts the step: 1 + (22 - 19) = 4,
    // and 4 / 8 = 0.5.
    EXPECT_EQ(At(25), "fraction_changed 0.5, time 25, elapsedTime 4, isActive FALSE");
}

TEST_F(TimeSensor, GuardsARunAgainstInputsButNotAgainstStart)
{
    At(11);
    Sensor->SetStartTime(3);
    Sensor->SetStopTime(10);
    Sensor->SetCycleInterval(5);
    // The stop time 22 was taken during a run above; 10 is not later than the start, so the old 0
    // stays.
    EXPECT_EQ(std::tuple(Sensor->StartTime(), Sensor->StopTime(), Sensor->CycleInterval()), std::tuple(10, 0, 2));

    Sensor->Start(true, true, 0.5);
    EXPECT_EQ(Sensor->StartTime(), 10.5);
    EXPECT_ERROR(MakeNode<TTimeSensorNode>()->Start(true, true), ECheckFailed, "part of scene");
}

TEST_F(TimeSensor, ResettingTheTimeEndsARun)
{
    At(11);
    EXPECT_FALSE(Sensor->SetTime(0, 0, true));
    EXPECT_FALSE(Sensor->IsActive());
    EXPECT_EQ(Sensor->ElapsedTime(), 0);
}

TEST_F(TimeSensor, FakeTimeSendsOneMomentAndLeavesTheClock)
{
    Sensor->FakeTime(5, true, true);
    EXPECT_EQ(Log.Take(), "isActive TRUE, fraction_changed 0.5, elapsedTime 5, time 5");
    Sensor->FakeTime(5, false, false);
    // Past the end of a run that does not loop the fraction is 1, counted down 0.
    EXPECT_EQ(Log.Take(), "isActive TRUE, fraction_changed 0, elapsedTime 5, time 5");
    EXPECT_FALSE(Sensor->IsActive());
}

} // namespace
} // namespace tarn
