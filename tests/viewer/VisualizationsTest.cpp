#include "images/Image.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "support/OpenGL.h"
#include "transform/camera/Camera.h"
#include "viewer/BoxLines.h"
#include "viewer/Viewer.h"
#include "viewer/ViewerLayers.h"
#include "window/menu/MenuItem.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/geometry3d/SphereNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shape/ShapeNode.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

/// Where the pixels of one colour lie in a picture.
struct TPixelArea {
    int MinX = INT_MAX;
    int MinY = INT_MAX;
    int MaxX = -1;
    int MaxY = -1;
    size_t Count = 0;
};

TPixelArea Area(const TTarnImage& image, const TVector3Byte& color)
{
    TPixelArea area;
    for (int y = 0; y < static_cast<int>(image.Height()); ++y)
        for (int x = 0; x < static_cast<int>(image.Width()); ++x)
            if (const uint8_t* pixel = image.PixelPtr(x, y); TVector3Byte(pixel[0], pixel[1], pixel[2]) == color) {
                area = {std::min(area.MinX, x), std::min(area.MinY, y), std::max(area.MaxX, x), std::max(area.MaxY, y),
                        area.Count + 1};
            }
    return area;
}

constexpr TVector3Byte Red{255, 0, 0};
constexpr TVector3Byte Green{0, 255, 0};
constexpr TVector3Byte Blue{0, 0, 255};
constexpr TVector3Byte Yellow{255, 255, 0};

/// Unlit, so that a colour stays the same on every pixel.
constexpr std::string_view RedBox = R"(#X3D V3.2 utf8
PROFILE Interchange
DEF Place Transform { children Shape {
  appearance Appearance { material UnlitMaterial { emissiveColor 1 0 0 } }
  geometry Box { size 2 2 2 } } })";

/// A square in the plane Z = 0, open on all four sides, and another that shares its right side.
constexpr std::string_view TwoQuads = R"(#X3D V3.2 utf8
PROFILE Interchange
Shape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0, 1 0 0, 1 1 0, 0 1 0] } coordIndex [0 1 2 3] } }
Shape { geometry IndexedFaceSet { coord DEF Second Coordinate { point [1 0 0, 2 0 0, 2 1 0, 1 1 0] }
  coordIndex [0 1 2 3] } })";

/// A viewer in screenshot mode, whose window is hidden and shows only the viewports.
class Visualizations : public testing::Test {
protected:
    static TCommandLine ScreenShotOptions()
    {
        TCommandLine options;
        options.ScreenShots.Requests.push_back(std::make_unique<TSingleScreenShot>(0, "shot.png"));
        return options;
    }

    Visualizations() { Viewer.Open(); }

    void Load(std::string_view text)
    {
        Viewer.LoadSceneCore(LoadNode(std::string(text), "", "model/x3d+vrml"), "", false);
    }

    /// Renders the window as the user sees it.
    std::unique_ptr<TTarnImage> Draw()
    {
        Window.DoRender();
        return Window.SaveScreen();
    }

    void LookFrom(const TVector3& position)
    {
        Viewer.MainViewport.Camera()->SetWorldView({position, -position, {0, 1, 0}});
    }

    /// As the window does with an item of the menu.
    void Click(int intData)
    {
        TMenuItem& item =
            *Window.MainMenu()->FindItem([=](const TMenuItem& found) { return found.IntData == intData; });
        if (!item.DoClick())
            Viewer.EventsHandler.MenuClick(item);
    }

    bool Checked(int intData) const
    {
        return static_cast<const TMenuItemChecked*>(
                   Window.MainMenu()->FindItem([=](const TMenuItem& found) { return found.IntData == intData; }))
            ->Checked();
    }

    /// Queues the keys, for a dialog of the window to find: "\r" answers.
    void Type(std::string_view text)
    {
        for (const char c : text)
            Window.Post(TKeyDownEvent{c == '\r' ? TKey::keyEnter : TKey::keyNone, {c}});
    }

    TOctreeDisplays& Octrees() { return Viewer.Visualizations.Octrees; }
    TDebugEdgesScene& Edges() { return Viewer.Visualizations.DebugEdgesScene; }

    template <class T>
    T& Node(std::string_view name)
    {
        return *TryFindNodeByName<T>(*Viewer.Scene.RootNode(), name);
    }

    bool Registered = RegisterViewerLayers();
    TTarnWindow Window;
    TViewer Viewer{Window, ScreenShotOptions()};
};

