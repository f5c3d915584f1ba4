/*
 * Drives the examine and 2D navigations with simulated keys, mouse and fingers and checks where
 * the camera ends up. Input takes two paths: through the container, or straight into the
 * navigation as events of two fingers. A spin is kept in RotationsAnim and goes on with time, so
 * the tests of keys advance the clock by ticks, while drags take effect without one. Pinches are
 * caught in an override of Zoom, so that their factors can be compared.
 */
#include "viewport/navigation/ExamineNavigation.h"

#include "math/Directions.h"
#include "support/MathMatchers.h"
#include "viewport/navigation/Navigation2D.h"
#include "viewport/navigation/NavigationFixture.h"

#include <numbers>

namespace tarn {
namespace {

using enum TKey;

/// Remembers the factors of zooms, and zooms no more.
class TZoomRecorder : public TTarnExamineNavigation {
public:
    // Returns true as a successful zoom does but leaves the camera where it is, so the motions
    // that follow start from an unchanged view.
    bool Zoom(float factor) override
    {
        Zooms.push_back(factor);
        return true;
    }
    std::vector<float> Zooms;
};

class ExamineNavigation : public TNavigationFixture {
protected:
    ExamineNavigation()
    {
        Load(Floor());
        LookFrom({0, 2, 20});
        Perspective();
    }

    /// Drags with the left button from one container position to another.
    void Drag(const TVector2& from, const TVector2& to)
    {
        // Moving before the press sets the pointer's last position, so the drag covers just the
        // way between the two points and not the way from where an earlier drag ended.
        Container.MoveMouse(from);
        Container.PressMouse(from);
        Container.MoveMouse(to);
        Container.ReleaseMouse(to);
    }

