/*
 * Checks that humanoid joints move skin points and joint centres, and that the rest pose survives
 * posing, copying and saving. A test loads a model, turns joints by name and rebuilds the scene;
 * only then do points and centres show the new pose. Each pose is worked out from the rest pose
 * and not from the last result, which is why the tests pose, copy or save in different orders and
 * expect the same numbers.
 */
#include "math/VectorLists.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/nodes/hanim/HAnimJointNode.h"
#include "x3d/nodes/nurbs/CoordinateDoubleNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/support/Listener.h"
#include "x3d/support/ModelText.h"
#include "x3d/support/PlacingScene.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Axis and angle: 90 degrees about Z, which takes (1, 0, 0) to (0, 1, 0).
constexpr TVector4 QuarterTurn = {0, 0, 1, 1.5707964f};

// Each point lies one unit beyond the centre of its joint. Point 0 follows the shoulder at x = 1,
// point 1 the elbow at x = 2, and the elbow hangs from the shoulder.
const std::string Arm = R"(
    DEF Man HAnimHumanoid {
      translation 1 0 0
      skinCoord DEF Points Coordinate { point [2 0 0, 3 0 0] }
      skeleton DEF Shoulder HAnimJoint {
        center 1 0 0  skinCoordIndex 0
        children DEF Elbow HAnimJoint { center 2 0 0  skinCoordIndex 1 }
      }
      joints [USE Shoulder, USE Elbow]
    })";

struct HumanoidTest : testing::Test {
    // Looks the node up on each call, since loading or attaching another model replaces the nodes.
    const TVector3List& Points() { return Scene.Find<TCoordinateNode>("Points").FdPoint.Items(); }
    void Turn(std::string_view joint) { Scene.Find<THAnimJointNode>(joint).SetRotation(QuarterTurn); }

    // Declared before the scene, so it is there before the scene is made and until after it is
    // destroyed.
    TCapturedWarnings Warnings;
    TPlacingScene Scene;
};

TEST_F(HumanoidTest, FirstTraversalPosesTheSkinInTheHumanoidsOwnCoordinates)
{
    Scene.Load(R"(Transform { translation 0 0 7  children HAnimHumanoid {
        translation 1 0 0
        skinCoord DEF Points Coordinate { point [1 0 0, 1 0 0, 1 0 0, 1 0 0, 1 0 0] }
        skeleton DEF J HAnimJoint {
          rotation 0 0 1 1.5707964  skinCoordIndex [0 1 1 -1 5 2]  skinCoordWeight [0.25 0.5 0.5]
        }
        skin Group { children USE J }
      } })");

    // Point 0 moves by its weight: 0.75 * (1, 0, 0) + 0.25 * (0, 1, 0). Point 1 is listed twice
    // and its two halves add up to a full turn. Point 2 has no weight left in the list and counts
    // as 1. The others stay. Neither the 7 of the transform nor the humanoid's own translation
    // enters the points.
    EXPECT_THAT(Points(), AreNear(TVector3List{{0.75, 0.25, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}}));
    // Both -1 and 5 are outside the five points, yet only the first of them is reported.
    EXPECT_THAT(Warnings.Take(), ElementsAre("HAnimHumanoid.joints list was empty, fixed to list all 1 joints",
                                             HasSubstr("index -1 (while we have only 5 skin coordinates")));
}

TEST_F(HumanoidTest, AJointCarriesTheCentresOfItsChildren)
{
    Scene.Load(Arm);
    auto& elbow = Scene.Find<THAnimJointNode>("Elbow");
    int sent = 0;
    const TListener listener(elbow.FdCenter.EventOut(), [&](const TX3DField&, const TX3DTime&) { ++sent; });
    EXPECT_THAT(Scene.TakeChanges(), testing::IsEmpty());

    Turn("Shoulder");
    Turn("Elbow");
    Scene.Rebuild();
    EXPECT_THAT(elbow.Center(), IsNear(Vector3(1, 1, 0)));
    // Point 1 is turned by the elbow first, (3, 0, 0) to (2, 1, 0) about (2, 0, 0), then by the
    // shoulder about (1, 0, 0) to (0, 1, 0).
    EXPECT_THAT(Points(), AreNear(TVector3List{{1, 1, 0}, {0, 1, 0}}));

    Scene.TakeChanges();
    Scene.Rebuild();
    // Two rebuilds but one event: the second finds the joints unturned since the first and must
    // neither send the centre again nor report a change.
    EXPECT_EQ(sent, 1);
    EXPECT_THAT(Scene.TakeChanges(), testing::IsEmpty());
    EXPECT_THAT(Warnings.Take(), testing::IsEmpty());
}