TEST(BoxLines, EdgesGoRoundTheLowAndHighRectanglesThenJoinThem)
{
    std::vector<TVector4> points;
    AppendBoxEdges(points, {{0, 0, 0}, {1, 2, 3}});
    const std::vector<TVector4> expected = {
        {0, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 2, 0, 1}, {1, 2, 0, 1}, {0, 2, 0, 1}, {0, 2, 0, 1}, {0, 0, 0, 1},
        {0, 0, 3, 1}, {1, 0, 3, 1}, {1, 0, 3, 1}, {1, 2, 3, 1}, {1, 2, 3, 1}, {0, 2, 3, 1}, {0, 2, 3, 1}, {0, 0, 3, 1},
        {0, 0, 0, 1}, {0, 0, 3, 1}, {1, 0, 0, 1}, {1, 0, 3, 1}, {1, 2, 0, 1}, {1, 2, 3, 1}, {0, 2, 0, 1}, {0, 2, 3, 1}};
    EXPECT_EQ(points, expected);
}

TEST(BoxLines, CornerMarkersPointIntoTheBoxATenthOfItsSize)
{
    const TBox3D box{{-5, 0, 10}, {5, 20, 40}};
    const std::vector<TVector4> points = CornerMarkerPoints(box);
    ASSERT_THAT(points, SizeIs(48));
    // The first corner is the lowest, the last the highest; each gives its X, Y and Z segment.
    EXPECT_THAT(std::span(points).first(6),
                ElementsAre(TVector4(-5, 0, 10, 1), TVector4(-4, 0, 10, 1), TVector4(-5, 0, 10, 1),
                            TVector4(-5, 2, 10, 1), TVector4(-5, 0, 10, 1), TVector4(-5, 0, 13, 1)));
    EXPECT_THAT(std::span(points).last(6),
                ElementsAre(TVector4(5, 20, 40, 1), TVector4(4, 20, 40, 1), TVector4(5, 20, 40, 1),
                            TVector4(5, 18, 40, 1), TVector4(5, 20, 40, 1), TVector4(5, 20, 37, 1)));
    for (size_t i = 0; i < points.size(); i += 2)
        EXPECT_TRUE(box.Contains(points[i + 1].XYZ())) << i;
    EXPECT_THAT(CornerMarkerPoints(TBox3D()), IsEmpty());
}

TEST(BoxLines, CornerMarkersAreDrawnInTheirColourOnly)
{
    const TTestContext context(64, 64);
    // Twenty pixels to a side, with corners on pixel centres.
    const TBox3D box{{20.5f, 20.5f, 0}, {40.5f, 40.5f, 0}};
    DrawCornerMarkers(box, SelectionCornerMarkersColor, RenderContext->ProjectionMatrix());
    const TVector4Byte color(51, 51, 255, 255);
    EXPECT_EQ(ReadPixel(20, 20), color);
    EXPECT_EQ(ReadPixel(40, 40), color);
    EXPECT_EQ(ReadPixel(30, 20), TVector4Byte(0, 0, 0, 255));
    // A flat box has four corners, each with two lines two pixels long that share the corner's pixel.
    EXPECT_EQ(CountPixels(context.Rect(), color), 4u * 3);
}

TEST_F(Visualizations, TheBoundingBoxIsDrawnOnTheModelAndStaysOutOfScreenshots)
{
    Load(RedBox);
    LookFrom({0, 0, 6});
    std::unique_ptr<TTarnImage> frame = Draw();
    EXPECT_EQ(Viewer.Visualizations.BoundingBoxScene.Box(), TBox3D({-1, -1, -1}, {1, 1, 1}));
    // The lines of the nearest face frame the red front of the box.
    const TPixelArea model = Area(*frame, Red);
    const TPixelArea box = Area(*frame, Green);
    ASSERT_GT(model.Count, 0u);
    ASSERT_GT(box.Count, 0u);
    EXPECT_NEAR(box.MinX, model.MinX, 2);
    EXPECT_NEAR(box.MaxX, model.MaxX, 2);
    EXPECT_NEAR(box.MinY, model.MinY, 2);
    EXPECT_NEAR(box.MaxY, model.MaxY, 2);

    // It follows the model.
    Node<TTransformNode>("Place").SetTranslation({0.5f, 0, 0});
    frame = Draw();
    EXPECT_EQ(Viewer.Visualizations.BoundingBoxScene.Box(), TBox3D({-0.5f, -1, -1}, {1.5f, 1, 1}));
    EXPECT_NEAR(Area(*frame, Green).MaxX, Area(*frame, Red).MaxX, 2);

    EXPECT_EQ(Area(*Viewer.CaptureScreen(false), Green).Count, 0u);
    Click(82);
    EXPECT_EQ(Area(*Draw(), Green).Count, 0u);
    Click(82);
    EXPECT_GT(Area(*Draw(), Green).Count, 0u);

    // Nor does it count in the box of the world, so that it cannot grow it.
    EXPECT_EQ(Viewer.MainViewport.ItemsBoundingBox(), TBox3D({-0.5f, -1, -1}, {1.5f, 1, 1}));
}

