/*
 * Drives a live scene through small models written as text and checks where the shapes stand at
 * chosen times. The fixture loads four-second slides whose own runs are long over, so that a shape
 * moves once an animation is asked for. A request is carried out in the next step of the clock,
 * which is why the tests play first and then advance. The later tests load their own models to
 * check the clock at a load, after a rewind and under sound nodes.
 */
#include "base/time/FramesPerSecond.h"
#include "scene/core/SceneFixture.h"
#include "scene/time/PlayAnimationParameters.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

namespace tarn {
namespace {

/// An animation of four seconds that moves the Transform from the origin to `end`.
std::string Slide(const std::string& name, const std::string& end, const std::string& target = "T")
{
    // The doubled braces come out as single ones, and {0} names the sensor, its path and both
    // routes. With startTime -100 and a cycle of 4 the sensor's own run ends at -96, so at time
    // 1000 it moves nothing unless it is played.
    return FormatDot("DEF {0} TimeSensor {{ cycleInterval 4 startTime -100 }}"
                     "DEF {0}Path PositionInterpolator {{ key [ 0 1 ] keyValue [ 0 0 0, {1} ] }}"
                     "ROUTE {0}.fraction_changed TO {0}Path.set_fraction "
                     "ROUTE {0}Path.value_changed TO {2}.translation ",
                     name, end, target);
}

struct SceneTimeTest : TLiveSceneTest {
    // U has no shape, so "other" can move it without changing Center(). The clock is put at 1000
    // before the animation state is reset, so each test starts there with T at the origin.
    SceneTimeTest()
    {
        Load("DEF T Transform { children" + UnitBox + "} DEF U Transform {}" + Slide("right", "4 0 0") +
             Slide("up", "0 4 0") + Slide("other", "0 0 4", "U"));
        Scene.SetTime(1000);
        Scene.ResetAnimationState();
    }

