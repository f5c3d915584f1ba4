/*
 * Checks how collision queries travel down the tree into each block's own space and how their
 * answers are brought back up. World queries start at the root and ask everything, while queries
 * on a single transform leave out that transform and speak in its parent's coordinates. The second
 * half adds gravity, which uses the height query at each update to drop, hold or raise a body.
 */
#include "TestWorld.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using Collisions = TWorldTest;

// Blocks look at the end position alone, so the start and the radius of 0.1 have no influence on
// them.
TMove MoveTo(const TVector3& end)
{
    return {{0, 9, 0}, end, 0.1f, {}, {}};
}

TEST_F(Collisions, RayTellsEachLevelInItsParentsSpace)
{
    TTarnTransform& group = Root.Put(Root, {10, 0, 0});
    group.SetScale({2, 2, 2});
    TBlock& first = Root.Put<TBlock>(group);
    TBlock& second = Root.Put<TBlock>(group);
    // A transient part still collides and appears in the hit, but the hit's Transform() passes
    // over it to the group.
    first.SetTransient();

    const auto hit = Root.WorldRay({10, 0, 10}, {0, 0, -1});
    ASSERT_TRUE(hit);
    ASSERT_EQ(hit->Nodes.size(), 3u);
    // Scaled by 2, the blocks reach world Z 2, so the ray from Z 10 travels 8. The same point is Z
    // 1 inside the group. Both blocks are hit equally far away, and the one added first wins.
    EXPECT_FLOAT_EQ(hit->Distance, 8);
    EXPECT_EQ(hit->Nodes[0].Item, &first);
    EXPECT_THAT(hit->Nodes[0].Point, IsNear(Vector3(0, 0, 1)));
    EXPECT_THAT(hit->Nodes[2].Point, IsNear(Vector3(10, 0, 2)));
    EXPECT_EQ(hit->Nodes[1].RayOrigin, Vector3(10, 0, 10));
    EXPECT_EQ(hit->Transform(), &group);

    first.Pickable = false;
    EXPECT_EQ(Root.WorldRayCast({10, 0, 10}, {0, 0, -1}).value().Item, &second);
}

TEST_F(Collisions, ShapesAreBroughtIntoLocalSpace)
{
    TTarnTransform& group = Root.Put(Root, {10, 0, 0});
    Root.Put<TBlock>(group);
    // The block covers world X 8 to 12. The sphere at 13 becomes local X 1.5 with radius 1.1 / 2 =
    // 0.55, enough to bridge the gap of 0.5. Under the mirrored scale the radius has to be divided
    // by the absolute value, or it would turn negative.
    for (const float scale : {2.0f, -2.0f}) {
        group.SetScale({scale, scale, scale});
        EXPECT_TRUE(Root.WorldSphereCollision({13, 0, 0}, 1.1f));
        EXPECT_FALSE(Root.WorldSphereCollision({13, 0, 0}, 0.9f));
        EXPECT_TRUE(Root.WorldPointCollision2D({11.9f, 0}));
        EXPECT_FALSE(Root.WorldBoxCollision({{12.1f, 0, 0}, {13, 1, 1}}));
    }

    TCollisionDetails details;
    EXPECT_TRUE(Root.WorldSphereCollision2D({13, 0}, 1.1f, &details));
    // The block does not list itself, so just its ancestors appear, innermost first.
    EXPECT_THAT(details, ElementsAre(&group, &Root));
}

TEST_F(Collisions, WhatDoesNotCollideStillBlocksSight)
{
    TBlock& block = Root.Put<TBlock>(Root);
    block.Collides = false;
    EXPECT_FALSE(Root.WorldSegmentCollision({-5, 0, 0}, {5, 0, 0}));
    EXPECT_FALSE(Root.WorldHeight({0, 5, 0}));
    EXPECT_FALSE(Root.WorldLineOfSight({-5, 0, 0}, {5, 0, 0}));
    // Asked through the block itself, the query leaves the block out, so nothing is in the way.
    EXPECT_TRUE(block.LineOfSight({-5, 0, 0}, {5, 0, 0}));
}

TEST_F(Collisions, AMoveSlidesAlongTheWallItMeetsIfTheOthersLetIt)
{
    // As in a viewport, the camera comes before the scene.
    Root.Put<TTarnCamera>(Root);
    Root.Put<TBlock>(Root, {0, 1, 0});
    EXPECT_FALSE(Root.WorldMoveAllowed(MoveTo({0, 0.5, 0})));
    // The block spans Y 0 to 2, so an end at 0.5 is lifted to its top at 2.
    EXPECT_EQ(Root.WorldSlidingMoveAllowed(MoveTo({0, 0.5, 0})), Vector3(0, 2, 0));

    Root.MoveLimit = {{-5, -5, -5}, {5, 1, 5}};
    // The limit applies to the slid end: Y 2 is above the limit's top of 1, although the requested
    // 0.5 was within it.
    EXPECT_FALSE(Root.WorldSlidingMoveAllowed(MoveTo({0, 0.5, 0})));
    EXPECT_TRUE(Root.WorldMoveAllowed(MoveTo({4, 0, 0})));
    EXPECT_FALSE(Root.WorldMoveAllowed(MoveTo({6, 0, 0})));

    Root.MoveLimit = {};
    Root.Put<TBlock>(Root, {0, 2.5, 0});
    // The second block spans Y 1.5 to 3.5 and so contains the slid end at 2.
    EXPECT_FALSE(Root.WorldSlidingMoveAllowed(MoveTo({0, 0.5, 0})));
    // Now the upper block is asked first and accepts 0.5 unchanged; the lower one then slides the
    // end to 2. The result must be checked against the earlier block again.
    Root.Exchange(0, 2);
    EXPECT_FALSE(Root.WorldSlidingMoveAllowed(MoveTo({0, 0.5, 0}))) << "the slid end is in the block asked first";
}