TEST_F(Visualizations, EmptySceneShowsNoBox)
{
    Load("#X3D V3.2 utf8\nPROFILE Interchange\n");
    EXPECT_EQ(Area(*Draw(), Green).Count, 0u);
    EXPECT_TRUE(Viewer.Visualizations.BoundingBoxScene.Box().IsEmpty());
}

TEST_F(Visualizations, OctreeItemsStepThroughLevelsAndSayItInTheStatus)
{
    const TOctreeDisplay& triangles = Octrees().Displays[TOctreeDisplays::Triangles];
    for (int i = 0; i < 3; ++i)
        Click(98);
    EXPECT_EQ(triangles.Depth, 2);
    EXPECT_EQ(Octrees().Status(), ", Octree triangles display: depth 2");

    for (int i = 0; i < 4; ++i)
        Click(99);
    EXPECT_EQ(triangles.Depth, -1);
    EXPECT_EQ(Octrees().Status(), "");

    // The whole tree, then a level: the whole tree and its check go, and the levels start again from the top.
    Click(195);
    EXPECT_TRUE(Checked(195));
    EXPECT_EQ(Octrees().Status(), ", Octree collidable shapes display: whole");
    Click(196);
    EXPECT_FALSE(Checked(195));
    EXPECT_EQ(Octrees().Displays[TOctreeDisplays::CollidableShapes].Depth, 0);

    Click(190);
    EXPECT_EQ(Octrees().Status(), ", Octree visible shapes display: whole, Octree collidable shapes display: depth 0");
    // Turning the whole tree off shows no level either.
    Click(190);
    EXPECT_EQ(Octrees().Status(), ", Octree collidable shapes display: depth 0");
}

TEST_F(Visualizations, OctreeLinesAreMadeOnceForEachStateOfTheModel)
{
    Load(R"(#X3D V3.2 utf8
PROFILE Interchange
DEF Place Transform { children Shape { geometry Sphere { } } })");
    LookFrom({0, 0, 6});
    // The bounding box would hide the root of the octrees, which is the same box.
    Viewer.Display.ShowBBox = false;
    Click(190);
    EXPECT_GT(Area(*Draw(), Blue).Count, 0u);
    // The box of the one shape is that of its triangles' root, which is drawn over it.
    Click(97);
    std::unique_ptr<TTarnImage> frame = Draw();
    EXPECT_GT(Area(*frame, Yellow).Count, 0u);
    EXPECT_EQ(Area(*frame, Red).Count, 0u);
    LookFrom({0, 6, 0.1f});
    Draw();
    EXPECT_EQ(Octrees().Rebuilds(TOctreeDisplays::Triangles), 1u);
    EXPECT_EQ(Octrees().Rebuilds(TOctreeDisplays::VisibleShapes), 1u);

    // The octree of a shape is in its own coordinates; the lines are in the scene's.
    const std::span<const TVector4> before = Octrees().Points(TOctreeDisplays::Triangles);
    ASSERT_FALSE(before.empty());
    const TVector4 first = before.front();
    Node<TTransformNode>("Place").SetTranslation({10, 0, 0});
    Draw();
    EXPECT_EQ(Octrees().Rebuilds(TOctreeDisplays::Triangles), 2u);
    EXPECT_EQ(Octrees().Points(TOctreeDisplays::Triangles).front(), first + TVector4(10, 0, 0, 0));

    // A display that is off keeps no lines.
    Click(97);
    Draw();
    EXPECT_THAT(Octrees().Points(TOctreeDisplays::Triangles), IsEmpty());

    // A level below the deepest one draws nothing.
    for (int i = 0; i < 20; ++i)
        Click(98);
    Click(190);
    frame = Draw();
    EXPECT_THAT(Octrees().Points(TOctreeDisplays::Triangles), IsEmpty());
    EXPECT_EQ(Area(*frame, Yellow).Count, 0u);
    EXPECT_EQ(Area(*Viewer.CaptureScreen(false), Blue).Count, 0u);
}

