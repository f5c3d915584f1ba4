/*
 * Checks that levers on the screen turn finger drags into readings of a 3D mouse, and that these
 * reach the navigation of the viewport. A drag gives a lever its offset, and a tick passes the
 * readings on through SensorTranslation and SensorRotation. The touch interface decides which
 * levers exist and in which mode; it is set directly or, in automatic mode, follows the type of
 * the navigation.
 */
#include "viewport/navigation/TouchNavigation.h"

#include "support/MathMatchers.h"
#include "viewport/navigation/ExamineNavigation.h"
#include "viewport/navigation/NavigationFixture.h"
#include "viewport/navigation/WalkNavigation.h"

#include <numbers>

namespace tarn {
namespace {

using enum TTarnTouchCtlMode;

/// Remembers the 3D-mouse input of the last update.
class TSensorRecorder : public TTarnNavigation {
public:
    // Zeros are stored like other readings, which lets a test see that a released lever has
    // stopped pushing.
    bool SensorTranslation(double x, double y, double z, double length, float) override
    {
        Translation = TVector3(float(x), float(y), float(z));
        Length = length;
        return true;
    }
    bool SensorRotation(double x, double y, double z, double angle, float) override
    {
        Rotation = TVector3(float(x), float(y), float(z));
        Angle = angle;
        return true;
    }

    TVector3 Translation;
    // -1 marks that no reading has come yet.
    double Length = -1;
    TVector3 Rotation;
    double Angle = -1;
};

class TouchNavigation : public TNavigationFixture {
protected:
    TouchNavigation()
    {
        Touch.SetFullSize(true);
        Touch.SetViewport(&Viewport);
    }

    /// The lever of that side.
    TTarnTouchControl* Lever(TTarnTouchPosition position)
    {
        // The result is null when the current interface has no lever on that side.
        for (TTarnUserInterface* control : Touch.Controls())
            if (auto* lever = dynamic_cast<TTarnTouchControl*>(control); lever && lever->Position() == position)
                return lever;
        return nullptr;
    }

    // Leaves the finger down, so the lever keeps its offset in later ticks until the caller
    // releases that finger.
    static void Drag(TTarnTouchControl& lever, TFingerIndex finger, const TVector2& offset)
    {
        const TVector2 start(10, 10);
        lever.Press(InputMouseButton(start, TTarnMouseButton::buttonLeft, finger));
        lever.Motion(InputMotion(start, start + offset, TTarnMouseButton::buttonLeft, finger));
    }