TEST_F(HumanoidTest, CopiesAndPrototypeInstancesKeepTheRestPose)
{
    const auto expectBentArm = [&] {
        Turn("Elbow");
        Scene.Rebuild();
        EXPECT_THAT(Points(), AreNear(TVector3List{{1, 1, 0}, {0, 1, 0}}));
    };

    Scene.Load("PROTO Person [] {" + Arm + "} Person {}");
    Turn("Shoulder");
    expectBentArm();

    Scene.Load(Arm);
    Turn("Shoulder");
    Scene.Rebuild();
    // The copy is taken from a humanoid already posed. Had it taken the posed points for its rest
    // pose, the shoulder would turn them twice, and point 0 would end at (0, 0, 0) instead of (1,
    // 1, 0).
    Scene.Attach(DeepCopy(*Scene.Root));
    expectBentArm();
}

TEST_F(HumanoidTest, APosedHumanoidIsSavedAtRest)
{
    Scene.Load(Arm);
    Turn("Shoulder");
    // Taken after the turn but before the rebuild, so it has the new rotation together with points
    // and centres still at rest.
    const std::string unposed = ModelToText(*Scene.Root, ClassicMime);
    Scene.Rebuild();

    EXPECT_EQ(ModelToText(*Scene.Root, ClassicMime), unposed);
    EXPECT_EQ(ModelToText(*DeepCopy(*Scene.Root), ClassicMime), unposed);
    // Saving and copying must leave the humanoid posed. The elbow is not turned here, so point 1
    // swings about the shoulder alone: (3, 0, 0) to (1, 2, 0).
    EXPECT_THAT(Points(), AreNear(TVector3List{{1, 1, 0}, {1, 2, 0}}));
    EXPECT_THAT(Scene.Find<THAnimJointNode>("Elbow").Center(), IsNear(Vector3(1, 1, 0)));
}

TEST_F(HumanoidTest, ADoubleSkinFollowsTheJointsAndIsSavedAtRestInItsPrecision)
{
    std::string arm = Arm;
    // Both replaced strings are 12 characters long, which is the count given to replace.
    arm.replace(arm.find("Coordinate {"), 12, "CoordinateDouble {");
    arm.replace(arm.find("2 0 0, 3 0 0"), 12, "2.000000000001 0 0, 3 0 0");
    Scene.Load(arm);
    const auto points = [&] {
        TVector3List single;
        for (const TVector3Double& point : Scene.Find<TCoordinateDoubleNode>("Points").FdPoint.Items())
            single.push_back(Vector3(point));
        return single;
    };
    Turn("Shoulder");
    const std::string unposed = ModelToText(*Scene.Root, ClassicMime);
    // Single precision cannot hold this number apart from 2. Without this check the comparisons
    // below could pass on two texts that were rounded alike.
    ASSERT_THAT(unposed, HasSubstr("2.000000000001"));
    Scene.Rebuild();
    EXPECT_THAT(points(), AreNear(TVector3List{{1, 1, 0}, {1, 2, 0}}));
    EXPECT_EQ(ModelToText(*Scene.Root, ClassicMime), unposed);
    EXPECT_EQ(ModelToText(*DeepCopy(*Scene.Root), ClassicMime), unposed);
    EXPECT_THAT(points(), AreNear(TVector3List{{1, 1, 0}, {1, 2, 0}}));
    EXPECT_THAT(Warnings.Take(), testing::IsEmpty());
}

TEST_F(HumanoidTest, ASkinOfAnotherLengthIsLeftAlone)
{
    Scene.Load(Arm);
    Scene.Find<TCoordinateNode>("Points").FdPoint.SetValue({{5, 5, 5}});
    Turn("Shoulder");
    Scene.Rebuild();
    // The rest pose was taken from two points and cannot serve one. Turned by the shoulder, the
    // point would be at (-4, 4, 5).
    EXPECT_THAT(Points(), AreNear(TVector3List{{5, 5, 5}}));
}

TEST_F(HumanoidTest, SegmentsAndSitesTransformButALoneJointDoesNot)
{
    Scene.Load(R"(HAnimJoint { translation 9 9 9  children HAnimSegment { translation 1 0 0  children
        HAnimSite { center 0 1 0  scale 2 2 2  children DEF End Transform {} } } })");
    // The joint has no humanoid, so its 9 9 9 is ignored. The site scales about its centre, taking
    // y = 0 to (0 - 1) * 2 + 1 = -1, and the segment adds 1 to x.
    EXPECT_THAT(Scene.Placements[&Scene.Find<TX3DNode>("End")][0].Transform.MultPoint(Vector3(0, 0, 0)),
                IsNear(Vector3(1, -1, 0)));
}

} // namespace
} // namespace tarn