TEST_F(Visualizations, ClosedModelShowsOnlyItsSilhouetteInPlaceOfItself)
{
    Load(RedBox);
    LookFrom({3, 4, 5});
    Viewer.Display.ShowBBox = false;
    Click(508);
    const std::unique_ptr<TTarnImage> frame = Draw();
    EXPECT_EQ(Area(*frame, Red).Count, 0u);
    EXPECT_GT(Area(*frame, Yellow).Count, 0u);
    EXPECT_THAT(Edges().BorderPoints(), IsEmpty());
    EXPECT_THAT(Edges().BorderMatchingPoints(), IsEmpty());
    // Seen from a corner, six of the twelve edges make the outline.
    EXPECT_THAT(Edges().SilhouettePoints(), SizeIs(12));

    Click(520);
    const std::unique_ptr<TTarnImage> normal = Draw();
    EXPECT_GT(Area(*normal, Red).Count, 0u);
    EXPECT_EQ(Area(*normal, Yellow).Count, 0u);
}

TEST_F(Visualizations, BordersThatMeetAnotherShapeAreTold)
{
    Load(TwoQuads);
    LookFrom({0.5f, 0.5f, 4});
    Click(508);
    Draw();
    // Three open sides of each square, and the side they share once for each of them.
    EXPECT_THAT(Edges().BorderPoints(), SizeIs(12));
    EXPECT_THAT(Edges().BorderMatchingPoints(), testing::UnorderedElementsAre(TVector3(1, 0, 0), TVector3(1, 1, 0),
                                                                              TVector3(1, 0, 0), TVector3(1, 1, 0)));
    // The two triangles of a flat square face the same way.
    EXPECT_THAT(Edges().SilhouettePoints(), IsEmpty());

    // Moved apart, the squares have only open borders.
    Node<TCoordinateNode>("Second").SetPoint({{1.5f, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1.5f, 1, 0}});
    Draw();
    EXPECT_THAT(Edges().BorderPoints(), SizeIs(16));
    EXPECT_THAT(Edges().BorderMatchingPoints(), IsEmpty());
}

TEST_F(Visualizations, OnlyTheSilhouetteFollowsTheCamera)
{
    Load("#X3D V3.2 utf8\nPROFILE Interchange\nDEF Place Transform { children Shape { geometry Sphere { } } }\n");
    Click(508);
    LookFrom({0, 0, 6});
    Draw();
    const std::vector<TVector3> front = Edges().SilhouettePoints();
    ASSERT_FALSE(front.empty());
    // Seen along Z, the outline lies across Z.
    for (const TVector3& point : front)
        EXPECT_LT(std::abs(point.Z), 0.4f);
    Draw();
    LookFrom({6, 0, 0});
    Draw();
    EXPECT_NE(Edges().SilhouettePoints(), front);
    for (const TVector3& point : Edges().SilhouettePoints())
        EXPECT_LT(std::abs(point.X), 0.4f);
    EXPECT_EQ(Edges().EdgesRebuilds(), 1u);

    Node<TTransformNode>("Place").SetTranslation({0, 3, 0});
    Draw();
    EXPECT_EQ(Edges().EdgesRebuilds(), 2u);
    for (const TVector3& point : Edges().SilhouettePoints())
        EXPECT_GT(point.Y, 1.6f);
}

TEST_F(Visualizations, JointMarkersAreSizedFromTheModelUnlessTheUserSaysOtherwise)
{
    Load(R"(#X3D V3.3 utf8
PROFILE Full
DEF Body HAnimHumanoid {
  skeleton DEF Hip HAnimJoint { name "hip" }
  joints USE Hip
  skin Shape { geometry Box { size 4 2 6 } }
})");
    // The size proposed, then the report, are accepted as they are.
    Type("\r\r");
    Click(42);
    const auto& marker = Node<TTransformNode>("JointVisualization_0_hip");
    const auto& sphere = static_cast<const TShapeNode&>(*marker.FdChildren.Item(1));
    // A twentieth of the average size of the box, in diameter.
    EXPECT_FLOAT_EQ(static_cast<const TSphereNode&>(*sphere.Geometry()).Radius(), 0.1f);
    // The scene was rebuilt with the label and the sphere.
    EXPECT_EQ(Viewer.Scene.Shapes().ShapesCount(), 3u);
}

} // namespace
} // namespace tarn