    TTarnTouchNavigation& Touch = Container.Add<TTarnTouchNavigation>();
};

TEST_F(TouchNavigation, BothLeversFeedTheNavigationInOneFrame)
{
    TSensorRecorder& recorder = Use<TSensorRecorder>();
    Touch.SetTouchInterface(TTouchInterface::tiWalkRotate);
    TTarnTouchControl& left = *Lever(TTarnTouchPosition::tpLeft);
    TTarnTouchControl& right = *Lever(TTarnTouchPosition::tpRight);
    EXPECT_EQ(left.TouchMode(), ctcmWalking);
    EXPECT_EQ(right.TouchMode(), ctcmHeadRotation);

    const float dist = left.MaxOffsetDist();
    ASSERT_GT(dist, 0);
    // Half the reach forward gives 0.5 * 200 = 100 towards -Z, and half to the right gives 0.5 *
    // 10 = 5 about Y, with a negative sign. Different finger indexes keep the two drags apart.
    Drag(left, 0, {0, dist / 2});
    Drag(right, 1, {dist / 2, 0});
    Container.Tick(Step);

    EXPECT_THAT(recorder.Translation, IsNear(TVector3(0, 0, -100), 1e-3));
    EXPECT_EQ(recorder.Length, 20);
    EXPECT_THAT(recorder.Rotation, IsNear(TVector3(0, -5, 0), 1e-4));
    EXPECT_NEAR(recorder.Angle, std::numbers::pi / 180, 1e-9);

    left.Release(InputMouseButton({}, TTarnMouseButton::buttonLeft, 0));
    right.Release(InputMouseButton({}, TTarnMouseButton::buttonLeft, 1));
    Container.Tick(Step);
    // The tick after the release delivers zeros; without a call the recorder would still hold
    // -100.
    EXPECT_EQ(recorder.Translation, TVector3());
    EXPECT_EQ(recorder.Rotation, TVector3());
}

// A drag in one mode and the reading expected from it. Length is 0 for a mode that only rotates.
struct TLeverReading {
    TTarnTouchCtlMode Mode;
    /// Of the drag, in units of MaxOffsetDist.
    TVector2 Offset;
    TVector3 Translation;
    double Length;
    TVector3 Rotation;
};

class TouchLevers : public TouchNavigation, public testing::WithParamInterface<TLeverReading> {};

TEST_P(TouchLevers, ReadTheirDragAsA3DMouse)
{
    TTarnTouchControl& lever = Touch.Create<TTarnTouchControl>();
    lever.SetTouchMode(GetParam().Mode);
    Touch.InsertFront(lever);
    // Scaling by MaxOffsetDist keeps the table independent of the lever's size on the screen.
    Drag(lever, 0, GetParam().Offset * lever.MaxOffsetDist());

    TTouchSensorValues values;
    lever.GetSensorValues(values);
    // A full offset reads 200 as translation and 10 as rotation. Walking is slower sideways: 0.3
    // gives 40, where forward it would give 60. Panning negates both axes, and the up-down lever
    // ignores its sideways part.
    EXPECT_THAT(values.Translation, IsNear(GetParam().Translation, 1e-3));
    EXPECT_EQ(values.Length, GetParam().Length);
    EXPECT_THAT(values.Rotation, IsNear(GetParam().Rotation, 1e-4));
}

// A drag beyond the ring reads on, though the knob stops there.
INSTANTIATE_TEST_SUITE_P(, TouchLevers,
                         testing::Values(TLeverReading{ctcmWalking, {0.3f, 2}, {40, 0, -400}, 20, {}},
                                         TLeverReading{ctcmWalkWithSideRot, {0.5f, -1}, {0, 0, 200}, 20, {0, -5, 0}},
                                         TLeverReading{ctcmHeadRotation, {1, 1}, {}, 0, {10, -10, 0}},
                                         TLeverReading{ctcmFlyUpdown, {1, 0.5f}, {0, 100, 0}, 20, {}},
                                         TLeverReading{ctcmPanXY, {1, -0.5f}, {-200, 100, 0}, 5, {}}));

TEST_F(TouchNavigation, AutomaticLeversFollowTheNavigationType)
{
    Use<TTarnExamineNavigation>();
    Touch.SetAutoTouchInterface(true);
    // Turning the automatic mode on sets the interface at once, before any tick.
    EXPECT_EQ(Touch.TouchInterface(), TTouchInterface::tiPan);
    EXPECT_EQ(Lever(TTarnTouchPosition::tpLeft), nullptr);

    Use<TTarnWalkNavigation>().SetGravity(false);
    // After a change of navigation, a tick gives the touch control the chance to notice the new
    // type.
    Container.Tick(Step);
    EXPECT_EQ(Touch.TouchInterface(), TTouchInterface::tiFlyWalk);
    ASSERT_NE(Lever(TTarnTouchPosition::tpLeft), nullptr);
    EXPECT_EQ(Lever(TTarnTouchPosition::tpLeft)->TouchMode(), ctcmFlyUpdown);
    EXPECT_EQ(Lever(TTarnTouchPosition::tpRight)->TouchMode(), ctcmWalking);
    EXPECT_TRUE(Lever(TTarnTouchPosition::tpRight)->IsTransient());

    Touch.SetAutoTouchInterface(false);
    Use<TTarnExamineNavigation>();
    // The examine navigation would call for tiPan, but with the automatic mode off the last
    // interface stays.
    Container.Tick(Step);
    EXPECT_EQ(Touch.TouchInterface(), TTouchInterface::tiFlyWalk);
}

} // namespace
} // namespace tarn