TEST_F(Collisions, OwnQueriesLeaveOutTheAskerAndAnswerInItsParentsUnits)
{
    TBlock& ground = Root.Put<TBlock>(Root, {0, -1, 0});
    TTarnTransform& parent = Root.Put(Root);
    parent.SetScale({2, 2, 2});
    TBlock& asker = Root.Put<TBlock>(parent, {0, 5, 0});

    // The asker stands at world Y 10 and the ground's top is at 0. That world distance of 10 is 5
    // in units of the parent, which is scaled by 2.
    EXPECT_FLOAT_EQ(asker.Height({0, 5, 0}).value().AboveHeight, 5);
    const TRayCastHit hit = asker.RayCast({0, 5, 0}, {0, -1, 0}).value();
    EXPECT_EQ(hit.Item, &ground);
    EXPECT_FLOAT_EQ(hit.Distance, 5);
    EXPECT_EQ(Root.WorldRayCast({0, 20, 0}, {0, -1, 0}).value().Item, &asker);

    Root.Remove(parent);
    // The asker still has its direct parent here, but that parent has left the world, and that is
    // enough to make the query fail.
    EXPECT_THROW(asker.Height({}), ETransformParentUndefined);
}

struct Gravity : TWorldTest {
    TBlock& Ground = Root.Put<TBlock>(Root, {0, -1, 0});
    TBlock& Body = Root.Put<TBlock>(Root);

    Gravity()
    {
        Root.SetMainCamera(&Root.Put<TTarnCamera>(Root));
        // The box starts at the body's origin and the ground's top is at Y 0, so the body's Y is
        // also the height of its feet above the ground.
        Body.Box = {{-1, 0, -1}, {1, 2, 1}};
        Body.Gravity.Enabled = true;
        Body.Gravity.FallSpeed = 10;
        Body.Gravity.GrowSpeed = 2;
    }

    float AfterOneStepFrom(float y)
    {
        Body.SetTranslation({0, y, 0});
        Root.UpdateIncreaseTime(0.1f);
        return Body.Translation().Y;
    }
};

TEST_F(Gravity, HoldsTheMiddleAtThePreferredHeight)
{
    EXPECT_EQ(Body.Middle(), Vector3(0, 1, 0));
    // One step of 0.1 falls at most 10 * 0.1 = 1 and grows at most 2 * 0.1 = 0.2. A fall stops
    // 0.01 above the ground, and a body already within that gap stays put, which prevents jitter.
    // Growing from -0.1 stops at 0 and does not overshoot to 0.1.
    EXPECT_NEAR(AfterOneStepFrom(5), 4, 1e-5);
    EXPECT_NEAR(AfterOneStepFrom(0.5f), 0.01, 1e-5);
    EXPECT_NEAR(AfterOneStepFrom(0.005f), 0.005, 1e-5);
    EXPECT_NEAR(AfterOneStepFrom(-0.5f), -0.3, 1e-5);
    EXPECT_NEAR(AfterOneStepFrom(-0.1f), 0, 1e-5);

    Ground.SetExists(false);
    EXPECT_NEAR(AfterOneStepFrom(0), -1, 1e-5);

    Body.Gravity.Enabled = false;
    Body.Box = {{-1, -3, -1}, {1, 2, 1}};
    // Without gravity the middle is the centre of the box: (-3 + 2) / 2 = -0.5.
    EXPECT_EQ(Body.Middle() - Body.Translation(), Vector3(0, -0.5, 0));
}

TEST_F(Gravity, ReportsEachLandingOnce)
{
    for (const float size : {1.0f, 0.1f}) {
        Body.SetScale({size, size, size});
        Body.SetTranslation({0, 3, 0});
        for (int frame = 0; frame < 10; ++frame)
            Root.UpdateIncreaseTime(0.1f);
        // The fall from 3 ends at 0.01 on the third frame, and the other seven frames must add
        // nothing. The reported 2.99 does not depend on the body's own scale. Exchanging the list
        // empties it for the next size.
        EXPECT_THAT(std::exchange(Body.Falls, {}), ElementsAre(FloatNear(2.99f, 1e-4f))) << size;
    }
}

} // namespace
} // namespace tarn
