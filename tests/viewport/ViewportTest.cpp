/*
 * Checks that a viewport, its camera, its world and its navigation stay consistent while they are
 * replaced, freed, paused, saved or loaded. The fixture supplies a viewport in a container and a
 * scene in the viewport's world; tests about loading or automatic settings make viewports of their
 * own. Time, projection and drawing move on with `Frame`, so what depends on them is checked after
 * it. Objects join `Items` before they become its main scene or camera.
 */
#include "ViewportFixture.h"
#include "base/Guards.h"
#include "base/component/Design.h"
#include "base/json/Json.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "ui/controls/RectangleControl.h"
#include "viewport/SceneManager.h"
#include "viewport/navigation/ExamineNavigation.h"
#include "viewport/navigation/Navigation.h"
#include "viewport/navigation/WalkNavigation.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/grouping/TransformNode.h"

#include <numbers>

namespace tarn {
namespace {

using testing::ElementsAre;

TEST_F(TViewportTest, MakesItsCameraInItsWorldUnlessADesignBringsOne)
{
    TTarnCamera* camera = Viewport.Camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->World(), &Viewport.Items());
    EXPECT_EQ(Viewport.InternalCamera(), camera);
    EXPECT_FALSE(Viewport.InternalDesignManipulation());

    // While this value is set, a new viewport takes itself to be part of a design and makes no
    // camera, as the design brings one. The guard stands before `loaded` because the constructor
    // already depends on the value.
    const TScopedValue loading(InternalLoadingComponent, 1);
    const TTarnViewport loaded;
    EXPECT_EQ(loaded.Camera(), nullptr);
}

TEST_F(TViewportTest, ForgetsAFreedCameraAndShowsThatItHasNone)
{
    Frame();
    Viewport.Camera()->Free();
    EXPECT_EQ(Viewport.Camera(), nullptr);

    Frame();
    // The notice is found by its type among the viewport's controls. Without one the search gives
    // the end, which the ASSERT below keeps from being dereferenced.
    const auto notice = std::ranges::find_if(Viewport.Controls(), [](TTarnUserInterface* control) {
        return dynamic_cast<TTarnRectangleControl*>(control) != nullptr;
    });
    ASSERT_NE(notice, Viewport.Controls().end());
    EXPECT_TRUE((*notice)->Exists());
    // The clear colour, under a notice in the opposite colour.
    EXPECT_EQ(ColorAt(5, 5), TVector3Byte(26, 26, 26));
}

TEST_F(TViewportTest, GetsANewWorldForAFreedOne)
{
    TTarnRootTransform& old = Viewport.Items();
    old.Free();
    // Only the address of `old` is used after `Free`. `Items` returns a reference, so it must have
    // a world to give; the new one is empty, without even a camera.
    EXPECT_NE(&Viewport.Items(), &old);
    EXPECT_EQ(Viewport.Items().Count(), 0u);
}

TEST_F(TViewportTest, RefusesCameraCallbacksChangedFromOutside)
{
    Viewport.Camera()->InternalOnSceneBoundViewpointChanged = {};
    // One emptied callback is enough for `SetCamera` to refuse, even when the camera is to be
    // replaced by none.
    EXPECT_ERROR(Viewport.SetCamera(nullptr), ECheckFailed,
                 "Inconsistent values of internal TTarnCamera callbacks; do not modify "
                 "TTarnCamera.InternalXxx callbacks manually.");
}

TEST_F(TViewportTest, PassesTheMainCameraOnToANewCamera)
{
    TTarnCamera& other = Viewport.Items().Create<TTarnCamera>();
    // The new camera joins the world before it is set, as a frame through a camera of another
    // world throws.
    Viewport.Items().Add(other);
    Viewport.Items().SetMainCamera(Viewport.Camera());
    Viewport.SetCamera(&other);
    EXPECT_EQ(Viewport.Items().MainCamera(), &other);
}

TEST_F(TViewportTest, LooksAtTheWholeWorldWithoutAMainScene)
{
    Viewport.Items().SetMainScene(nullptr);
    Viewport.Items().Remove(Scene);
    Viewport.AssignDefaultCamera();
    EXPECT_THAT(Viewport.Camera()->WorldView().Translation, IsNear(TVector3(0, 0, 10)));
    EXPECT_THAT(Viewport.Camera()->WorldView().Direction, IsNear(TVector3(0, 0, -1)));

    // A box of size 2 is seen from its front face plus twice its size.
    Load("Shape { geometry Box { } }");
    Viewport.Items().SetMainScene(nullptr);
    Viewport.Items().Add(Scene);
    Viewport.AssignDefaultCamera();
    EXPECT_THAT(Viewport.Camera()->WorldView().Translation, IsNear(TVector3(0, 0, 5)));
}

TEST_F(TViewportTest, TakesTheBoundViewpointOnlyWithAutoCamera)
{
    Load("Viewpoint { position 1 2 3 }");
    Frame();
    EXPECT_THAT(Viewport.Camera()->WorldView().Translation, IsNear(TVector3(0, 0, 0)));

    TTarnViewport automatic(TTarnViewport::TDesignUse::Never);
    automatic.SetFullSize(true);
    automatic.SetAutoCamera(true);
    Container.Controls().InsertFront(automatic);
    automatic.Items().SetMainScene(nullptr);
    TTarnScene& scene = automatic.Items().Create<TTarnScene>();
    automatic.Items().Add(scene);
    automatic.Items().SetMainScene(&scene);
    // Scene and camera are tied to the world before the load, so that the Viewpoint which the load
    // binds has a camera to move.
    automatic.Items().SetMainCamera(automatic.Camera());
    scene.Load(ModelFromText(ClassicFile("Viewpoint { position 1 2 3 }")));
    Frame();
    EXPECT_THAT(automatic.Camera()->WorldView().Translation, IsNear(TVector3(1, 2, 3)));
    Container.Controls().Remove(automatic);
}

TEST_F(TViewportTest, ProjectsWithDefaultsWithoutACamera)
{
    Viewport.SetCamera(nullptr);
    const TProjection projection = Viewport.CalculateProjection();
    EXPECT_EQ(projection.ProjectionType, TProjectionType::ptPerspective);
    EXPECT_EQ(projection.ProjectionNear, 1);
    EXPECT_EQ(projection.ProjectionFar, 1000);
    // A quarter of pi along the height, the smaller side of 200 x 150.
    EXPECT_NEAR(projection.PerspectiveAnglesRad.Y, std::numbers::pi / 4, 1e-6);
    EXPECT_GT(projection.PerspectiveAnglesRad.X, projection.PerspectiveAnglesRad.Y);
}

TEST_F(TViewportTest, GivesTheCameraAndTheContextItsProjection)
{
    Viewport.InternalDistortFieldOfViewY = 2;
    Frame();
    const TProjection& projection = Viewport.Projection();
    EXPECT_EQ(projection.ProjectionNear, TTarnCamera::DefaultProjectionNear);
    EXPECT_EQ(projection.ProjectionFar, 0);
    // The factor applies to the angle, not to its tangent: 2 * 45 = 90 degrees, where doubling the
    // tangent would give about 79.
    EXPECT_NEAR(projection.PerspectiveAnglesRad.Y, std::numbers::pi / 2, 1e-5);
    EXPECT_EQ(Viewport.Camera()->ProjectionMatrix(), projection.Matrix(200.0f / 150));
}

TEST_F(TViewportTest, KeepsTheBoxOfTheWorldUntilTheWorldChanges)
{
    Load("Shape { geometry Box { } }");
    EXPECT_THAT(Viewport.ItemsBoundingBox().Data[1], IsNear(TVector3(1, 1, 1)));

    TTarnTransform& moved = Viewport.Items().Create<TTarnTransform>();
    TTarnScene& second = moved.Create<TTarnScene>();
    second.Load(ModelFromText(ClassicFile("Shape { geometry Box { } }")));
    moved.Add(second);
    moved.SetTranslation({10, 0, 0});
    Viewport.Items().Add(moved);
    // The upper corner follows the parent of the scene: 10 + 1 = 11, then 20 + 1 = 21 after the
    // next move. A box kept for too long would still give the old corner.
    EXPECT_THAT(Viewport.ItemsBoundingBox().Data[1], IsNear(TVector3(11, 1, 1)));
    moved.SetTranslation({20, 0, 0});
    EXPECT_THAT(Viewport.ItemsBoundingBox().Data[1], IsNear(TVector3(21, 1, 1)));

    moved.SetExists(false);
    EXPECT_THAT(Viewport.ItemsBoundingBox().Data[1], IsNear(TVector3(1, 1, 1)));
    Viewport.Items().Remove(moved);
    // `Remove` took `moved` out of the tree but did not destroy it. Outside the world, its
    // existing again must not bring the 21 back.
    moved.SetExists(true);
    EXPECT_THAT(Viewport.ItemsBoundingBox().Data[1], IsNear(TVector3(1, 1, 1)));
}

TEST_F(TViewportTest, KeepsOneNavigationAtTheBack)
{
    TTarnNavigation& first = Viewport.Create<TTarnNavigation>();
    TTarnNavigation& second = Viewport.Create<TTarnNavigation>();
    EXPECT_EQ(Viewport.Navigation(), nullptr);
    // Creating a navigation does not put it to use. Setting one takes the former out of the
    // controls and puts the new one at index 0, behind the others.
    Viewport.SetNavigation(&first);
    Viewport.SetNavigation(&second);
    EXPECT_EQ(Viewport.Navigation(), &second);
    EXPECT_EQ(&Viewport.Controls(0), &second);
    EXPECT_FALSE(Viewport.IndexOfControl(first));
    Viewport.SetNavigation(nullptr);
    EXPECT_EQ(Viewport.Navigation(), nullptr);
}

TEST_F(TViewportTest, StopsTheWorldWhilePaused)
{
    Load("DEF T TimeSensor { loop TRUE }");
    Frame();
    const double before = Scene.Time();
    Viewport.Items().Paused = true;
    EXPECT_TRUE(Viewport.AllowSuspendForInput());
    Frame(0.25);
    EXPECT_EQ(Scene.Time(), before);

    Viewport.Items().Paused = false;
    Viewport.Items().TimeScale = 2;
    Frame(0.25);
    // 0.25 s at twice the speed makes 0.5 s. The 0.25 s of the paused frame are not made up for,
    // or at least 0.75 s would have passed.
    EXPECT_NEAR(Scene.Time(), before + 0.5, 1e-6);
}

TEST_F(TViewportTest, WarnsOfDeprecatedSettingsWhenLoaded)
{
    const TCapturedWarnings warnings;
    TTarnViewport& loaded = Container.Create<TTarnViewport>(TTarnViewport::TDesignUse::Never);
    loaded.SetName("Old");
    loaded.UseGlobalFog = false;
    // The two calls play the start and the end of a load without a design to read. `ElementsAre`
    // with a single matcher also demands that no other warning comes.
    loaded.InternalLoading();
    loaded.InternalLoaded();
    EXPECT_THAT(warnings.Texts(),
                ElementsAre(testing::StartsWith("UseGlobalFog is deprecated (on TTarnViewport named \"Old\")")));
}

TEST_F(TViewportTest, WarnsOfAnOldAutomaticNavigationButNotOfTheNewOne)
{
    const TCapturedWarnings warnings;
    TTarnComponent& owner = Container.Create<TTarnComponent>();
    StringToComponent(R"({"$$ClassName": "TTarnViewport", "Name": "Old", "AutoNavigation": true})", owner);
    EXPECT_THAT(warnings.Texts(), ElementsAre(testing::StartsWith("Viewport named \"Old\" uses AutoNavigation")));

    auto& automatic = dynamic_cast<TTarnAutoNavigationViewport&>(
        StringToComponent(R"({"$$ClassName": "TTarnSceneManager", "Name": "New", "AutoNavigation": true})", owner));
    EXPECT_TRUE(automatic.AutoNavigation());
    // `warnings` still holds the text about "Old", so the check asks only that none names "New".
    EXPECT_THAT(warnings.Texts(), testing::Not(testing::Contains(testing::HasSubstr("\"New\" uses AutoNavigation"))));
}

TEST_F(TViewportTest, PlacesTheCameraFor2D)
{
    Viewport.Setup2D();
    EXPECT_EQ(Viewport.Camera()->ProjectionType(), TProjectionType::ptOrthographic);
    EXPECT_THAT(Viewport.Camera()->WorldView().Translation, IsNear(TVector3(0, 0, 500)));
    // With AutoCamera on, a bound viewpoint could take the camera away from this place.
    EXPECT_FALSE(Viewport.AutoCamera());
}

// Counts the calls it gets, whichever component sends them.
struct TCameraWatcher {
    void Changed(TTarnComponent&) { ++Changes; }
    int Changes = 0;
};

TEST_F(TViewportTest, TellsOfCameraMovesAndAsksForARedrawAfterChanges)
{
    TCameraWatcher watcher;
    Viewport.OnCameraChanged = Bind<&TCameraWatcher::Changed>(&watcher);
    Viewport.Camera()->SetTranslation({0, 0, 3});
    EXPECT_EQ(watcher.Changes, 1);

    Load("DEF T Transform { children Shape { geometry Box { } } }");
    Frame();
    // The frame before this settles what the load changed. The next one, with nothing new, must
    // ask for no redraw, or an idle viewport would be drawn again and again. After the node moves,
    // only an increase is asked for, not a number.
    const int before = Container.Invalidations;
    Frame();
    EXPECT_EQ(Container.Invalidations, before);
    Scene.Node<TTransformNode>("T").SetTranslation({1, 0, 0});
    Frame();
    EXPECT_GT(Container.Invalidations, before);
}

TEST_F(TViewportTest, BuildsTheNodesOfItsWorldAndItsNavigation)
{
    TTarnWalkNavigation& walk = Viewport.Create<TTarnWalkNavigation>();
    walk.SetClimbHeight(0);
    Viewport.SetNavigation(&walk);
    const TNodePtr<TX3DRootNode> root = Viewport.InternalBuildNode("file:///tmp/saved.x3dv", TUrlProcessing::suNone);
    // The camera becomes a viewpoint; without a climbing height, the avatar has two sizes.
    const std::string outline = Outline(*root);
    EXPECT_THAT(outline, testing::HasSubstr("Viewpoint {"));
    // `EndsWith` also fixes the order: the NavigationInfo comes last, after the viewpoint.
    EXPECT_THAT(outline, testing::EndsWith("NavigationInfo { avatarSize [ 0.25, 1.6, ] type [ \"WALK\", "
                                           "\"ANY\", ] }"));
}

TEST_F(TViewportTest, ComesBackFromADesignWithItsCamera)
{
    TTarnComponent& owner = Container.Create<TTarnComponent>();
    TTarnViewport& saved = owner.Create<TTarnViewport>(TTarnViewport::TDesignUse::Never);
    saved.SetName("Main");
    saved.Camera()->SetName("Eye");
    saved.Camera()->SetTranslation({1, 2, 3});
    saved.Transparent = true;
    // The navigation belongs to `owner`, not to the viewport, and has to be saved with the
    // viewport all the same.
    saved.SetNavigation(&owner.Create<TTarnExamineNavigation>());
    const std::string design = TJson::Stringify(ComponentToJson(saved));

    auto& loaded = dynamic_cast<TTarnViewport&>(StringToComponent(design, Container.Create<TTarnComponent>()));
    ASSERT_NE(loaded.Camera(), nullptr);
    EXPECT_EQ(loaded.Camera()->Name(), "Eye");
    EXPECT_EQ(loaded.Camera()->World(), &loaded.Items());
    EXPECT_THAT(loaded.Camera()->Translation(), IsNear(TVector3(1, 2, 3)));
    EXPECT_TRUE(loaded.Transparent);
    // The camera of the design is alone in the world: another one made by the viewport itself
    // would give 2.
    EXPECT_EQ(loaded.Items().Count(), 1u);
    EXPECT_NE(dynamic_cast<TTarnExamineNavigation*>(loaded.Navigation()), nullptr);
}

} // namespace
} // namespace tarn