    /// Takes the step in which the request is carried out.
    void Play(const TPlayAnimationParameters& parameters)
    {
        // A failed ASSERT leaves only Play, not the test that called it. The step is small enough
        // not to show in the positions, yet large enough to change a double near 1000.
        ASSERT_TRUE(Scene.PlayAnimation(parameters));
        Scene.IncreaseTime(1e-9);
    }
};

TEST_F(SceneTimeTest, ALoopMovesTheShapesAlsoAfterTheTimeIsSetBack)
{
    const uint64_t hash = Scene.InternalShapesHash();
    Play({.Name = "right", .Loop = true});
    // Five seconds into a loop of four is one second into the second round: a quarter of the way
    // to x 4, so x is 1.
    Scene.IncreaseTime(5);
    EXPECT_THAT(Center(), IsNear(Vector3(1, 0, 0)));
    EXPECT_EQ(Scene.InternalShapesHash(), hash);

    // SetTime to an earlier time leaves the clock where it was, past 1005; ResetTime below does
    // take it back.
    Scene.SetTime(10);
    EXPECT_GT(Scene.Time(), 1000);

    Scene.ResetTime(10);
    // Played backward, the slide begins at x 4 and stands at 3 after one second.
    Play({.Name = "right", .Forward = false});
    Scene.IncreaseTime(1);
    EXPECT_THAT(Center(), IsNear(Vector3(3, 0, 0)));
}

TEST_F(TLiveSceneTest, AClockFromZeroAtLoadShowsWhatTheClockOfTheDateShows)
{
    // Two animations of four seconds: one from the start of the clock, long over on any day, and one that a
    // ProximitySensor around the camera starts at the load.
    const std::string model = "DEF T Transform { children" + UnitBox +
                              "} DEF U Transform {} "
                              "DEF S TimeSensor { cycleInterval 4 } DEF R TimeSensor { cycleInterval 4 } "
                              "DEF P PositionInterpolator { key [ 0 1 ] keyValue [ 0 0 0, 4 0 0 ] } "
                              "DEF Q PositionInterpolator { key [ 0 1 ] keyValue [ 0 0 0, 4 0 0 ] } "
                              "DEF N ProximitySensor { size 100 100 100 } "
                              "ROUTE S.fraction_changed TO P.set_fraction ROUTE P.value_changed TO T.translation "
                              "ROUTE N.enterTime TO R.startTime "
                              "ROUTE R.fraction_changed TO Q.set_fraction ROUTE Q.value_changed TO U.translation";
    for (const bool fromZero : {false, true}) {
        Scene.TimeFromZeroAtLoad = fromZero;
        Scene.Load(ModelFromText(ClassicFile(model)));
        const double load = Scene.Time();
        EXPECT_EQ(load == 0, fromZero);
        EXPECT_EQ(Scene.TimeAtLoad(), load);
        // S keeps its default startTime of 0 and must stay still even when the clock itself starts
        // at 0 and has reached 1. R is started by the event of the sensor at the load, so after a
        // second it is a quarter through, with U at x 1.
        Scene.SetTime(load + 1);
        EXPECT_EQ(Transform("T").Translation(), Vector3(0, 0, 0)) << fromZero;
        EXPECT_THAT(Transform("U").Translation(), IsNear(Vector3(1, 0, 0))) << fromZero;
    }
}

TEST_F(TLiveSceneTest, WhatALoadBindsIsBoundAtTheTimeOfThatLoad)
{
    // The bindTime of each node that the load binds starts a TimeSensor; the viewpoint's moves T a metre a second.
    const auto model = [](bool originAtLoad) {
        return FormatDot("DEF V Viewpoint {{}} DEF B Background {{}} DEF F Fog {{}} "
                         "DEF N NavigationInfo {{ timeOriginAtLoad {} }} "
                         "DEF TV TimeSensor {{ cycleInterval 4 }} DEF TB TimeSensor {{}} DEF TF TimeSensor {{}} "
                         "DEF TN TimeSensor {{}} DEF T Transform {{ children {} }} "
                         "DEF P PositionInterpolator {{ key [ 0 1 ] keyValue [ 0 0 0, 4 0 0 ] }} "
                         "ROUTE V.bindTime TO TV.startTime ROUTE B.bindTime TO TB.startTime "
                         "ROUTE F.bindTime TO TF.startTime ROUTE N.bindTime TO TN.startTime "
                         "ROUTE TV.fraction_changed TO P.set_fraction ROUTE P.value_changed TO T.translation",
                         originAtLoad ? "TRUE" : "FALSE", UnitBox);
    };
    for (const bool originAtLoad : {false, true}) {
        for (const bool fromZero : {false, true}) {
            SCOPED_TRACE(FormatDot("timeOriginAtLoad {}, from zero {}", originAtLoad, fromZero));
            // The model open before had a clock far from both the date and 0.
            Load("Viewpoint {} NavigationInfo {}");
            // A bindTime taken from the clock of the old model would give the sensors a start of
            // 1000, which the comparison with the new load time would show.
            Scene.ResetTime(1000);

            Scene.TimeFromZeroAtLoad = fromZero;
            Scene.Load(ModelFromText(ClassicFile(model(originAtLoad))));
            const double load = Scene.TimeAtLoad();
            // Either the field of the NavigationInfo or the setting of the scene is enough to
            // start the clock at 0.
            EXPECT_EQ(load == 0, originAtLoad || fromZero);
            EXPECT_EQ(Scene.Time(), load);
            for (const char* sensor : {"TV", "TB", "TF", "TN"})
                EXPECT_EQ(Scene.Node<TTimeSensorNode>(sensor).StartTime(), load) << sensor;
            Scene.SetTime(load + 1);
            EXPECT_THAT(Transform("T").Translation(), IsNear(Vector3(1, 0, 0)));
        }
    }
}

TEST_F(TLiveSceneTest, TheClockAtLoadFollowsTheNavigationInfoThatBindingBindsThroughARoute)
{
    // The first NavigationInfo is bound as the first of its kind. The viewpoint's isBound then
    // goes through the route and puts Zero on top, so the origin of the clock can be settled only
    // after the events of binding have run.
    Scene.Load(ModelFromText(ClassicFile("NavigationInfo {} DEF V Viewpoint {} "
                                         "DEF Zero NavigationInfo { timeOriginAtLoad TRUE } "
                                         "ROUTE V.isBound TO Zero.set_bind")));
    EXPECT_EQ(Scene.NavigationInfoStack().Top(), &Scene.Node<TNavigationInfoNode>("Zero"));
    EXPECT_EQ(Scene.TimeAtLoad(), 0);
    EXPECT_EQ(Scene.Time(), 0);
}

TEST_F(SceneTimeTest, UpdateStepsOnceInAFrameAtThePlayingSpeed)
{
    TFramesPerSecond frames;
    // Half a second at speed 2 adds 1, speeds 0 and -1 add nothing, and speed 4 adds 2, which
    // makes 1003. The clock carries over from row to row, so their order matters. The second
    // Update of a frame must add nothing.
    for (const auto& [speed, expected] : {std::pair(2.0f, 1001), {0.0f, 1001}, {-1.0f, 1001}, {4.0f, 1003}}) {
        frames.InternalUpdateBegin();
        Scene.TimePlayingSpeed = speed;
        Scene.Update(0.5f);
        Scene.Update(0.5f);
        EXPECT_EQ(Scene.Time(), expected);
    }
}

TEST_F(SceneTimeTest, SkippedStepsAreCaughtUp)
{
    Play({.Name = "right", .Loop = true});
    Scene.AnimateOnlyWhenVisible = true;
    // The clock goes on while the scene is not visible, but the shapes are not moved.
    Scene.IncreaseTime(1);
    EXPECT_THAT(Center(), IsNear(Vector3(0, 0, 0)));

    Scene.IsVisibleNow = true;
    // Two seconds have passed since the start, one of them unseen, so x is 2 and not 1.
    Scene.IncreaseTime(1);
    EXPECT_THAT(Center(), IsNear(Vector3(2, 0, 0)));

    Scene.AnimateOnlyWhenVisible = false;
    // With two steps skipped after each one handled, nine steps give 9 / 3 = 3 events.
    Scene.SetAnimateSkipTicks(2);
    TLastValue elapsed(Scene.AnimationTimeSensor("right")->EventElapsedTime);
    for (int step = 0; step < 9; ++step)
        Scene.IncreaseTime(1);
    EXPECT_EQ(elapsed.Received, 3);
}

TEST_F(SceneTimeTest, PlayingRestartsAndResetsWhatTheLastAnimationMoved)
{
    Play({.Name = "right"});
    Scene.IncreaseTime(3);
    // Playing the same animation again starts it from its beginning: x is 1 after a second, not
    // the 4 that running on would give.
    Play({.Name = "right"});
    Scene.IncreaseTime(1);
    EXPECT_THAT(Center(), IsNear(Vector3(1, 0, 0)));

    // T goes back to exactly 0 because "right" had moved it, while U starts two seconds into its
    // slide, at z 2.
    Play({.Name = "other", .InitialTime = 2});
    EXPECT_EQ(Center(), Vector3(0, 0, 0));
    EXPECT_THAT(Transform("U").Translation(), IsNear(Vector3(0, 0, 2)));

    // Time 7 wraps to 3 in the loop of four seconds; without a loop the slide would have stopped
    // at y 4.
    EXPECT_TRUE(Scene.ForceAnimationPose("up", 7, true));
    EXPECT_THAT(Center(), IsNear(Vector3(0, 3, 0)));

    EXPECT_FALSE(Scene.PlayAnimation("fly", true));
    ExpectWarning("Animation \"fly\" not found");
}

TEST_F(SceneTimeTest, ATransitionBlendsTwoRunningAnimations)
{
    Play({.Name = "right"});
    Scene.IncreaseTime(1);
    Play({.Name = "up", .TransitionDuration = 2});

    // A quarter of the transition has passed. "right" has run on to 1.5 and weighs 0.75, "up" is
    // at 0.5 and weighs 0.25, which gives (1.125, 0.125, 0).
    Scene.IncreaseTime(0.5);
    EXPECT_THAT(Center(), IsNear(Vector3(1.5f * 0.75f, 0.5f * 0.25f, 0)));
    // After 2.5 seconds the transition of 2 is over, and "up" alone decides the position.
    Scene.IncreaseTime(2);
    EXPECT_THAT(Center(), IsNear(Vector3(0, 2.5f, 0)));
}

TEST_F(SceneTimeTest, TheStopNotificationComesOnceAndMayPlayOn)
{
    int stops = 0;
    // The callback starts the next animation from within the step that ends the last one. "up"
    // loops and so never ends by itself, which keeps the count at 1 over the two steps that
    // follow.
    const auto playNext = [&](TTarnSceneCore& scene, TTimeSensorNode&) {
        ++stops;
        scene.PlayAnimation("up", true);
    };
    Play({.Name = "right", .StopNotification = playNext});
    for (int step = 0; step < 3; ++step)
        Scene.IncreaseTime(5);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(Scene.CurrentAnimation(), Scene.AnimationTimeSensor("up"));

    // Stopping is a request too: the sensor stays active until the next step.
    Scene.StopAnimation();
    EXPECT_TRUE(Scene.AnimationTimeSensor("up")->IsActive());
    Scene.IncreaseTime(1);
    EXPECT_FALSE(Scene.AnimationTimeSensor("up")->IsActive());
}

TEST_F(SceneTimeTest, AStopNotificationMayLoadAnotherModel)
{
    // The load replaces the model, with the sensor that has just stopped, in the middle of a step.
    // The step has to end without using the nodes that were there before.
    Play({.Name = "right", .StopNotification = [&](TTarnSceneCore&, TTimeSensorNode&) { Load(UnitBox); }});
    Scene.IncreaseTime(5);
    EXPECT_TRUE(Scene.AnimationsList().empty());
    EXPECT_EQ(Center(), Vector3(0, 0, 0));
}

using SceneTimeStartTest = TLiveSceneTest;

TEST_F(SceneTimeStartTest, AnAnimationShowsItsFirstKeyAtTheMomentItStarts)
{
    // What a screenshot at the start time shows: the routes have carried the first key already.
    Load("DEF T Transform { children" + UnitBox +
         "} DEF Clock TimeSensor { cycleInterval 4 loop TRUE startTime 2 }"
         "DEF Path PositionInterpolator { key [ 0 1 ] keyValue [ 2 0 0, 6 0 0 ] }"
         "ROUTE Clock.fraction_changed TO Path.set_fraction ROUTE Path.value_changed TO T.translation");
    // The first key lies at x 2 and not at the origin, so a route that has not yet run would show
    // as x 0.
    Scene.ResetTime(2);
    EXPECT_THAT(Center(), IsNear(Vector3(2, 0, 0)));
}

TEST_F(SceneTimeStartTest, RewoundTheWorldShowsItsStateAtThatTimeAndGoesOnFromThere)
{
    // T slides from x 0 to 4 in one run of four seconds; a script puts the Switch on choice 1 in the first whole
    // second of each two of the looping clock, on choice 0 in the second.
    Load("DEF T Transform { children" + UnitBox +
         "} DEF Run TimeSensor { cycleInterval 4 } DEF Lamp Switch { whichChoice -1 }"
         "DEF Path PositionInterpolator { key [ 0 1 ] keyValue [ 0 0 0, 4 0 0 ] }"
         "ROUTE Run.fraction_changed TO Path.set_fraction ROUTE Path.value_changed TO T.translation "
         "DEF Clock TimeSensor { loop TRUE } DEF S Script { inputOnly SFTime tick outputOnly SFInt32 choice "
         "url \"tarnscript:\nfunction tick(value, t) choice := if(value - 2 * Floor(value / 2) < 1, 1, 0)\" }"
         "ROUTE Clock.elapsedTime TO S.tick ROUTE S.choice TO Lamp.set_whichChoice");
    const TSwitchNode& lamp = Scene.Node<TSwitchNode>("Lamp");
    Scene.ResetTime(0);
    // The run ended at 4, so T stays at x 4. The clock shows 7.5, and 7.5 - 2 * 3 = 1.5 is not
    // below 1, so the script chose 0. Both are asserted because the rewind proves nothing from
    // another state.
    Scene.SetTime(7.5);
    ASSERT_THAT(Center(), IsNear(Vector3(4, 0, 0)));
    ASSERT_EQ(lamp.WhichChoice(), 0);

    // Back into the run that has ended since, and into a second of the other choice.
    Scene.RewindTo(2.5);
    // 2.5 - 2 * 1 = 0.5 is below 1, so the choice is 1 again; at 3.5 the remainder is 1.5 and the
    // choice 0.
    EXPECT_THAT(Center(), IsNear(Vector3(2.5, 0, 0)));
    EXPECT_EQ(lamp.WhichChoice(), 1);
    Scene.SetTime(3.5);
    EXPECT_THAT(Center(), IsNear(Vector3(3.5, 0, 0)));
    EXPECT_EQ(lamp.WhichChoice(), 0);
    Scene.SetTime(6);
    EXPECT_THAT(Center(), IsNear(Vector3(4, 0, 0)));

    // Before the run, nothing has moved it yet, and it starts when its time comes.
    Scene.RewindTo(-1);
    // The step from -1 to 1 passes the start at 0, so one second of the run has been played.
    Scene.SetTime(1);
    EXPECT_THAT(Center(), IsNear(Vector3(1, 0, 0)));
}

TEST_F(SceneTimeStartTest, SoundGraphNodesRunTheirClockWhereverTheyStand)
{
    // One oscillator stands below a Gain in a Sound, one directly in the scene, and the filter is
    // a processing node with nothing feeding it.
    Load("Sound { children Gain { children DEF Inner Oscillator { loop TRUE } } } DEF Outer Oscillator { loop TRUE }"
         "DEF Filter BiquadFilter { loop TRUE }");
    Scene.IncreaseTime(1);
    for (const char* name : {"Inner", "Outer", "Filter"})
        EXPECT_TRUE(Scene.Node<TX3DNode>(name).TimeFunctionality()->IsActive()) << name;
    // Though nothing is heard of them.
    EXPECT_THAT(Warnings.Take(), testing::Each(testing::HasSubstr("is read and kept, but not heard")));
}

} // namespace
} // namespace tarn
