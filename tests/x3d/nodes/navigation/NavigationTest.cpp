/*
 * Checks viewpoints, billboards and collision nodes, and the code that writes a camera as X3D
 * nodes or text. Models parsed from short texts are searched for their first viewpoint, whose view
 * is compared vector by vector. Nodes that report to a scene, or need to be told about the camera,
 * are made directly in code. The camera tests close the circle: a view is written out, read back
 * and must be the same.
 */
#include "base/ApplicationProperties.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/nodes/navigation/CameraNodes.h"
#include "x3d/nodes/navigation/NavigationNodes.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/support/ModelText.h"
#include "x3d/support/RecordingScene.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Pair;

// The graph must hold a viewpoint. The view is returned by value because callers pass a temporary
// graph that ends with their statement.
TViewWithGravity FirstView(TX3DNode& root)
{
    return TryFindNodeState<TAbstractViewpointNode>(root)->Node->GetView();
}

// The tolerance allows for angles given to few digits, such as 1.5708.
void ExpectView(const TViewWithGravity& actual, const TViewWithGravity& expected)
{
    EXPECT_THAT(actual.Translation, IsNear(expected.Translation, 1e-4));
    EXPECT_THAT(actual.Direction, IsNear(expected.Direction, 1e-4));
    EXPECT_THAT(actual.Up, IsNear(expected.Up, 1e-4));
    EXPECT_THAT(actual.GravityUp, IsNear(expected.GravityUp, 1e-4));
}

