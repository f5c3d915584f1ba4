/*
 * Checks what navigations have in common: moving against walls, zooming, depending on a viewport,
 * copying settings and being stored in designs. Moves and zooms end in the viewport's camera, so
 * results are read from its position or its orthographic size. A move passes the collisions of the
 * world first and the OnMoveAllowed callback second, and either can change the position or stop
 * the move.
 */
#include "base/component/ComponentRegistry.h"
#include "base/component/Design.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "viewport/navigation/ExamineNavigation.h"
#include "viewport/navigation/NavigationFixture.h"
#include "viewport/navigation/WalkNavigation.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace tarn {
namespace {

/// The base alone: it moves and zooms, but reads no keys.
class Navigation : public TNavigationFixture {
protected:
    Navigation()
    {
        // The block reaches from Z = 1 back to Z = -3, so the camera at Z = 3 faces a wall 2 units
        // away.
        Load(Floor() + Block(3, 1));
        LookFrom({0, 1.6f, 3});
        Perspective();
    }

    TTarnNavigation& Base = Use<TTarnNavigation>();
};

TEST_F(Navigation, StartsWithAllInputAndCollisionsAndFillsTheViewport)
{
    EXPECT_EQ(Base.Input(), AllNavigationInputs);
    EXPECT_FLOAT_EQ(Base.Radius(), 0.25f);
    EXPECT_TRUE(Base.CheckCollisions());
    EXPECT_FALSE(Base.ZoomEnabled());
    EXPECT_TRUE(Base.FullSize());
    EXPECT_FALSE(Base.EditorSelectOnHover());
    EXPECT_TRUE(Base.ModelBox().IsEmpty());
    // No model box is set, so the box of the items takes its place.
    EXPECT_EQ(Base.GoodModelBox(), Viewport.ItemsBoundingBox());
}

TEST_F(Navigation, CollisionsStopAMoveIntoAWallUnlessTheyAreOff)
{
    EXPECT_TRUE(Base.Height(Camera().Translation()).has_value());
    // The target lies inside the block. With collisions on, the camera has to stay in front of the
    // wall at Z = 1.
    Base.MoveTo({0, 1.6f, -2}, false, false);
    EXPECT_GT(Camera().Translation().Z, 1);

    Base.SetCheckCollisions(false);
    EXPECT_TRUE(Base.MoveTo({0, 1.6f, -2}, false, false));
    EXPECT_THAT(Camera().Translation(), IsNear(TVector3(0, 1.6f, -2)));
    // The query that had an answer with collisions on now gives none, so users of the height must
    // cope with an empty result.
    EXPECT_FALSE(Base.Height(Camera().Translation()).has_value());
}

TEST_F(Navigation, TheMoveCallbackSeesThePositionThatCollisionsCorrected)
{
    std::vector<TVector3> proposed;
    // Answers with a position other than the one offered, which shows both what the callback is
    // given and that its answer is where the camera goes.
    Base.OnMoveAllowed = [&](TTarnNavigation&, const TVector3&, const TVector3& position, float,
                             bool) -> std::optional<TVector3> {
        proposed.push_back(position);
        return position + TVector3(0, 1, 0);
    };
    // The world slides only along its first item.
    Viewport.Items().Remove(Scene);
    Viewport.Items().Insert(0, Scene);
    LookFrom({0, 1.6f, 1.3f});
    // The target is 0.1 from the wall, closer than the radius of 0.25. Sliding keeps the sideways
    // part of the move and holds Z back above 1.2.
    Base.MoveTo({0.5f, 1.6f, 1.1f}, false, false);
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_GT(proposed[0].Z, 1.2f) << "slid along the wall";
    EXPECT_GT(proposed[0].X, 0);
    EXPECT_THAT(Camera().Translation(), IsNear(proposed[0] + TVector3(0, 1, 0)));

    Base.OnMoveAllowed = [](TTarnNavigation&, const TVector3&, const TVector3&, float, bool) {
        return std::optional<TVector3>();
    };
    // The target is in front of the wall and above it, with nothing in the way, so it is the empty
    // answer that refuses the move.
    EXPECT_FALSE(Base.MoveTo({0, 5, 3}, false, false));
}

TEST_F(Navigation, ZoomingInStopsAtWallsWhileZoomingOutPassesThem)
{
    Base.Zoom(30);
    EXPECT_GT(Camera().Translation().Z, 1);

    // Facing away from the wall, the camera backs through it when zooming out. Collisions are
    // ignored for that zoom only, and the setting must read true afterwards.
    LookFrom({0, 1.6f, 3}, {0, 0, 1});
    EXPECT_TRUE(Base.Zoom(-30));
    EXPECT_LT(Camera().Translation().Z, -1);
    EXPECT_TRUE(Base.CheckCollisions());
}

TEST_F(Navigation, OrthographicZoomScalesTheSizeExponentially)
{
    Orthographic(10);
    Camera().Orthographic().SetHeight(6);
    // A zoom of 30 divides the size by e: 10 becomes 3.68 and 6 becomes 2.21, so the proportions
    // stay.
    EXPECT_TRUE(Base.Zoom(30));
    EXPECT_NEAR(Camera().Orthographic().Width(), 10 / std::numbers::e, 1e-5f);
    EXPECT_NEAR(Camera().Orthographic().Height(), 6 / std::numbers::e, 1e-5f);

    TCapturedWarnings warnings;
    // With both sizes 0 there is nothing to scale, so the zoom returns false and warns once.
    Camera().Orthographic().SetWidth(0);
    Camera().Orthographic().SetHeight(0);
    EXPECT_FALSE(Base.Zoom(30));
    EXPECT_THAT(warnings.Texts(),
                testing::ElementsAre(testing::HasSubstr("Scaling orthographic view is not possible")));
}

TEST_F(Navigation, TheWheelZoomsOnlyWhenZoomIsEnabled)
{
    // The base starts with zoom disabled and leaves the wheel unhandled.
    EXPECT_FALSE(Container.TurnWheel(1));
    Base.SetZoomEnabled(true);
    EXPECT_TRUE(Container.TurnWheel(1));
    EXPECT_LT(Camera().Translation().Z, 3);
}

TEST_F(Navigation, APausedWorldOrAnAnimatedCameraTakesNoInput)
{
    Base.SetZoomEnabled(true);
    Viewport.Items().Paused = true;
    // The pause shows in the input in use, and a direct call of Zoom is refused as well.
    EXPECT_TRUE(Base.UsingInput().IsEmpty());
    EXPECT_FALSE(Base.Zoom(1));
    Viewport.Items().Paused = false;

    Camera().AnimateTo({{0, 5, 5}, {0, 0, -1}, {0, 1, 0}}, 1);
    EXPECT_FALSE(Base.Valid());
    // The animation lasts 1 second, and the extra 0.1 makes sure that the ticks get past its end.
    Run(1.1f);
    EXPECT_TRUE(Base.Valid());
}

TEST_F(Navigation, UnderAnotherControlItFailsOnceAndThenDoesNothing)
{
    TTarnUserInterface& plain = Container.Add<TTarnUserInterface>();
    TTarnNavigation& lost = Container.Create<TTarnNavigation>();
    lost.SetName("Lost");
    plain.InsertFront(lost);

    // The order matters: the first call raises the error and later ones just return false. Camera
    // has nothing to return without a viewport, so it still raises an error of its own.
    EXPECT_ERROR((void)lost.Valid(), EError,
                 "TTarnNavigation should be only added as an immediate child of TTarnViewport, otherwise it does not "
                 "do anything");
    EXPECT_FALSE(lost.Valid());
    EXPECT_ERROR((void)lost.Camera(), EViewportNotAssigned,
                 "Viewport not assigned, cannot get Camera properties (from Lost TTarnNavigation)");
}

TEST_F(Navigation, AssignCopiesTheCommonSettings)
{
    TTarnWalkNavigation& walk = Viewport.Create<TTarnWalkNavigation>();
    walk.SetRadius(2);
    walk.SetInput(TNavigationInput::niNormal);
    walk.SetModelBox({{0, 0, 0}, {1, 1, 1}});
    walk.SetCursor(TMouseCursor::mcHand);
    // The source is a walk navigation and the target the plain base, so only settings known to
    // both can be copied.
    Base.Assign(walk);
    EXPECT_EQ(Base.Radius(), 2);
    EXPECT_EQ(Base.Input(), TNavigationInput::niNormal);
    EXPECT_EQ(Base.ModelBox(), walk.ModelBox());
    EXPECT_EQ(Base.Cursor(), TMouseCursor::mcHand);
}

TEST_F(Navigation, DesignsKeepThePublishedSettingsOfNavigations)
{
    auto& viewport = dynamic_cast<TTarnViewport&>(StringToComponent(
        R"({"$$ClassName": "TTarnViewport", "$Children": [
            {"$$ClassName": "TTarnWalkNavigation", "Gravity": false, "MoveSpeed": 3, "ClimbHeight": 0.25,
             "MouseDragMode": "mdRotate", "CheckCollisions": false}]})",
        Container));
    // The navigation listed among the children becomes the viewport's, with no call to set it.
    const auto* walk = dynamic_cast<const TTarnWalkNavigation*>(viewport.Navigation());
    ASSERT_NE(walk, nullptr);
    EXPECT_FALSE(walk->Gravity());
    EXPECT_EQ(walk->MoveSpeed(), 3);
    EXPECT_EQ(walk->ClimbHeight(), 0.25f);
    EXPECT_EQ(walk->MouseDragMode(), TMouseDragMode::mdRotate);
    EXPECT_FALSE(walk->CheckCollisions());
    // Not mentioned in the text, so it keeps its initial value.
    EXPECT_TRUE(walk->FullSize());

    TTarnExamineNavigation examine;
    examine.SetRotationEnabled(false);
    examine.SetZoomSpeed(2);
    TTarnExamineNavigation copy;
    // The copy goes through the stored form, so a setting that is not stored would be lost here.
    // ZoomEnabled was left alone and reads true, the start value of examining, where the base
    // starts with false.
    InternalAssignUsingSerialization(copy, examine);
    EXPECT_FALSE(copy.RotationEnabled());
    EXPECT_EQ(copy.ZoomSpeed(), 2);
    EXPECT_TRUE(copy.ZoomEnabled());
}

TEST(NavigationRegistration, OffersFlyingAsWalkingWithoutGravity)
{
    RegisterViewport();
    std::vector<std::string> captions;
    for (const TRegisteredComponent& entry : RegisteredComponents())
        if (entry.Caption.size() == 2 && entry.Caption[0] == "Navigation")
            captions.push_back(entry.Caption[1]);
    // Both the number and the order are fixed, so another entry under this caption has to be added
    // here too.
    EXPECT_THAT(captions, testing::ElementsAre("Fly (Walk with Gravity=false)", "Walk", "Examine", "2D"));

    const TRegisteredComponent& fly =
        *std::ranges::find_if(RegisteredComponents(), [](const TRegisteredComponent& entry) {
            return entry.Caption.size() == 2 && entry.Caption[1] == "Fly (Walk with Gravity=false)";
        });
    TTarnWalkNavigation walk;
    // Flying has no class of its own: OnCreate adjusts a plain walk navigation.
    fly.OnCreate(walk);
    EXPECT_FALSE(walk.Gravity());
}

} // namespace
} // namespace tarn
