/*
 * Loads small X3D texts into a live scene and checks how its stacks of bindable nodes react to
 * binding, unbinding, removal and routing, and what the bound viewpoint and navigation node then
 * do to a camera. The last node of a stack is the bound one, and event logs hold the order in
 * which nodes lose and gain that place. Most camera tests call InternalUpdateCamera by hand, its
 * last argument telling whether the camera may glide; SceneBoundViewTest hooks the viewpoint stack
 * instead, so that the camera follows each binding.
 */
#include "base/time/FramesPerSecond.h"
#include "scene/bindables/NavigationSettings.h"
#include "scene/bindables/SceneView.h"
#include "scene/core/SceneFixture.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"
#include "x3d/nodes/navigation/ViewpointNode.h"

namespace tarn {
namespace {

struct SceneBindablesTest : TLiveSceneTest {
    TAbstractBindableNode& Bindable(std::string_view name) { return Scene.Node<TAbstractBindableNode>(name); }

    // Names run from the bottom of the stack to its top, so the last letter is the bound
    // viewpoint. Nodes without a DEF name add nothing.
    std::string Viewpoints()
    {
        std::string names;
        for (const auto& node : Scene.ViewpointStack().Items())
            names += node->X3DName();
        return names;
    }
};

TEST_F(SceneBindablesTest, BindingSwapsWithTheTopAndUnbindingUncovers)
{
    Load("DEF A Viewpoint {} DEF B Viewpoint {} DEF C Viewpoint {}");
    Bindable("B").SetBound(true);
    Bindable("C").SetBound(true);

    // One log listens to both nodes, so it also proves the order between them: C reports its loss
    // before B reports its gain.
    TEventLog log(&Bindable("B"));
    log.Watch(Bindable("C").EventIsBound);
    Bindable("B").SetBound(true);
    EXPECT_EQ(Viewpoints(), "ACB");
    EXPECT_EQ(log.Take(), "isBound FALSE, isBound TRUE, bindTime 0");

    // C lies below B by now, so taking it out leaves the bound node alone and sends no event. A is
    // then right below B, ready to be uncovered.
    Bindable("C").SetBound(false);
    EXPECT_EQ(log.Take(), "");

    Scene.NodeFreeRemovingFromAllParents(Bindable("B"));
    EXPECT_EQ(Viewpoints(), "A");
    EXPECT_TRUE(Bindable("A").Bound());
}

TEST_F(SceneBindablesTest, LoadingBindsTheInitialViewpointAndWhatItIsRoutedTo)
{
    const TTemporaryFolder folder;
    folder.Write("inner.x3dv", ClassicFile("Viewpoint { description \"Inner\" }"));
    // Must be set before Load, since loading binds the initial viewpoint. Index 1 means B: the
    // inlined viewpoint is left out of the count of 2, though its description still finds it.
    Scene.InitialViewpointIndex = 1;
    Load("Inline { url \"inner.x3dv\" } NavigationInfo {} DEF A Viewpoint {} DEF B OrthoViewpoint {}"
         "DEF Dark NavigationInfo { headlight FALSE } ROUTE B.isBound TO Dark.set_bind",
         folder.Path("outer.x3dv"));

    EXPECT_EQ(Viewpoints(), "B");
    EXPECT_EQ(Scene.ViewpointsCount(), 2);
    EXPECT_NE(Scene.GetViewpoint("Inner").Node, nullptr);
    EXPECT_FALSE(Scene.HeadlightOn());

    // Unbinding B sends isBound FALSE along the route, so Dark is unbound too and the first
    // NavigationInfo, whose headlight is on by default, comes back on top.
    Scene.MoveToViewpoint(0);
    EXPECT_TRUE(Scene.HeadlightOn());
}

TEST_F(SceneBindablesTest, OrthoViewpointsGiveASizeAndAnOrigin)
{
    // The origin is the share of the size that lies left of and below zero: -2 to 2 gives 2 / 4 =
    // 0.5. A height of zero has no such share and falls back to 0.5. With just the left edge
    // given, as -0.5, the width is still 2, so the origin is 0.5 / 2 = 0.25.
    const std::tuple<std::string, TVector2, TVector2> cases[] = {
        {"-2 -1 2 1", {4, 2}, {0.5f, 0.5f}}, {"0 0 8 0", {8, 0}, {0, 0.5f}}, {"-0.5", {2, 2}, {0.25f, 0.5f}}};

    for (const auto& [bounds, size, origin] : cases) {
        Load("OrthoViewpoint { fieldOfView [" + bounds + "] }");
        Scene.InternalUpdateCamera(Camera, {}, false);
        EXPECT_EQ(Vector2(Camera.Orthographic().Width(), Camera.Orthographic().Height()), size) << bounds;
        EXPECT_EQ(Camera.Orthographic().Origin(), origin) << bounds;
    }

    // The extents are lengths of the viewpoint's own coordinates, as those of a model in centimetres.
    Load("Transform { scale 0.01 0.01 0.01 children OrthoViewpoint { fieldOfView [ -200 -100 200 100 ] } }");
    Scene.InternalUpdateCamera(Camera, {}, false);
    EXPECT_EQ(Vector2(Camera.Orthographic().Width(), Camera.Orthographic().Height()), Vector2(4, 2));

    // So are its near and far planes.
    Load("Transform { scale 0.01 0.01 0.01 children Viewpoint { nearDistance 50 farDistance 2000 } }");
    Scene.InternalUpdateCamera(Camera, {}, false);
    EXPECT_FLOAT_EQ(Camera.ProjectionNear(), 0.5f);
    EXPECT_FLOAT_EQ(Camera.ProjectionFar(), 20);
}

TEST_F(SceneBindablesTest, TheCameraGoesToTheViewpointInWorldCoordinates)
{
    Scene.SetTranslation({10, 0, 0});
    Load("DEF T Transform { children Viewpoint { farDistance 50 } }"
         "DEF N NavigationInfo { avatarSize 0.5 visibilityLimit 9 transitionType [ \"FOO\" \"TELEPORT\" ] }");
    // Attached after Load, so the binding done there is not counted; the one call comes from
    // moving the viewpoint's parent.
    TCallCounter moves;
    Scene.OnBoundViewpointVectorsChanged = moves.Event();
    Transform("T").SetTranslation({0, 1, 0});
    Scene.FinishTransformationChanges();
    EXPECT_EQ(moves.Calls, 1);

    TEventLog log(&Bindable("N"));
    Scene.InternalUpdateCamera(Camera, {}, true);
    ExpectWarning("Unrecognized transitionType \"FOO\"");
    // FOO is skipped with a warning and the next entry, TELEPORT, is taken, so the transition
    // completes within the call.
    EXPECT_EQ(log.Take(), "transitionComplete TRUE");
    // The scene's shift, the Transform and the default position add up: (10, 0, 0) + (0, 1, 0) +
    // (0, 0, 10).
    EXPECT_THAT(Camera.Translation(), IsNear(Vector3(10, 1, 10)));
    EXPECT_FLOAT_EQ(Camera.ProjectionNear(), 0.3f);
    // The viewpoint's farDistance wins over the visibilityLimit of 9.
    EXPECT_EQ(Camera.ProjectionFar(), 50);
    EXPECT_EQ(Scene.InternalNavigationSettings().PreferredHeight, 2);

    Load(UnitBox);
    // With neither viewpoint nor navigation node, the camera glides to a view of the box, and the
    // near plane must not keep the 0.3 of the scene before.
    Scene.InternalUpdateCamera(Camera, Scene.BoundingBox(), true);
    EXPECT_TRUE(Camera.Animation());
    EXPECT_EQ(Camera.ProjectionNear(), 0);
    EXPECT_EQ(Scene.InternalNavigationSettings().MoveSpeed, 2);
}

TEST_F(SceneBindablesTest, AGlideEndsInTransitionCompleteOnceTheCameraIsThere)
{
    Load("DEF A Viewpoint {} DEF B Viewpoint { position 5 0 10 } "
         "DEF N NavigationInfo { transitionType \"LINEAR\" transitionTime 1 }");
    Scene.InternalUpdateCamera(Camera, {}, false);
    TEventLog log(&Bindable("N"));
    TFramesPerSecond frames;
    // The camera moves before the scene is updated, so the step that finishes a glide also reports
    // it. Steps of 0.5 and 0.6 seconds pass the transitionTime of 1 in the second.
    const auto step = [&](float seconds) {
        frames.InternalUpdateBegin();
        Camera.Update(seconds);
        Scene.Update(0);
        return log.Take();
    };

    Bindable("B").SetBound(true);
    Scene.InternalUpdateCamera(Camera, {}, true);
    EXPECT_EQ(step(0.5f), "");
    EXPECT_EQ(step(0.6f), "transitionComplete TRUE");
    EXPECT_THAT(Camera.Translation(), IsNear(Vector3(5, 0, 10)));
    EXPECT_EQ(step(1), "");

    // A glide that another replaces never ends; a camera already there has ended it.
    Bindable("A").SetBound(true);
    Scene.InternalUpdateCamera(Camera, {}, true);
    Bindable("B").SetBound(true);
    // No time has passed since A was bound, so the camera still stands at B and this glide is over
    // at once. The single event is its own.
    Scene.InternalUpdateCamera(Camera, {}, true);
    EXPECT_EQ(log.Take(), "transitionComplete TRUE");
    EXPECT_EQ(step(2), "");
}

TEST_F(SceneBindablesTest, AnAddedViewpointBringsBackTheCameraAndItsNavigation)
{
    Load("Viewpoint {}");
    Camera.Init({{1, 2, 3}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 1});
    Scene.AddViewpointFromNavigation({.Camera = &Camera, .Type = "FLY", .Radius = 1, .MoveSpeed = 7}, "Here");
    // The camera goes back to its defaults, so the position and gravity checked below can come
    // only from the added viewpoint.
    Camera.Init({{}, DefaultCameraDirection, DefaultCameraUp}, DefaultCameraUp);

    EXPECT_EQ(Scene.GetViewpointName(1), "Here");
    Scene.MoveToViewpoint(1);
    Scene.InternalUpdateCamera(Camera, {}, false);
    EXPECT_THAT(Camera.Translation(), IsNear(Vector3(1, 2, 3)));
    EXPECT_THAT(Camera.GravityUp(), IsNear(Vector3(0, 0, 1)));
    EXPECT_EQ(Scene.InternalNavigationSettings().MoveSpeed, 7);
}

TEST_F(SceneBindablesTest, ABoundNodeTakenOutOfTheGraphUncoversTheOneBelow)
{
    Load("DEF G Group { children DEF A Background {} } DEF B Background {}");
    // Loading has bound A, the first Background; binding B and then A puts A on top with B right
    // below.
    Bindable("B").SetBound(true);
    Bindable("A").SetBound(true);

    TEventLog log(&Bindable("B"));
    Scene.Node<TGroupNode>("G").FdChildren.Send(TMFNode());
    EXPECT_EQ(Scene.BackgroundStack().Items().back(), &Bindable("B"));
    EXPECT_EQ(log.Take(), "isBound TRUE, bindTime 0");
}

TEST_F(SceneBindablesTest, MovingToTheBoundViewpointBindsItAnew)
{
    Load("DEF A Viewpoint {} DEF B Viewpoint {} DEF N NavigationInfo {}");
    Bindable("B").SetBound(true);

    TEventLog log(&Bindable("B"));
    // B is bound already, so it is unbound and bound again to let listeners hear of the move.
    Scene.MoveToViewpoint(1);
    EXPECT_EQ(log.Take(), "isBound FALSE, bindTime 0, isBound TRUE, bindTime 0");

    Scene.SetHeadlightOn(false);
    EXPECT_FALSE(Scene.NavigationInfoStack().Top()->Headlight());
}

struct SceneBoundViewTest : SceneBindablesTest {
    SceneBoundViewTest()
    {
        // TELEPORT lets the tests read the view right after a binding. The hook is set after Load,
        // so the binding done by the load does not reach Follow and the explicit update places the
        // camera at A.
        Load("NavigationInfo { transitionType \"TELEPORT\" }"
             "DEF A Viewpoint { position 0 0 10  orientation 0 1 0 1.5707963  retainUserOffsets TRUE }"
             "DEF B Viewpoint { position 5 0 10 }"
             "DEF Still Viewpoint { position 0 9 0  jump FALSE  fieldOfView 0.5 }");
        // As a viewport does with its camera.
        Scene.ViewpointStack().OnBoundChanged = Bind<&SceneBoundViewTest::Follow>(this);
        Scene.InternalUpdateCamera(Camera, {}, false);
    }