TEST(Viewpoint, ViewFollowsFieldsAndTransformation)
{
    // A quarter turn about Z takes up from +Y to -X, and the scale moves the default position from
    // z = 10 to 20. Directions keep unit length.
    const std::string rolled = "Transform { rotation 0 0 1 1.5708 scale 2 2 2 children ";
    // A direction wins over the orientation and is normalised. A zero gravityUp gives way to the
    // camera's own up, and gravityTransform FALSE keeps gravity out of the roll. The position
    // given to GeoViewpoint has no effect on the view.
    const std::pair<std::string, TViewWithGravity> cases[] = {
        {"Viewpoint { orientation 0 1 0 1.5708 }", {{{0, 0, 10}, {-1, 0, 0}, {0, 1, 0}}, {0, 1, 0}}},
        {"Viewpoint { orientation 0 1 0 1.5708 direction 2 0 0 }", {{{0, 0, 10}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 0}}},
        {rolled + "OrthoViewpoint { gravityUp 0 0 0 } }", {{{0, 0, 20}, {0, 0, -1}, {-1, 0, 0}}, {-1, 0, 0}}},
        {rolled + "Viewpoint { gravityTransform FALSE } }", {{{0, 0, 20}, {0, 0, -1}, {-1, 0, 0}}, {0, 1, 0}}},
        {"GeoViewpoint { position 10 20 30 }", {{{0, 0, 100'000}, {0, 0, -1}, {0, 1, 0}}, {0, 1, 0}}},
    };
    for (const auto& [text, view] : cases) {
        SCOPED_TRACE(text);
        ExpectView(FirstView(*ModelFromText(ClassicFile(text))), view);
    }
}

TEST(Viewpoint, ZeroVectorWarnsAndGivesWayToTheOrientation)
{
    const TCapturedWarnings warnings;
    EXPECT_THAT(FirstView(*ModelFromText(ClassicFile("Viewpoint { up 0 0 0 }"))).Up, IsNear(Vector3(0, 1, 0)));
    EXPECT_THAT(warnings.Texts(), ElementsAre("VRML/X3D: Viewpoint \"up\" must not be zero, assuming defaults"));
}

TEST(Viewpoint, ShortOrthographicExtentIsCompletedWithDefaults)
{
    const auto viewpoint = MakeNode<TOrthoViewpointNode>();
    viewpoint->FdFieldOfView.SetValue({-3});
    // A missing edge is made up from the default size 2, not from the default right edge 1: the
    // rectangle reaches from x = -3 to -1.
    EXPECT_THAT(viewpoint->FieldOfViewRectangle(), IsNear(TFloatRectangle{-3, -1, 2, 2}));

    viewpoint->SetFieldOfView(3, 5);
    // Setting the fourth number fills the gap with the defaults -1 and 1. The right edge is now
    // really 1, so the width grows from 2 to 4.
    EXPECT_THAT(viewpoint->FdFieldOfView.Items(), ElementsAre(-3, -1, 1, 5));
    EXPECT_THAT(viewpoint->FieldOfViewRectangle(), IsNear(TFloatRectangle{-3, -1, 4, 6}));
}

TEST(Viewpoint, BindingGoesToTheStackOfTheNodesKind)
{
    TRecordingScene scene;
    const auto viewpoint = scene.Make<TViewpointNode>();
    const auto navigation = scene.Make<TNavigationInfoNode>();
    viewpoint->SetBound(true);
    // Letting go is a request like any other and must reach the stack as false, even though this
    // node was never bound.
    navigation->SetBound(false);

    EXPECT_THAT(scene.Viewpoints.Requests, ElementsAre(Pair(viewpoint.Get(), true)));
    EXPECT_THAT(scene.NavigationInfos.Requests, ElementsAre(Pair(navigation.Get(), false)));
}

TEST(Billboard, TurnsItsFrontToTheCamera)
{
    struct TCase {
        TVector3 Axis;
        TViewVectors Camera;
        TVector3 Front;
        TVector3 Up;
    };
    // The billboard stands at (1, 0, 0). From there the first camera is at (5, 3, 0), and about a
    // vertical axis only the (5, 0, 0) part counts. The third camera lies on the axis, which gives
    // no direction to turn to, so nothing turns. With a zero axis the front points straight at the
    // camera and takes over its up vector.
    const TCase cases[] = {
        {{0, 1, 0}, {{6, 3, 0}, {0, 0, -1}, {0, 1, 0}}, {1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {{1, 0, -4}, {0, 0, 1}, {0, 1, 0}}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {{1, 5, 0}, {0, -1, 0}, {1, 0, 0}}, {0, 0, 1}, {0, 1, 0}},
        {{0, 0, 0}, {{1, 5, 0}, {0, -1, 0}, {1, 0, 0}}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const TCase& each : cases) {
        const auto billboard = MakeNode<TBillboardNode>();
        billboard->SetAxisOfRotation(each.Axis);
        // The camera has to be known before the transformation is applied, as the turn is worked
        // out from it.
        billboard->InternalCameraChanged(each.Camera);

        TTransformation placed;
        placed.Translate({1, 0, 0});
        billboard->ApplyTransform(placed);
        EXPECT_THAT(placed.Transform.MultDirection({0, 0, 1}), IsNear(each.Front));
        EXPECT_THAT(placed.Transform.MultDirection({0, 1, 0}), IsNear(each.Up));
        // The turn must go into the inverse as well, or the two matrices would no longer cancel
        // out.
        EXPECT_THAT(placed.Transform * placed.InverseTransform, IsNear(TMatrix4::Identity()));
    }
}

TEST(Collision, DecidesWhatIsShownAndWhatCollides)
{
    const auto root = ModelFromText(ClassicFile(R"(
        Collision { proxy DEF Proxy Shape {} children DEF Replaced Shape {} }
        Collision { enabled FALSE proxy DEF Unused Shape {} children DEF Off Shape {} }
        Collision { children LOD { children [ DEF Plain Shape {} DEF Far Shape {} ] } })"));

    std::vector<std::string> shapes;
    Traverse(*root, TShapeNode::ClassInfo, [&](TX3DNode& node, TX3DGraphTraverseStateStack& stack, auto*) {
        shapes.push_back(node.X3DName() + (stack.Top().InsideInvisible ? " hidden" : "") +
                         (stack.Top().InsideIgnoreCollision ? " passable" : ""));
        return TTraversal::Continue;
    });
    // A proxy collides unseen while the children are seen but let the player through. When
    // disabled, the proxy is not visited at all. Of the LOD only the first level is visited, with
    // neither mark.
    EXPECT_THAT(shapes, ElementsAre("Proxy hidden", "Replaced passable", "Off passable", "Plain"));
}

TEST(CameraNodes, TextAndNodesGiveTheCameraBack)
{
    using enum TX3DCameraVersion;
    for (const TX3DCameraVersion version : {cvVrml1_Inventor, cvVrml2_X3d}) {
        for (const TVector3 gravityUp : {TVector3{0, 1, 0}, TVector3{0, 0, 1}}) {
            // The up vector is of unit length, square to the direction and tilted, so a lost roll
            // would show. The second gravity differs from it, so the two cannot be mixed up
            // unnoticed.
            const TViewWithGravity view = {{{1, 2, 3}, {1, 0, 0}, {0, 0.6f, 0.8f}}, gravityUp};
            TMakeX3DViewpoint camera = {version, false, view.Translation, view.Direction, view.Up, gravityUp};
            camera.PerspectiveFieldOfView = 1;
            SCOPED_TRACE(camera.ToString());

            ExpectView(FirstView(*camera.ToNode().Top), view);
            const std::string header = version == cvVrml2_X3d ? ClassicFile("") : "#VRML V1.0 ascii\n";
            ExpectView(FirstView(*ModelFromText(header + camera.ToString())), view);

            camera.Xml = true;
            // Only the newer version is tried as XML.
            if (version == cvVrml2_X3d)
                ExpectView(FirstView(*ModelFromText(XmlFile(camera.ToString()))), view);
        }
    }
}

TEST(CameraNodes, TextHasOnlyTheFieldsThatDiffer)
{
    TMakeX3DViewpoint camera = {.Xml = false, .PerspectiveFieldOfView = 0.7855f};
    // The program that is named is this one.
    EXPECT_THAT(camera.ToString(), HasSubstr("\n# Use " + ApplicationName() + " \"Clipboard -> Print Current"));
    // Position and orientation are written even at their defaults. The field of view is not, as
    // 0.7855 is close enough to the default of a quarter of pi, 0.7854.
    EXPECT_THAT(camera.ToString(),
                EndsWith("#   gravityUp 0 1 0\nViewpoint {\n  position 0 0 10\n  orientation 0 0 1 0\n}"));

    // Members not named here go back to their defaults, and by default the text is XML.
    camera = {.CenterOfRotation = {1, 2, 3}, .AutoCenterOfRotation = true, .PerspectiveFieldOfView = 1};
    EXPECT_THAT(camera.ToString(), EndsWith("\n  centerOfRotation=\"1 2 3\"\n  fieldOfView=\"1.000000\"\n"
                                            "  autoCenterOfRotation=\"TRUE\"\n/>"));
}

} // namespace
} // namespace tarn