    // Initialised before the constructor's body runs, so the navigation is already in use when the
    // scene and the view are set.
    TTarnExamineNavigation& Examine = Use<TTarnExamineNavigation>();
};

TEST_F(ExamineNavigation, ExamineVectorsReproduceTheCamera)
{
    // The view is oblique to the axes, and up is at right angles to the direction (-0.2 + 0.5 -
    // 0.3 = 0), so it is a consistent view that the round trip can give back.
    LookFrom({3, -2, 7}, TVector3(-1, 0.5f, -2).Normalize(), TVector3(0.2f, 1, 0.15f).Normalize());
    const TViewVectors before = Camera().WorldView();
    Examine.SetExamineVectors(Examine.GetExamineVectors());
    const TViewVectors after = Camera().WorldView();
    EXPECT_THAT(after.Translation, IsNear(before.Translation, 1e-4));
    EXPECT_THAT(after.Direction, IsNear(before.Direction, 1e-5));
    EXPECT_THAT(after.Up, IsNear(before.Up, 1e-5));
}

TEST_F(ExamineNavigation, RotationKeysSpinUpToALimitAndTheSpinGoesOn)
{
    Hold(keyArrowRight, 0.5f);
    // 25 ticks of 0.02 seconds add 0.1 each, so holding the key speeds the spin up by 5 radians
    // per second in a second.
    EXPECT_NEAR(Examine.RotationsAnim().Y, 2.5f, 1e-4f);
    Hold(keyArrowRight, 1);
    // Another second of growth would lead to 7.5; the speed is cut at 6.
    EXPECT_FLOAT_EQ(Examine.RotationsAnim().Y, 6);

    const TVector3 direction = Camera().Direction();
    Run(0.1f);
    // The key is up, yet 0.1 seconds at 6 radians per second turn the camera by 0.6. The view is
    // level, so a turn about the vertical axis shows in full as the angle between the directions.
    EXPECT_NEAR(AngleRadBetweenVectors(direction, Camera().Direction()), 0.6f, 1e-3f);

    // A modifier keeps Space from stopping it.
    Container.PressKey(keyShift);
    EXPECT_FALSE(Container.TypeKey(keySpace));
    Container.ReleaseKey(keyShift);
    EXPECT_TRUE(Container.TypeKey(keySpace));
    EXPECT_EQ(Examine.RotationsAnim(), TVector3());
    EXPECT_FALSE(Container.TypeKey(keySpace)) << "nothing was spinning";
}

TEST_F(ExamineNavigation, ALeftClickStopsTheSpinAndCountsOnlyWhenThereWasOne)
{
    Examine.SetRotationsAnim({0, 1, 0});
    // The press reports itself handled only when it has stopped a spin, so the second click at the
    // same place returns false.
    EXPECT_TRUE(Container.PressMouse({200, 150}));
    Container.ReleaseMouse({200, 150});
    EXPECT_EQ(Examine.RotationsAnim(), TVector3());
    EXPECT_FALSE(Container.PressMouse({200, 150}));
    Container.ReleaseMouse({200, 150});
}

TEST_F(ExamineNavigation, CtrlWithArrowsMovesAndShiftDoesNothing)
{
    const float size = Viewport.ItemsBoundingBox().AverageSize();
    Container.PressKey(keyCtrl);
    // Ctrl turns the key from spinning to moving. A second of it covers the average size of the
    // items' box, so the step suits large and small models alike.
    Hold(keyArrowRight, 1);
    Container.ReleaseKey(keyCtrl);
    // The model moves right, so the camera moves left.
    EXPECT_THAT(Camera().Translation(), IsNear(TVector3(-size, 2, 20), 1e-3));
    EXPECT_EQ(Examine.RotationsAnim(), TVector3());

    Container.PressKey(keyShift);
    // The expected position is still the one after the Ctrl step, as Shift with the arrow neither
    // moves nor spins.
    Hold(keyArrowRight, 1);
    Container.ReleaseKey(keyShift);
    EXPECT_THAT(Camera().Translation(), IsNear(TVector3(-size, 2, 20), 1e-3));
    EXPECT_EQ(Examine.RotationsAnim(), TVector3());
}

TEST_F(ExamineNavigation, DraggingTumblesInTheMiddleAndRollsAtTheEdges)
{
    // Through the middle: a turn about the horizontal axis, by a pixel's worth of radians for each pixel.
    Drag({200, 140}, {200, 160});
    EXPECT_NEAR(AngleRadBetweenVectors(Camera().Direction(), {0, 0, -1}), 20 / Container.Dpi(), 1e-4f);

    // In a corner: only a roll about the viewing axis.
    const TViewVectors before = Camera().WorldView();
    // The container is 400 by 300, so this drag stays within 15 pixels of the right edge and 5 of
    // the top. An unchanged direction together with a turned up vector proves a pure roll.
    Drag({395, 295}, {385, 295});
    EXPECT_THAT(Camera().Direction(), IsNear(before.Direction, 1e-5));
    EXPECT_GT(AngleRadBetweenVectors(Camera().Up(), before.Up), 0.01f);

    // Across the horizontal line left of the middle, the angle around the middle jumps by nearly a full turn.
    const TVector3 up = Camera().Up();
    // Seen from the middle at (200, 150) the pointer goes from (-195, 5) to (-195, -5). The short
    // way round that is 2 * atan(5 / 195), about 0.05 radians.
    Drag({5, 155}, {5, 145});
    EXPECT_LT(AngleRadBetweenVectors(Camera().Up(), up), 0.1f);
}

TEST_F(ExamineNavigation, TurntableKeepsTheModelUpright)
{
    Examine.SetTurntable(true);
    // The tilt comes first on purpose: turning a tilted view about the camera's own up vector
    // would tip the horizon. Turning about the world's vertical axis keeps the right vector level,
    // with Y = 0.
    Drag({200, 150}, {200, 130});
    Drag({200, 150}, {260, 150});
    const TVector3 right = CrossProduct(Camera().Direction(), Camera().Up());
    EXPECT_NEAR(right.Y, 0, 1e-5f);
    EXPECT_GT(AngleRadBetweenVectors(Camera().Direction(), {0, 0, -1}), 0.3f);
}

TEST_F(ExamineNavigation, TheWheelAndTheZoomButtonZoom)
{
    EXPECT_TRUE(Container.TurnWheel(1));
    const float afterWheel = Camera().Translation().Z;
    EXPECT_LT(afterWheel, 20);

    Container.MoveMouse({200, 150});
    Container.PressMouse({200, 150}, TTarnMouseButton::buttonRight);
    // Y grows upwards in the container, so going from 150 to 100 is a drag down.
    Container.MoveMouse({200, 100});
    Container.ReleaseMouse({200, 100}, TTarnMouseButton::buttonRight);
    EXPECT_LT(Camera().Translation().Z, afterWheel) << "dragging down zooms in";
}

class ExamineGestures : public TNavigationFixture {
protected:
    ExamineGestures()
    {
        Load(Floor());
        Gestures.Press(InputMouseButton({100, 150}, TTarnMouseButton::buttonLeft, 0));
        Gestures.Press(InputMouseButton({200, 150}, TTarnMouseButton::buttonLeft, 1));
    }

    void Move(TFingerIndex finger, TVector2 from, TVector2 to)
    {
        Gestures.Motion(InputMotion(from, to, TTarnMouseButton::buttonLeft, finger));
    }

