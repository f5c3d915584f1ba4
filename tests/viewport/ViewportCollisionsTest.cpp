/*
 * Exercises the questions a viewport answers about its world: whether a move is allowed, how high
 * a point is above the ground, what a ray hits, and how positions on the control map to the world
 * and back. The fixture builds the floor and the wall as two scenes, so that one test can exclude
 * the wall alone from collisions. Most checks need no drawn frame; the conversions run one first,
 * after setting up the camera.
 */
#include "ViewportFixture.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "viewport/navigation/Navigation.h"

namespace tarn {
namespace {

/// A floor of 10 x 10 whose top is at Y = 0, and a wall across -Z at Z = -2, in separate scenes.
class TViewportCollisionsTest : public TViewportTest {
protected:
    TViewportCollisionsTest()
    {
        // The box is centred at Y = -0.1 and 0.2 high, so it spans -0.2 to 0.
        Load("Transform { translation 0 -0.1 0 children Shape { geometry Box { size 10 0.2 10 } } }");
        // Centred at Z = -2 and 0.2 deep, the wall has its near face at Z = -1.9, and it rises
        // from Y = 0 to 2.
        Wall.Load(ModelFromText(ClassicFile("Transform { translation 0 1 -2 children Shape { geometry Box { "
                                            "size 10 2 0.2 } } }")));
        Viewport.Items().Add(Wall);
        Scene.SetPreciseCollisions(true);
        Wall.SetPreciseCollisions(true);
        Viewport.SetNavigation(&Navigation);
    }

    // An empty result means that the move is refused; otherwise it holds the position where the
    // move ends.
    std::optional<TVector3> Move(const TVector3& from, const TVector3& to, bool becauseOfGravity = false)
    {
        return Viewport.InternalNavigationMoveAllowed(Navigation, from, to, 0.25f, becauseOfGravity);
    }

    TTarnScene Wall;
    TTarnNavigation Navigation;
};

TEST_F(TViewportCollisionsTest, StopsAtAWallAndLetsAFreeMoveBe)
{
    // The move ends 0.9 in front of the wall's near face, so it comes back unchanged.
    EXPECT_THAT(Move({0, 1, 0}, {0, 1, -1}), testing::Optional(IsNear(TVector3(0, 1, -1))));
    // Straight into the wall leaves no way to slide.
    EXPECT_FALSE(Move({0, 1, -1.5f}, {0, 1, -2.5f}));
}

TEST_F(TViewportCollisionsTest, MeasuresTheHeightAboveTheGround)
{
    const std::optional<THeightCollision> height = Viewport.InternalNavigationHeight(Navigation, {3, 1.6f, 3});
    ASSERT_TRUE(height);
    EXPECT_NEAR(height->AboveHeight, 1.6f, 1e-4);
    EXPECT_TRUE(height->AboveGround);
    // The floor reaches to X = 5, so at X = 30 there is no ground to measure from.
    EXPECT_FALSE(Viewport.InternalNavigationHeight(Navigation, {30, 1.6f, 3}));
}

TEST_F(TViewportCollisionsTest, PassesThroughTheTransformToAvoidAndShowsItAgain)
{
    Viewport.SetAvoidNavigationCollisions(&Wall);
    EXPECT_TRUE(Viewport.UseAvoidNavigationCollisions());
    // Read after the transform is set, so that the comparison below covers just the move and the
    // ray.
    const uint64_t visibleState = Viewport.Items().InternalVisibleStateId;
    // The same move that the wall refuses in the first test.
    EXPECT_THAT(Move({0, 1, -1.5f}, {0, 1, -2.5f}), testing::Optional(IsNear(TVector3(0, 1, -2.5f))));
    EXPECT_FALSE(Viewport.CameraRayCollision({0, 1, 0}, {0, 0, -1}));
    EXPECT_TRUE(Wall.Exists());
    // Nothing that is drawn changed: shadow maps and the box of the world stay as they are.
    EXPECT_EQ(Viewport.Items().InternalVisibleStateId, visibleState);

    Viewport.SetAvoidNavigationCollisions(nullptr);
    const std::optional<TRayCollision> hit = Viewport.CameraRayCollision({0, 1, 0}, {0, 0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Transform(), &Wall);
    // From Z = 0 to the near face of the wall at -1.9.
    EXPECT_NEAR(hit->Distance, 1.9f, 1e-4);
}

TEST_F(TViewportCollisionsTest, RefusesToFallOutOfTheWorldWhenAsked)
{
    // Beside the floor, with nothing below.
    const TVector3 outside{7, 1, 0};
    // X = 7 is past the floor's edge at 5; by default the fall is allowed.
    EXPECT_TRUE(Move(outside, {7, 0.5f, 0}, true));
    Viewport.PreventInfiniteFallingDown = true;
    EXPECT_FALSE(Move(outside, {7, 0.5f, 0}, true));
    // With the flag set, a sideways move over the void still passes, as it is not due to gravity,
    // and so does a fall with the floor below.
    EXPECT_TRUE(Move(outside, {7.5f, 1, 0}));
    EXPECT_TRUE(Move({0, 1, 0}, {0, 0.5f, 0}, true));
}

TEST_F(TViewportCollisionsTest, ConvertsBetweenPositionsAndTheWorld)
{
    Viewport.Camera()->SetWorldView({{0, 1, 10}, {0, 0, -1}, {0, 1, 0}});
    Frame();
    // Rays go through the centres of pixels.
    const TRay ray = Viewport.PositionToRay({99.5f, 74.5f}, true);
    EXPECT_THAT(ray.Origin, IsNear(TVector3(0, 1, 10)));
    EXPECT_THAT(ray.Direction, IsNear(TVector3(0, 0, -1)));

    // The half pixel taken off here is the one the ray adds by going through the pixel's centre;
    // without it the round trip would miss (1, 2, 0).
    const TVector2 position = Viewport.PositionFromWorld({1, 2, 0}) - TVector2(0.5f, 0.5f);
    const std::optional<TVector3> back = Viewport.PositionToWorldPlane(position, true, 0);
    EXPECT_THAT(back, testing::Optional(IsNear(TVector3(1, 2, 0), 1e-3)));
    // The camera is at Z = 10 and looks along -Z, so a plane 4 in front of it is at Z = 6.
    EXPECT_THAT(Viewport.PositionToCameraPlane({99.5f, 74.5f}, true, 4), testing::Optional(IsNear(TVector3(0, 1, 6))));

    // Width counts only once the viewport stops filling its container.
    Viewport.SetFullSize(false);
    Viewport.SetWidth(0);
    EXPECT_ERROR(Viewport.PositionToRay({0, 0}, true), EError, "effectively empty size");
}

TEST_F(TViewportCollisionsTest, ConvertsIn2D)
{
    Viewport.Setup2D();
    Viewport.Camera()->Orthographic().SetWidth(20);
    Frame();
    // The origin of the orthographic view is at the bottom left; the view is 20 x 15.
    const TVector2 world = Viewport.PositionTo2DWorld({150, 75}, true);
    // 150 of 200 pixels across a width of 20 gives 15, and 75 of 150 pixels up a height of 15
    // gives 7.5.
    EXPECT_THAT(world, IsNear(TVector2(15, 7.5f)));
    EXPECT_THAT(Viewport.PositionFrom2DWorld(world, true), IsNear(TVector2(150, 75)));
}

} // namespace
} // namespace tarn
