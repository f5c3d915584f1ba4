/*
 * Drives a walking camera through small scenes of floors, blocks and ramps and checks where it
 * ends up. A typical test loads a scene, places the camera, lets it settle, holds a key or drags
 * the mouse for a set time, and then compares position, height or direction. The fixture switches
 * head bobbing off so that a camera at rest stands at the preferred height of 1.6; tests that need
 * the bobbing switch it on again. Unless a test sets another speed, walking covers 1 unit a second
 * towards -Z, and the expected positions are worked out from that.
 */
#include "viewport/navigation/WalkNavigation.h"

#include "math/Directions.h"
#include "support/MathMatchers.h"
#include "viewport/navigation/NavigationFixture.h"

#include <numbers>

namespace tarn {
namespace {

using enum TKey;

class WalkNavigation : public TNavigationFixture {
protected:
    WalkNavigation() { Walk.SetHeadBobbing(0); }

    float Height() { return Camera().Translation().Y; }
    // The angle has no sign: a turn to the left and one to the right give the same value, so a
    // test that cares about the side must look at the direction itself.
    float TurnedAngle() { return AngleRadBetweenVectors(Camera().Direction(), {0, 0, -1}); }

    TTarnWalkNavigation& Walk = Use<TTarnWalkNavigation>();
};

TEST_F(WalkNavigation, FallsToThePreferredHeightAndReportsTheFall)
{
    Load(Floor());
    std::vector<float> falls;
    Walk.OnFall = [&](TTarnNavigation&, float height) { falls.push_back(height); };
    LookFrom({0, 5, 0});

    Run(3);
    EXPECT_NEAR(Height(), 1.6f, 0.02f);
    EXPECT_TRUE(Walk.IsOnTheGround());
    EXPECT_FALSE(Walk.Falling());
    ASSERT_EQ(falls.size(), 1u);
    // The drop from 5 to 1.6 is 3.4, which lies inside the accepted range of 3.15 to 3.45.
    EXPECT_NEAR(falls[0], 3.3f, 0.15f);
}

TEST_F(WalkNavigation, FallingIntoNothingNeverLeavesTheNumbers)
{
    Load(Floor());
    // Nothing lies below the camera at this X, so no ground ever ends the fall.
    LookFrom({50, 5, 0});
    // The speed grows some fiftyfold each second; half a minute would overflow any float.
    Run(30);
    const TVector3 position = Camera().Translation();
    EXPECT_TRUE(std::isfinite(position.Y)) << position.Y;
    // Fifty to the power of 30 is about 1e51, while a float ends near 3.4e38. The fall must
    // therefore get very far and yet stop growing before it reaches infinity.
    EXPECT_LT(position.Y, -1e30f);
    EXPECT_TRUE(TVector3::All([&](int axis) { return std::isfinite(Camera().Direction()[axis]); }));
}

TEST_F(WalkNavigation, StandingStillSettlesAtTheBottomOfTheHeadBobbing)
{
    Load(Floor());
    Walk.SetHeadBobbing(TTarnWalkNavigation::DefaultHeadBobbing);
    LookFrom({0, 1.6f, 0});

    // The bobbing is already under way when the sampling begins, so the start of the walk does not
    // distort the range.
    Hold(keyW, 1);
    float lowest = Height();
    float highest = Height();
    // The key is held by hand here because the height has to be read after every tick, not just at
    // the end of the walk.
    Container.PressKey(keyW);
    for (int i = 0; i < 50; ++i) {
        Container.Tick(Step);
        lowest = std::min(lowest, Height());
        highest = std::max(highest, Height());
        EXPECT_TRUE(Walk.IsWalkingOnTheGround());
    }
    Container.ReleaseKey(keyW);
    EXPECT_GT(highest - lowest, 0.03f);
    EXPECT_LT(highest - lowest, 0.07f);

    Run(2);
    // The ground counts as reached within a margin of 1 %.
    const float bottom = 1.6f * (1 - TTarnWalkNavigation::DefaultHeadBobbing);
    EXPECT_GE(Height(), bottom - 1e-4f);
    EXPECT_LE(Height(), bottom * 1.01f);
    EXPECT_TRUE(Walk.IsOnTheGround());
}

// One block in the walker's way: its height above the floor, and whether the walker is expected to
// end up on top of it.
struct TStep {
    float Height;
    bool Climbed;
};

class WalkNavigationSteps : public WalkNavigation, public testing::WithParamInterface<TStep> {};

TEST_P(WalkNavigationSteps, ClimbsOnlyStepsUpToTheClimbHeight)
{
    Load(Floor() + Block(GetParam().Height, 1));
    Walk.SetClimbHeight(0.3f);
    LookFrom({0, 1.6f, 3});
    // Gives the camera time to come to rest on the floor before it starts to walk.
    Run(0.5f);

    Hold(keyW, 4);
    Run(1);
    if (GetParam().Climbed) {
        // The block's near face is at Z 1 and the walk goes towards -Z. A Z below 0 means the
        // walker got onto the block, and one above 1 that it was held in front of it.
        EXPECT_LT(Camera().Translation().Z, 0);
        EXPECT_NEAR(Height(), GetParam().Height + 1.6f, 0.02f);
    } else {
        EXPECT_GT(Camera().Translation().Z, 1);
        EXPECT_NEAR(Height(), 1.6f, 0.02f);
    }
}

// With a climb height of 0.3, the step of 0.2 is climbed to a camera height of 1.8, and the step
// of 0.5 stops the walker.
INSTANTIATE_TEST_SUITE_P(, WalkNavigationSteps, testing::Values(TStep{0.2f, true}, TStep{0.5f, false}));

TEST_F(WalkNavigation, ClimbsAStaircaseStepByStep)
{
    std::string stairs = Floor();
    // The tops are at 0.2, 0.4 and so on up to 1, and the near faces at Z 1, 0.5, 0, -0.5 and -1.
    // Each rise of 0.2 is below the climb height although the whole staircase is not. The last
    // block is 4 deep, so the walker, who gets to about Z -3, comes to rest on it.
    for (int i = 0; i < 5; ++i)
        stairs += Block(0.2f * static_cast<float>(i + 1), 1 - 0.5f * static_cast<float>(i), i == 4 ? 4 : 0.5f);
    Load(stairs);
    Walk.SetClimbHeight(0.3f);
    LookFrom({0, 1.6f, 3});
    Run(0.5f);

    Hold(keyW, 6);
    Run(1);
    EXPECT_LT(Camera().Translation().Z, -1.5f);
    EXPECT_NEAR(Height(), 1 + 1.6f, 0.03f);
}

TEST_F(WalkNavigation, WithoutAClimbHeightAnyStepBelowTheCameraIsClimbed)
{
    // No climb height is set here. The block's top at 1 is below the camera at 1.6, so it is
    // climbed, and the camera ends at 2.6.
    Load(Floor() + Block(1, 1));
    LookFrom({0, 1.6f, 3});
    Run(0.5f);
    Hold(keyW, 4);
    Run(2);
    EXPECT_LT(Camera().Translation().Z, 0);
    EXPECT_NEAR(Height(), 2.6f, 0.02f);
}

TEST_F(WalkNavigation, AWallStopsWalking)
{
    Load(Floor() + Block(3, 1));
    LookFrom({0, 1.6f, 3});
    Hold(keyW, 4);
    // Without the wall, 4 seconds of walking would lead from Z 3 to -1. The collision sphere has
    // to keep the camera about a radius away from the face at Z 1.
    EXPECT_GT(Camera().Translation().Z, 1 + Walk.Radius() * 0.9f);
    EXPECT_LT(Camera().Translation().Z, 1.5f);
}

TEST_F(WalkNavigation, AWallMetAtAnAngleIsSlidAlong)
{
    // A wall turned by 30 degrees about the up axis, its face 1.4 ahead.
    Load(Floor() +
         "Transform { translation 0 1.5 -2 rotation 0 1 0 0.5236 children Shape { geometry Box { size 20 3 1 } } }\n");
    LookFrom({0, 1.6f, 3});
    Walk.SetMoveSpeed(2);
    Hold(keyW, 4);

    const TVector3 position = Camera().Translation();
    EXPECT_GT(position.X, 1);
    // The normal is (sin 30°, 0, cos 30°). The dot product is the distance from the wall's middle
    // plane, so it must exceed half the thickness, 0.5, plus nearly a radius. The Y part drops out
    // because the normal is horizontal.
    const TVector3 wallNormal(0.5f, 0, 0.866f);
    EXPECT_GT(DotProduct(position - TVector3(0, 1.6f, -2), wallNormal), 0.5f + Walk.Radius() * 0.9f);
    // Sliding moves the camera sideways but must not turn it, hence the exact comparison.
    EXPECT_EQ(Camera().Direction(), TVector3(0, 0, -1));
}

TEST_F(WalkNavigation, WalksUpAndDownARampAtItsHeight)
{
    // Rising by a quarter of the way towards -Z, its top 0.1 above its middle.
    Load(Floor() + "Transform { rotation 1 0 0 0.245 children Shape { geometry Box { size 20 0.2 12 } } }\n");
    // The height of the ramp's upper face at a given Z. Half the thickness, 0.1, is divided by the
    // cosine because it is measured straight up and not along the normal. At Z -2 this gives 0.5 +
    // 0.103, or about 0.6.
    const auto ground = [](float z) { return -z * std::tan(0.245f) + 0.1f / std::cos(0.245f); };
    Walk.SetClimbHeight(0.3f);
    LookFrom({0, 1.6f, 3});
    Walk.SetMoveSpeed(2);
    Run(0.5f);
    Container.PressKey(keyW);
    for (int i = 0; i < 175; ++i) {
        Container.Tick(Step);
        const TVector3 position = Camera().Translation();
        // The ramp comes out of the floor near Z 0.4, so the formula holds for the ground only
        // beyond that; the steps on the floor are left out.
        if (position.Z < 0) {
            EXPECT_NEAR(position.Y - ground(position.Z), 1.6f, 0.05f) << position.Z;
        }
    }
    Container.ReleaseKey(keyW);
    EXPECT_LT(Camera().Translation().Z, -3.9f);

    // After half a turn the same key leads back down. At speed 2, 1.5 seconds cover about 3 units,
    // from near Z -4 to near -1, which is still on the ramp.
    Walk.RotateHorizontal(std::numbers::pi_v<float>);
    Hold(keyW, 1.5f);
    Run(0.5f);
    EXPECT_NEAR(Height() - ground(Camera().Translation().Z), 1.6f, 0.05f);
}

TEST_F(WalkNavigation, WalkingOffALedgeFallsToTheFloorBelow)
{
    // The block reaches from Z 6 to Z 0, and its top at 3 puts the camera at 4.6. Walking 4 units
    // from Z 3 ends about 1 beyond the edge.
    Load(Floor() + Block(3, 6, 6));
    std::vector<float> falls;
    Walk.OnFall = [&](TTarnNavigation&, float height) { falls.push_back(height); };
    LookFrom({0, 4.6f, 3});
    Run(0.5f);
    Walk.SetMoveSpeed(2);
    Hold(keyW, 2);
    Run(2);
    EXPECT_LT(Camera().Translation().Z, -0.5f);
    EXPECT_NEAR(Height(), 1.6f, 0.02f);
    // Settling on the block at the start must not count as a fall, or there would be two reports.
    ASSERT_EQ(falls.size(), 1u);
    EXPECT_NEAR(falls[0], 3, 0.05f);
}

TEST_F(WalkNavigation, ALowCeilingStopsTheWalkerUntilItCrouches)
{
    // The ceiling's underside is at 1.5, from 2 to 6 ahead.
    Load(Floor() + "Transform { translation 0 2 -4 children Shape { geometry Box { size 20 1 4 } } }\n");
    LookFrom({0, 1.6f, 0});
    Hold(keyW, 3);
    // The camera at 1.6 is above the underside at 1.5, so the ceiling's front at Z -2 stops it one
    // radius away.
    EXPECT_NEAR(Camera().Translation().Z, -2 + Walk.Radius(), 0.02f);

    Container.PressKey(keyC);
    Hold(keyW, 1);
    Container.ReleaseKey(keyC);
    Run(1);
    EXPECT_LT(Camera().Translation().Z, -2.5f);
    EXPECT_NEAR(Height(), 1.5f - Walk.Radius(), 0.02f) << "stands up only as far as the ceiling lets it";

    // This walk leads out past the ceiling's far end at Z -6, where the camera can rise to its
    // full height again.
    Hold(keyW, 4);
    Run(1);
    EXPECT_NEAR(Height(), 1.6f, 0.02f);
}

TEST_F(WalkNavigation, PreferredHeightLeavesRoomForTheCollisionSphere)
{
    Walk.SetHeadBobbing(TTarnWalkNavigation::DefaultHeadBobbing);
    Walk.SetRadius(1);
    Walk.SetPreferredHeight(1.6f);
    Walk.CorrectPreferredHeight();
    EXPECT_NEAR(Walk.PreferredHeight(), 2.061f, 0.001f);

    // It never lowers the height.
    Walk.SetPreferredHeight(3);
    Walk.CorrectPreferredHeight();
    EXPECT_EQ(Walk.PreferredHeight(), 3);
}

TEST_F(WalkNavigation, InitFromAnEmptyBoxFitsTheHeightToTheRadius)
{
    Walk.Init(TBox3D::Empty(), 0.25f);
    EXPECT_FLOAT_EQ(Walk.PreferredHeight(), 1.6f);
    Walk.Init(TBox3D::Empty(), 1);
    EXPECT_FLOAT_EQ(Walk.PreferredHeight(), 4);
    EXPECT_FLOAT_EQ(Camera().ProjectionNear(), 0.6f);
}

// A key held for one second together with a modifier, and the expected result: the angle turned in
// radians and the distance walked forwards.
struct TModifiedKeys {
    TKey Modifier;
    TKey Key;
    float Turned;
    float Walked;
};

class WalkNavigationModifiers : public WalkNavigation, public testing::WithParamInterface<TModifiedKeys> {};

TEST_P(WalkNavigationModifiers, DecideWhetherKeysTurnOrWalk)
{
    // No scene is loaded, so with gravity on there would be no ground to stand on.
    Walk.SetGravity(false);
    Walk.SetRunMultiplier(3);
    Container.PressKey(GetParam().Modifier);
    Hold(GetParam().Key, 1);
    Container.ReleaseKey(GetParam().Modifier);

    EXPECT_NEAR(TurnedAngle(), GetParam().Turned, 1e-3f);
    EXPECT_NEAR(-Camera().Translation().Z, GetParam().Walked, 1e-3f);
}

// The key is held for exactly one second, so the speed per second is also the angle turned.
constexpr float FullTurn = TTarnWalkNavigation::DefaultRotationHorizontalSpeed;

// Ctrl cuts turning to a tenth and stops W from walking, Alt suppresses both, and Shift multiplies
// the walk by the run multiplier of 3.
INSTANTIATE_TEST_SUITE_P(, WalkNavigationModifiers,
                         testing::Values(TModifiedKeys{keyNone, keyArrowRight, FullTurn, 0},
                                         TModifiedKeys{keyCtrl, keyArrowRight, FullTurn / 10, 0},
                                         TModifiedKeys{keyCtrl, keyW, 0, 0}, TModifiedKeys{keyAlt, keyArrowRight, 0, 0},
                                         TModifiedKeys{keyAlt, keyW, 0, 0}, TModifiedKeys{keyNone, keyW, 0, 1},
                                         TModifiedKeys{keyShift, keyW, 0, 3}));

TEST_F(WalkNavigation, FlyingUpRunsTwiceAsFastWhateverTheRunMultiplier)
{
    Walk.SetGravity(false);
    Walk.SetRunMultiplier(3);
    Container.PressKey(keyShift);
    Hold(keySpace, 1);
    // The run multiplier of 3 would give 3 here; flying up uses a fixed factor of 2 instead.
    EXPECT_NEAR(Height(), 2, 1e-3f);
}

TEST_F(WalkNavigation, LookingUpAndDownStopsShortOfTheGravityUp)
{
    const auto fromUp = [&] { return AngleRadBetweenVectors(Camera().Direction(), {0, 1, 0}); };
    // Both angles go far beyond the limits on purpose, so the result shows the limit and not the
    // angle asked for.
    Walk.RotateVertical(3);
    EXPECT_NEAR(fromUp(), Walk.MinAngleFromGravityUp, 1e-4f);
    Walk.RotateVertical(-6);
    EXPECT_NEAR(fromUp(), std::numbers::pi_v<float> - Walk.MinAngleFromGravityUp, 1e-4f);

    Walk.MinAngleFromGravityUp = 0;
    LookFrom({});
    // With a limit of 0 the camera may come within about 0.07 radians of straight up.
    Walk.RotateVertical(1.5f);
    EXPECT_NEAR(fromUp(), std::numbers::pi_v<float> / 2 - 1.5f, 1e-4f);
}

TEST_F(WalkNavigation, WalkingWhileLookingStraightDownGoesNowhere)
{
    Walk.SetGravity(false);
    // The view has no horizontal part here, so there is no walking direction to normalise. The up
    // vector is given because the usual one would be parallel to the view.
    LookFrom({}, {0, -1, 0}, {0, 0, -1});
    Hold(keyW, 1);
    EXPECT_THAT(Camera().Translation(), IsNear(TVector3()));
}

TEST_F(WalkNavigation, SpeedKeysMultiplyTheSpeedTenfoldEachSecondWithinItsLimits)
{
    Hold(keyNumpadPlus, 1);
    EXPECT_NEAR(Walk.MoveSpeed(), 10, 0.01f);
    Walk.SetMoveSpeed(5000);
    // Tenfold from 5000 would be 50000, so the upper limit applies; ten seconds of the opposite
    // key then run into the lower one.
    Hold(keyNumpadPlus, 1);
    EXPECT_EQ(Walk.MoveSpeed(), Walk.MoveSpeedMax());
    Hold(keyNumpadMinus, 10);
    EXPECT_EQ(Walk.MoveSpeed(), Walk.MoveSpeedMin());
}

TEST_F(WalkNavigation, JumpsOnlyFromTheGround)
{
    Load(Floor());
    LookFrom({0, 1.6f, 0});
    Run(0.2f);

    EXPECT_TRUE(Container.PressKey(keySpace));
    EXPECT_TRUE(Walk.IsJumping());
    EXPECT_FALSE(Walk.Jump());
    Container.ReleaseKey(keySpace);
    float highest = 0;
    for (int i = 0; i < 20; ++i) {
        Container.Tick(Step);
        highest = std::max(highest, Height());
    }
    EXPECT_NEAR(highest, 1.6f + Walk.MaxJumpDistance(), 0.25f);
    EXPECT_FALSE(Walk.IsJumping());
    // The jump is over but the camera is still in the air, and that alone must refuse a new one.
    EXPECT_FALSE(Walk.Jump());

    Run(2);
    EXPECT_NEAR(Height(), 1.6f, 0.02f);
    EXPECT_TRUE(Walk.Jump());
}

TEST_F(WalkNavigation, CrouchingSinksAndReleasingGrowsBack)
{
    Load(Floor());
    LookFrom({0, 1.6f, 0});
    Container.PressKey(keyC);
    Run(2);
    EXPECT_TRUE(Walk.IsCrouching());
    EXPECT_NEAR(Height(), 0.8f, 0.01f);
    Container.ReleaseKey(keyC);
    Run(2);
    EXPECT_NEAR(Height(), 1.6f, 0.02f);
}

TEST_F(WalkNavigation, CancelledFallIsNotReported)
{
    Load(Floor());
    int falls = 0;
    Walk.OnFall = [&](TTarnNavigation&, float) { ++falls; };
    LookFrom({0, 8, 0});
    Run(0.1f);
    ASSERT_TRUE(Walk.Falling());
    Walk.CancelFalling();
    Run(0.04f);
    Walk.SetGravity(false);
    Run(0.04f);
    // The one report belongs to the fall that begins anew after the cancelling and ends when
    // gravity goes off. Two would mean that the cancelled fall was reported as well.
    EXPECT_EQ(falls, 1);
}

struct TDrag {
    float OffsetY;
    float Walked;
};

class WalkNavigationDrag : public WalkNavigation, public testing::WithParamInterface<TDrag> {};

TEST_P(WalkNavigationDrag, WalksFasterTheFartherFromTheStart)
{
    Walk.SetGravity(false);
    const TVector2 start(200, 150);
    Container.MoveMouse(start);
    Container.PressMouse(start);
    // The mouse moves once and then rests: the walk goes on for as long as the button is held away
    // from the start.
    Container.MoveMouse(start + TVector2(0, GetParam().OffsetY));
    Run(1);
    Container.ReleaseMouse(start);
    EXPECT_NEAR(-Camera().Translation().Z, GetParam().Walked, 1e-3f);
}

// An offset of 3 is too small to count as a drag. The others fit a speed of 1 per 100 pixels
// beyond the first 5: (105 - 5) / 100 is 1, and 55 the other way gives -0.5.
INSTANTIATE_TEST_SUITE_P(, WalkNavigationDrag, testing::Values(TDrag{3, 0}, TDrag{105, 1}, TDrag{-55, -0.5f}));

TEST_F(WalkNavigation, DraggingInRotateModeTurnsWithEachMotionAndInNoneModeDoesNothing)
{
    Walk.SetGravity(false);
    Walk.SetMouseDragMode(TMouseDragMode::mdRotate);
    Container.MoveMouse({200, 150});
    Container.PressMouse({200, 150});
    Container.MoveMouse({250, 150});
    Run(1);
    // The second that passes after the motion adds nothing: only the 50 pixels count.
    EXPECT_NEAR(TurnedAngle(), 50 * Walk.MouseDraggingHorizontalRotationSpeed(), 1e-4f);
    EXPECT_THAT(Camera().Translation(), IsNear(TVector3()));
    Container.ReleaseMouse({250, 150});

    LookFrom({});
    Walk.SetMouseDragMode(TMouseDragMode::mdNone);
    Container.PressMouse({250, 150});
    EXPECT_FALSE(Walk.MouseDraggingStarted());
    Container.MoveMouse({250, 50});
    Run(1);
    Container.ReleaseMouse({250, 50});
    EXPECT_EQ(Camera().Direction(), TVector3(0, 0, -1));
    EXPECT_THAT(Camera().Translation(), IsNear(TVector3()));
}

TEST_F(WalkNavigation, MouseLookTurnsWithThePointerLock)
{
    Walk.SetGravity(false);
    Walk.SetMouseLook(true);
    Container.Tick(Step);
    ASSERT_EQ(Container.PointerLock().Controller(), &Walk);
    EXPECT_TRUE(Container.PointerLock().Active());

    // Both positions are the same, so the turn can come only from the delta.
    TInputMotion motion = InputMotion({200, 150}, {200, 150}, {});
    motion.Delta = {-100, 0};
    EXPECT_TRUE(Walk.Motion(motion));
    EXPECT_NEAR(TurnedAngle(), 100 * Walk.MouseLookHorizontalSensitivity(), 1e-4f);
    EXPECT_LT(Camera().Direction().X, 0) << "moving left turns left";

    // The lock is given up at once, without waiting for another tick.
    Walk.SetMouseLook(false);
    EXPECT_FALSE(Container.PointerLock().Active());
    EXPECT_EQ(Container.PointerLock().Controller(), nullptr);
}

TEST_F(WalkNavigation, ASecondNavigationIsRefusedThePointerLock)
{
    Walk.SetName("First");
    Walk.SetMouseLook(true);
    Container.Tick(Step);

    // Both viewports are in one container and so compete for the same pointer lock.
    TTarnViewport& other = Container.Add<TTarnViewport>();
    other.SetFullSize(true);
    TTarnWalkNavigation& second = other.Create<TTarnWalkNavigation>();
    second.SetName("Second");
    other.SetNavigation(&second);
    TCapturedWarnings warnings;
    second.SetMouseLook(true);
    EXPECT_THAT(warnings.Texts(),
                testing::ElementsAre("Multiple components try to control pointer lock at the same time, this is not "
                                     "possible: First(TTarnWalkNavigation) and Second(TTarnWalkNavigation)"));
    EXPECT_EQ(Container.PointerLock().Controller(), &Walk);
}

} // namespace
} // namespace tarn