    TZoomRecorder& Gestures = Use<TZoomRecorder>();
};

TEST_F(ExamineGestures, PinchesZoomThreeTimesHarderThanInTurntableMode)
{
    // Three of these six motions are pinches. Finger 0 moves while the other rests or last went
    // the same way, which is a pan; then finger 1 moves against it. The distances go from 100 to
    // 200, back to 100 and again to 200, giving the scale factors 2, 0.5 and 2. Doubling zooms by
    // 60 and halving by -60, so they cancel out, and turntable mode takes a third, 20.
    Move(0, {100, 150}, {50, 150});
    Move(1, {200, 150}, {250, 150});
    Move(0, {50, 150}, {100, 150});
    Move(1, {250, 150}, {200, 150});
    Gestures.SetTurntable(true);
    Move(0, {100, 150}, {50, 150});
    Move(1, {200, 150}, {250, 150});
    EXPECT_THAT(Gestures.Zooms,
                testing::ElementsAre(testing::FloatEq(60), testing::FloatEq(-60), testing::FloatEq(20)));
}

TEST_F(ExamineGestures, FingersThatMeetNeitherZoomNorTurn)
{
    // The first finger holds the button that would rotate, were its motion taken for a drag.
    Gestures.Release(InputMouseButton({100, 150}, TTarnMouseButton::buttonLeft, 0));
    Container.PressMouse({100, 150});
    const TVector3 direction = Camera().Direction();
    Move(1, {200, 150}, {150, 150});
    // The fingers end at one point, and a distance of 0 after 100 gives no usable ratio. The
    // motion must not fall through to the rotation either.
    Move(0, {100, 150}, {150, 150});
    EXPECT_EQ(Camera().Direction(), direction);
    EXPECT_THAT(Gestures.Zooms, testing::IsEmpty());
}

TEST_F(ExamineGestures, APanMovesTheModelWithTheFingers)
{
    LookFrom({0, 2, 20});
    Move(0, {100, 150}, {100, 170});
    const float size = Viewport.ItemsBoundingBox().AverageSize();
    // The finger moved 20 pixels and a pan counts half the step of a single finger, hence the 10.
    // The camera goes down so that the model goes up.
    EXPECT_NEAR(Camera().Translation().Y, 2 - size * 10 / (2 * Container.Dpi()), 1e-4f);
    EXPECT_TRUE(Gestures.Zooms.empty());
}

class Navigation2D : public TNavigationFixture {
protected:
    Navigation2D()
    {
        Load(Floor());
        LookFrom({0, 0, 50});
        Orthographic(40);
    }

    TTarn2DNavigation& Flat = Use<TTarn2DNavigation>();
};

TEST_F(Navigation2D, TheLeftButtonPansSoThatThePointGrabbedStaysUnderThePointer)
{
    Container.MoveMouse({200, 150});
    Container.PressMouse({200, 150});
    Container.MoveMouse({100, 150});
    Container.ReleaseMouse({100, 150});
    // 10 pixels to the unit.
    EXPECT_THAT(Camera().Translation(), IsNear(TVector3(10, 0, 50), 1e-4));
    // A left drag that would rotate in the examine navigation must leave the direction alone here.
    EXPECT_THAT(Camera().Direction(), IsNear(TVector3(0, 0, -1)));
}

TEST_F(Navigation2D, InPerspectiveThePointGrabbedStaysUnderThePointerToo)
{
    Camera().SetProjectionType(TProjectionType::ptPerspective);
    // The pointer is on the front of the floor, 40 units away, where the 300 pixels of the view's height span
    // 2 x 40 x tan 22.5 degrees; a pointer on nothing moves as far as the middle of the model, 50 units away.
    const float unitsPerPixel = 2 * std::tan(std::numbers::pi_v<float> / 8) / 300;
    // 3 pixels below the middle are about 0.33 units at a distance of 40, which is on the front
    // side of the floor, between Y = -1 and 0. The exact middle would fall on its upper edge.
    Container.MoveMouse({200, 147});
    Container.PressMouse({200, 147});
    Container.MoveMouse({100, 147});
    Container.ReleaseMouse({100, 147});
    EXPECT_NEAR(Camera().Translation().X, 100 * 40 * unitsPerPixel, 1e-2f);

    Container.MoveMouse({200, 250});
    // 100 pixels above the middle the pointer is over nothing. The second drag therefore goes back
    // by 13.81 units after the first went 11.05, ending near X = -2.76.
    Container.PressMouse({200, 250});
    Container.MoveMouse({300, 250});
    Container.ReleaseMouse({300, 250});
    EXPECT_NEAR(Camera().Translation().X, 100 * 40 * unitsPerPixel - 100 * 50 * unitsPerPixel, 1e-2f);
}

TEST_F(Navigation2D, TheRightButtonDoesNothingAndTheWheelZooms)
{
    Container.MoveMouse({200, 150});
    Container.PressMouse({200, 150}, TTarnMouseButton::buttonRight);
    Container.MoveMouse({100, 50});
    Container.ReleaseMouse({100, 50}, TTarnMouseButton::buttonRight);
    EXPECT_THAT(Camera().Translation(), IsNear(TVector3(0, 0, 50)));

    EXPECT_TRUE(Container.TurnWheel(3));
    // The wheel's 3 acts as a zoom of 3, which scales the size by exp(-3 / 30): 40 becomes 36.19.
    EXPECT_NEAR(Camera().Orthographic().Width(), 40 * std::exp(-0.1f), 1e-4f);
    EXPECT_FALSE(Flat.RotationEnabled());
}

} // namespace
} // namespace tarn