    void Follow(TTarnComponent&) { Scene.InternalBoundViewpointChanged(Camera, {}); }
    void MoveTo(const TVector3& position) { Camera.SetWorldView({position, Camera.Direction(), Camera.Up()}); }
};

TEST_F(SceneBoundViewTest, AViewpointThatRetainsGivesBackWhatTheUserDidFromIt)
{
    // Forward along the viewpoint's direction, which is -X.
    MoveTo({-6, 0, 10});
    Bindable("B").SetBound(true);
    EXPECT_THAT(Camera.WorldView().Translation, IsNear(Vector3(5, 0, 10)));
    MoveTo({5, 0, 3});

    // Counted from where the viewpoint is now.
    Scene.Node<TViewpointNode>("A").SetPosition({0, 0, 20});
    // The user went 6 units along -X from A, and that offset is added to A's new position: (0, 0,
    // 20) + (-6, 0, 0).
    Bindable("A").SetBound(true);
    EXPECT_THAT(Camera.WorldView().Translation, IsNear(Vector3(-6, 0, 20)));
    EXPECT_THAT(Camera.WorldView().Direction, IsNear(Vector3(-1, 0, 0)));

    // B does not retain, so the move to (5, 0, 3) is forgotten.
    Bindable("B").SetBound(true);
    EXPECT_THAT(Camera.WorldView().Translation, IsNear(Vector3(5, 0, 10)));
}

TEST_F(SceneBoundViewTest, AViewpointThatDoesNotJumpLeavesTheViewUnlessTheUserChoseIt)
{
    MoveTo({-2, 0, 10});
    TEventLog log(&Bindable("Still"));
    Bindable("Still").SetBound(true);
    EXPECT_EQ(log.Take(), "isBound TRUE, bindTime 0");
    EXPECT_THAT(Camera.WorldView().Translation, IsNear(Vector3(-2, 0, 10)));
    // A jump of FALSE holds back the position, but the field of view is taken over.
    EXPECT_EQ(Camera.Perspective().FieldOfView(), 0.5f);

    // The viewpoint below, which retains, gives back what the user did from it.
    Bindable("Still").SetBound(false);
    EXPECT_THAT(Camera.WorldView().Translation, IsNear(Vector3(-2, 0, 10)));

    Scene.BindViewpointChosen(Scene.Node<TViewpointNode>("Still"));
    EXPECT_THAT(Camera.WorldView().Translation, IsNear(Vector3(0, 9, 0)));
    // B jumps and so takes the view away from (0, 9, 0); without this step the last check would
    // pass even if the move to Still, at index 2, did nothing.
    Bindable("B").SetBound(true);
    Scene.MoveToViewpoint(2);
    EXPECT_THAT(Camera.WorldView().Translation, IsNear(Vector3(0, 9, 0)));
}

} // namespace
} // namespace tarn
