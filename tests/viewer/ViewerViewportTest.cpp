/*
 * Drives a whole viewer in a hidden window: the tests load small models, post mouse and key events
 * or run menu commands by number, and then check the selection, the scene graph, the reports or
 * the pixels. Show loads a model and processes the messages, and RightClick selects the triangle
 * in the middle of the window, which the editing and reporting commands then work on. Posted
 * events only wait in a queue until the messages are processed. Keys meant for a dialog must
 * therefore be queued before the command that opens it.
 */
#include "base/Guards.h"
#include "base/time/Profiler.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "support/TemporaryFolder.h"
#include "ui/text/Clipboard.h"
#include "viewer/AxisViews.h"
#include "viewer/ViewerFixture.h"
#include "viewer/WriteModel.h"
#include "viewport/navigation/ExamineNavigation.h"
#include "viewport/navigation/WalkNavigation.h"
#include "window/backend/WindowEvents.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/keydevicesensor/KeySensorNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/shape/UnlitMaterialNode.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::HasSubstr;

/// A model in front of the camera, which a click in the middle of the window picks.
class ViewerViewport : public TViewerTest {
protected:
    // Report reads its text back through the clipboard, so one is registered before a test runs.
    ViewerViewport() { RegisterClipboard(std::make_unique<TTarnClipboard>()); }

    /// Shows a model given as classic X3D or VRML text, after its header, and draws it.
    void Show(std::string_view text, std::string_view header = "#X3D V3.2 utf8\nPROFILE Interchange\n")
    {
        // The header decides which version of the language the text is read as, so a VRML 1.0
        // model needs its own.
        Load(std::string(header) + std::string(text));
        Application().ProcessAllMessages();
    }

    /// The right button in the middle of the window, with Ctrl held or not.
    void RightClick(bool ctrl = true)
    {
        const TPixelPosition middle{Window.Width() / 2, Window.Height() / 2};
        // The pointer is moved first, so that it is already in the middle when the button goes
        // down.
        Window.Post(TMouseMoveEvent{middle});
        if (ctrl)
            Window.Post(TKeyDownEvent{TKey::keyCtrl});
        // Ctrl goes down before the button and up after it, so it is held for the whole click and
        // does not linger for later events.
        Window.Post(TMouseButtonEvent{middle, TTarnMouseButton::buttonRight, true});
        Window.Post(TMouseButtonEvent{middle, TTarnMouseButton::buttonRight, false});
        if (ctrl)
            Window.Post(TKeyUpEvent{TKey::keyCtrl});
        Application().ProcessAllMessages();
    }

    /// Queues the keys, for a dialog of the window to find: "\b" erases, "\r" answers, "\x03" copies.
    void Type(std::string_view text)
    {
        for (const char c : text) {
            // Characters other than Enter and Backspace travel as text alone, without a key. That
            // includes the copy character.
            const TKey key = c == '\r' ? TKey::keyEnter : c == '\b' ? TKey::keyBackSpace : TKey::keyNone;
            Window.Post(TKeyDownEvent{key, {c}});
        }
    }

    /// What the command shows, copied from its report.
    std::string Report(int item)
    {
        // Emptied first, so that a command that copies nothing gives an empty string and not the
        // previous report.
        Clipboard().SetAsText({});
        Type("\x03");
        Viewer.EventsHandler.RunCommand(item);
        return Clipboard().GetAsText();
    }

    /// Runs a command that answers with a message, and closes it.
    void RunAnswered(int item)
    {
        // Queued before the command runs, because the message is shown while RunCommand is still
        // at work.
        Type("\r");
        Viewer.EventsHandler.RunCommand(item);
    }

    bool Enabled(int item) { return MenuItem(item).Enabled(); }

    // Finds a node by its DEF name in the graph that is loaded now. Look it up again after another
    // model is loaded, since the search then starts from a new root.
    template <class T>
    T& Find(std::string_view name) const
    {
        T* node = NodeCast<T>(TryFindNodeByName(*Viewer.Scene.RootNode(), T::ClassInfo, name));
        EXPECT_NE(node, nullptr) << name;
        return *node;
    }
};

/// Two faces across the middle of the view; the one at the middle is the second, from coordIndex 5 to its end at 9.
constexpr std::string_view TwoFaces = R"(
DEF Place Transform { children DEF Quad Shape {
  appearance Appearance { material Material { } }
  geometry DEF Faces IndexedFaceSet {
    coord DEF Points Coordinate { point [-2 -1 0, -0.5 -1 0, -0.5 1 0, -2 1 0, 2 -1 0, 2 1 0, 2.005 1 0] }
    coordIndex [0 1 2 3 -1, 1 4 5 2 -1]
    texCoord TextureCoordinate { point [0 0, 1 0, 1 1, 0 1, 1 0, 1 1] }
    texCoordIndex [0 1 2 3 -1, 1 4 5] } } })";

// Follows one model through a chain of edits, where later steps build on what earlier ones left:
// merging points, removing a face, hiding the shape, then saving and loading it again.
TEST_F(ViewerViewport, PickedTriangleIsEditedAndSaved)
{
    Show(TwoFaces);
    // Nothing is selected yet, so the commands that work on a selection are disabled.
    EXPECT_FALSE(Enabled(4100));
    RightClick();
    ASSERT_NE(Viewer.Selection.Item(), nullptr);
    EXPECT_EQ(Viewer.Selection.Item()->Face, (TFaceIndex{5, 9}));
    for (const int item : {4100, 36, 37, 730, 100, 171, 172})
        EXPECT_TRUE(Enabled(item)) << item;

    // The two faces have four corners each and split into two triangles each, which makes the 4
    // triangles. The 7 vertices are the entries of the point list, including the one that no face
    // uses.
    EXPECT_THAT(Report(171),
                testing::AllOf(HasSubstr("This triangle is part of the geometry node named \"Faces\" (original "
                                         "geometry type IndexedFaceSet, rendered through type IndexedFaceSet). "
                                         "Parent node: \"Shape(Quad)\", grand-parent node: \"Transform(Place)\""),
                               HasSubstr("Face containing the selected triangle spans from 5 to 9 coordIndex entries. "
                                         "Node has 7 vertices and 4 triangles."),
                               HasSubstr("Düğümün dokusu: yok.")));

    // The points 0.005 apart become one.
    Type("\b\b\b\b0.01\r\r");
    // The queued keys erase the suggested distance, enter 0.01 and close the message that follows.
    // Point 6 at x = 2.005 is within that distance of point 5 at x = 2 and takes its value. The
    // list keeps its length, so the indexes stay valid.
    Viewer.EventsHandler.RunCommand(730);
    EXPECT_EQ(Find<TCoordinateNode>("Points").FdPoint.Items()[6], TVector3(2, 1, 0));
    // Editing the geometry drops the selection, so the next edit needs a new click.
    EXPECT_EQ(Viewer.Selection.Item(), nullptr);
    EXPECT_FALSE(Enabled(4100));

    // The texture coordinate indexes stop short of the face: only those there are go.
    RightClick();
    ASSERT_NE(Viewer.Selection.Item(), nullptr);
    Viewer.EventsHandler.RunCommand(37);
    const auto& faces = Find<TIndexedFaceSetNode>("Faces");
    EXPECT_THAT(faces.CoordIndex(), testing::ElementsAre(0, 1, 2, 3, -1));
    // This list has 8 entries against the 10 of coordIndex. The face covers entries 5 to 9, of
    // which only 5 to 7 exist here, and the first five stay.
    EXPECT_THAT(faces.TexCoordIndex(), testing::ElementsAre(0, 1, 2, 3, -1));
    EXPECT_EQ(Viewer.Selection.Item(), nullptr);

    // The face that is left spans x from -2 to -0.5. Moved by 1.25 it spans -0.75 to 0.75 and lies
    // under the middle of the window, where the click can hit it.
    Find<TTransformNode>("Place").SetTranslation({1.25f, 0, 0});
    Application().ProcessAllMessages();
    RightClick();
    ASSERT_NE(Viewer.Selection.Item(), nullptr);
    Viewer.EventsHandler.RunCommand(4100);
    Viewer.EventsHandler.RunCommand(716);
    EXPECT_FALSE(Find<TShapeNode>("Quad").Visible());

    const TTemporaryFolder folder;
    const std::string saved = folder.Path("edited.x3dv");
    SaveModel(*Viewer.Scene.RootNode(), saved, "");
    // From here on Find searches the loaded file, so the checks below prove what was written and
    // not what was in memory.
    ASSERT_TRUE(Viewer.LoadScene(saved));
    EXPECT_FALSE(Find<TShapeNode>("Quad").Visible());
    EXPECT_THAT(Find<TIndexedFaceSetNode>("Faces").CoordIndex(), testing::ElementsAre(0, 1, 2, 3, -1));
    // The model started with a Material only, so an UnlitMaterial in the file must come from the
    // commands above.
    EXPECT_NE(TryFindNode(*Viewer.Scene.RootNode(), TUnlitMaterialNode::ClassInfo), nullptr);

    // Removing the shape takes the selection with it.
    Show(TwoFaces);
    RightClick();
    ASSERT_NE(Viewer.Selection.Item(), nullptr);
    Viewer.EventsHandler.RunCommand(36);
    Application().ProcessAllMessages();
    EXPECT_EQ(Viewer.Selection.Item(), nullptr);
    EXPECT_EQ(TryFindNodeByName(*Viewer.Scene.RootNode(), TShapeNode::ClassInfo, "Quad"), nullptr);
    EXPECT_EQ(Viewer.Scene.Shapes().ShapesCount(), 0u);
}

// Covers the life of a selection: a plain right click does not make one, a moved shape carries it
// along, and a click that hits nothing clears it.
TEST_F(ViewerViewport, OnlyCtrlWithTheRightButtonOverATriangleSelects)
{
    Show(TwoFaces);
    RightClick(false);
    EXPECT_EQ(Viewer.Selection.Item(), nullptr);
    RightClick();
    ASSERT_NE(Viewer.Selection.Item(), nullptr);

    // Moving the shape moves the selection with it.
    const TVector3 point = Viewer.Selection.PointWorld();
    // The transform changes after the point was noted, and the messages are processed so that the
    // scene catches up before the point is read again.
    Find<TTransformNode>("Place").SetTranslation({0, 0.5f, 0});
    Application().ProcessAllMessages();
    ASSERT_NE(Viewer.Selection.Item(), nullptr);
    EXPECT_EQ(Viewer.Selection.PointWorld(), point + TVector3(0, 0.5f, 0));
    // The triangle is kept in two spaces. Moving the parent changes the scene's copy, while the
    // local one stays as the geometry has it.
    EXPECT_EQ(Viewer.Selection.Item()->SceneSpace.Triangle[0].Y, Viewer.Selection.Item()->Local.Triangle[0].Y + 0.5f);

    // Empty space clears it.
    Find<TTransformNode>("Place").SetTranslation({0, 50, 0});
    Application().ProcessAllMessages();
    RightClick();
    EXPECT_EQ(Viewer.Selection.Item(), nullptr);
    EXPECT_FALSE(Enabled(171));
    // The menu item is disabled, but RunCommand still runs the command, which answers that nothing
    // is selected.
    EXPECT_EQ(Report(171), "Hiçbir şey seçili değil.\n");
}

TEST_F(ViewerViewport, PicksWhatIsDrawnWhetherItCollidesOrNot)
{
    // Switched off before the model loads, so the first click has to pick in a scene that does not
    // collide.
    Viewer.Interface.SetCollisions(false);
    Show(TwoFaces);
    RightClick();
    EXPECT_NE(Viewer.Selection.Item(), nullptr);

    // Toggles collisions back on for the scene already loaded, and picking must go on working.
    Viewer.EventsHandler.RunCommand(123);
    EXPECT_TRUE(Viewer.Scene.Collides);
    RightClick();
    EXPECT_NE(Viewer.Selection.Item(), nullptr);
    EXPECT_THAT(Report(100), HasSubstr("4 items (=triangles) defined for octree"));
}

// A face may only go when the other index lists of the geometry can follow. Otherwise the command
// must leave coordIndex as it was.
TEST_F(ViewerViewport, RemovesAFaceOnlyFromListsItCanKeepInStep)
{
    struct TCase {
        std::string_view Model;
        std::vector<int32_t> Left;
    };
    const TCase cases[] = {
        // An index of normals for each face cannot be kept in step yet.
        {"Shape { geometry IndexedFaceSet { coord Coordinate { point [-1 -1 0, 1 -1 0, 1 1 0, -1 1 0] }"
         " coordIndex [0 1 2 3 -1] normal Normal { vector [0 0 1] } normalIndex [0 0 0 0 -1] } }",
         {0, 1, 2, 3, -1}},
        {"Shape { geometry IndexedFaceSet { coord Coordinate { point [-1 -1 0, 1 -1 0, 1 1 0, -1 1 0] }"
         " coordIndex [0 1 2 3 -1] normal Normal { vector [0 0 1] } normalIndex [-1] } }",
         {}},
        {"Shape { geometry IndexedTriangleSet { coord Coordinate { point [-1 -1 0, 1 -1 0, 0 1 0, 0.9 0.9 0, 1 1 0,"
         " 0.9 1 0] } index [3 4 5, 0 1 2] } }",
         {3, 4, 5}},
    };
    // The first model keeps its face because its normalIndex has entries for the corners. The
    // second has only an end marker there, so the face goes and the list is empty. In the third
    // the click hits the large triangle, 0 1 2, which is second in the list. Its three entries go
    // and 3 4 5 stay; such a list has no -1 between triangles.
    for (const TCase& c : cases) {
        Show(c.Model);
        RightClick();
        ASSERT_NE(Viewer.Selection.Item(), nullptr) << c.Model;
        // The graph keeps the node while the scene drops the selection.
        TAbstractGeometryNode& geometry = Viewer.Selection.Shape()->OriginalGeometry();
        RunAnswered(37);
        EXPECT_EQ(geometry.CoordIndexField()->Items(), c.Left) << c.Model;
    }

    // A primitive has no faces to remove, and its shape no coordinates to merge.
    Show("Shape { geometry Box { } }");
    RightClick();
    ASSERT_NE(Viewer.Selection.Item(), nullptr);
    RunAnswered(37);
    RunAnswered(730);
    // Both commands were refused and changed nothing, so the selection is still there.
    EXPECT_NE(Viewer.Selection.Item(), nullptr);

    // Nor has VRML 1.0 a Shape node to hide.
    Show("Separator { Cube { } }", "#VRML V1.0 ascii\n");
    RightClick();
    ASSERT_NE(Viewer.Selection.Item(), nullptr);
    // The case under test: a shape can be selected although it has no Shape node, and the command
    // that hides it has to cope with that.
    ASSERT_EQ(Viewer.Selection.Shape()->Node(), nullptr);
    RunAnswered(4100);
    EXPECT_NE(Viewer.Selection.Item(), nullptr);
}

// The report of the lights names each light and tells whether something stands between it and the
// selected point, and if so, which triangle.
TEST_F(ViewerViewport, TellsWhichLightsReachThePoint)
{
    // The floor is seen from above; a wall stands between it and the light on the right.
    Show(R"(
DEF Floor Shape { geometry IndexedFaceSet { coord Coordinate { point [-1 -1 0, 1 -1 0, 1 1 0, -1 1 0] }
  coordIndex [0 1 2 3 -1] } }
DEF Wall Shape { geometry IndexedFaceSet { solid FALSE coord Coordinate { point [2 -1 0, 2 1 0, 2 1 1, 2 -1 1] }
  coordIndex [0 1 2 3 -1] } }
DEF Right PointLight { location 3 0 0.5 }
DEF Above PointLight { location 0 0 3 })");
    RightClick();
    ASSERT_NE(Viewer.Selection.Item(), nullptr);
    const std::string report = Report(172);
    EXPECT_THAT(report, testing::StartsWith("Seçili nesnede toplam 2 ışık etkin:"));
    // Seen from the origin, the light at (3, 0, 0.5) is behind the wall at x = 2, and the line to
    // it crosses the wall at y = 0, z = 1/3. The wall splits along the diagonal from (2, -1, 0) to
    // (2, 1, 1), which is at z = 0.5 there, so the lower triangle is the one named.
    EXPECT_THAT(report, HasSubstr("\n\nIşık 0: PointLight(Right): hayır, bu ışığı (2 -1 0), (2 1 0), (2 1 1) üçgeni "
                                  "(/Wall/IndexedFaceSet şeklinden) engelliyor."));
    EXPECT_THAT(report, HasSubstr("\n\nIşık 1: PointLight(Above): evet, ışığı engelleyen nesne yok; seçili noktayı "
                                  "aydınlatıyor."));
}

TEST_F(ViewerViewport, IsDrawnOnScreenButNotInScreenshots)
{
    // The surface is unlit and black, so any blue on it comes from the mark of the selection.
    Show("Shape { appearance Appearance { material UnlitMaterial { emissiveColor 0 0 0 } } "
         "geometry IndexedFaceSet { coord Coordinate { point [-1 -1 0, 1 -1 0, 1 1 0, -1 1 0] } "
         "coordIndex [0 1 2 3 -1] } }");
    // Gives the colour of the middle pixel; its Z is the blue channel. The cast requires an image
    // of RGB class.
    const auto middle = [&](const TTarnImage& image) {
        return static_cast<const TRGBImage&>(image).PixelPtr(image.Width() / 2, image.Height() / 2)[0];
    };
    RightClick();
    ASSERT_NE(Viewer.Selection.Item(), nullptr);
    // Without the toolbar and the status text over the corners.
    Viewer.EventsHandler.RunCommand(122);
    // Asks for a new frame, so that the screen is saved with the selection and without the
    // controls.
    Window.Invalidate();
    Application().ProcessAllMessages();
    // The blue of the front side, over black, and the corners of the shape's box in the blue of the selection.
    const std::unique_ptr<TTarnImage> screen = Window.SaveScreen();
    EXPECT_GT(middle(*screen).Z, 80);
    // Counts the pixels of exactly the colour of the box corners. Blended pixels do not match, so
    // the check asks for more than 10 and not for a fixed number.
    const auto markers = [](const TTarnImage& image) {
        size_t count = 0;
        for (uint32_t y = 0; y < image.Height(); ++y)
            for (uint32_t x = 0; x < image.Width(); ++x)
                count += ColorAt(image, x, y) == TVector3Byte(51, 51, 255);
        return count;
    };
    EXPECT_GT(markers(*screen), 10u);
    // The same scene with the selection still in place: the capture has to leave out both the blue
    // side and the markers.
    const std::unique_ptr<TTarnImage> screenshot = Viewer.CaptureScreen(false);
    EXPECT_LT(middle(*screenshot).Z, 10);
    EXPECT_EQ(markers(*screenshot), 0u);
}

TEST_F(ViewerViewport, DrawsShadowsGreyInTheSingleColourFillModes)
{
    // The headlight is off, so the directional light alone decides what is lit. It shines straight
    // along -Z, so the box, 1 wide at x = 2, shadows the rectangle behind it from x = 1.5 to 2.5.
    Show(R"(NavigationInfo { headlight FALSE }
DirectionalLight { direction 0 0 -1 global TRUE shadowVolumes TRUE shadowVolumesMain TRUE }
Shape { geometry Rectangle2D { size 20 20 } appearance Appearance { material Material { } } }
Transform { translation 2 0 3 children Shape { geometry Box { size 1 1 1 } appearance Appearance { material Material { } } } })");
    // The viewport fills the window.
    Viewer.EventsHandler.RunCommand(122);
    Viewer.EventsHandler.RunCommand(504);
    TLumoViewport& viewport = Viewer.MainViewport;
    // The camera stands to the left, so that the shadow shows beside the box. Its line of sight to
    // x = 1.7 on the rectangle is at about x = 1.04 where it passes the back of the box, left of
    // its side at 1.5.
    viewport.Camera()->SetWorldView({{-2, 0, 14}, {0, 0, -1}, {0, 1, 0}});
    const std::unique_ptr<TTarnImage> frame = Capture();
    const auto colorAt = [&](const TVector3& point) {
        // The position in the viewport serves directly as a pixel of the image, which holds only
        // while the viewport fills the window.
        const TVector2 pixel = viewport.PositionFromWorld(point);
        return ColorAt(*frame, int(pixel.X), int(pixel.Y));
    };
    EXPECT_EQ(colorAt({-2, 0, 0}), TVector3Byte(255, 255, 255));
    // This point is in the shadow and must be half grey, while the lit point above is pure white.
    EXPECT_EQ(colorAt({1.7f, 0, 0}), TVector3Byte(128, 128, 128));
}

TEST_F(ViewerViewport, PointsAHandAtSensorsAndLaysOutViewportsAfterAResize)
{
    // The sensor and the shape are children of the same group, which makes the sensor react to
    // that shape.
    Show("Group { children [ TouchSensor { } Shape { geometry Box { } } ] }");
    EXPECT_EQ(Viewer.MainViewport.Cursor(), TMouseCursor::mcDefault);
    const TPixelPosition middle{Window.Width() / 2, Window.Height() / 2};
    Window.Post(TMouseMoveEvent{middle});
    Application().ProcessAllMessages();
    EXPECT_EQ(Viewer.MainViewport.Cursor(), TMouseCursor::mcHand);

    Viewer.EventsHandler.RunCommand(3602);
    Window.Post(TResizeEvent{{400, 300}});
    Application().ProcessAllMessages();
    // Two viewports share the width and two the height, with 2 pixels left over: (400 - 2) / 2 =
    // 199 and (300 - 2) / 2 = 149.
    EXPECT_EQ(Viewer.MainViewport.EffectiveWidth(), 199);
    EXPECT_EQ(Viewer.Viewports.Extra()[2]->EffectiveHeight(), 149);
}

// The frustum of the last walking view is kept when the user changes to another way of moving, and
// drawing in that way must not overwrite it.
TEST_F(ViewerViewport, KeepsTheLastWalkingViewForExamining)
{
    Show("NavigationInfo { type \"WALK\" } Shape { geometry Box { } }");
    EXPECT_TRUE(Viewer.MenuItems.CameraRadios[static_cast<size_t>(TUserNavigationType::untWalk)]->Checked());
    // Drawn once while loading.
    ASSERT_TRUE(Viewer.WalkFrustum);
    // A copy, since the viewer's own value could change in the frames that follow.
    const TFrustum walking = *Viewer.WalkFrustum;

    const auto checked = [&](TUserNavigationType type) {
        return Viewer.MenuItems.CameraRadios[static_cast<size_t>(type)]->Checked();
    };
    // After none comes examining.
    Viewer.EventsHandler.RunCommand(1304);
    EXPECT_TRUE(checked(TUserNavigationType::untNone));
    // Steps to the next way of moving. None is the last, so the step wraps round to examining.
    Viewer.EventsHandler.RunCommand(111);
    EXPECT_EQ(Viewer.MainViewport.NavigationType(), TNavigationType::ntExamine);
    EXPECT_TRUE(checked(TUserNavigationType::untExamine));
    // Moves the camera far away and draws again. Had the frame stored its frustum, the planes
    // would differ from the copy.
    Viewer.MainViewport.Camera()->SetTranslation({0, 0, 50});
    Window.Invalidate();
    Application().ProcessAllMessages();
    ASSERT_TRUE(Viewer.WalkFrustum);
    EXPECT_EQ(Viewer.WalkFrustum->Planes, walking.Planes);
}

TEST_F(ViewerViewport, KeysReachTheKeySensorsWithEveryWayOfMoving)
{
    // The route writes the number of the pressed key into whichChoice, where the test can read it.
    // The Switch has no children, so the number has no other effect.
    Show("DEF Keys KeySensor { } DEF Shown Switch { } ROUTE Keys.actionKeyPress TO Shown.whichChoice");
    // The keys differ, so that a key which fails to arrive leaves the number of the previous one
    // behind and is noticed.
    const std::pair<int, TKey> typesAndKeys[] = {
        {1300, TKey::keyF2}, {1301, TKey::keyF3}, {1302, TKey::keyF4}, {1303, TKey::keyF6}, {1304, TKey::keyF7}};
    for (const auto& [type, key] : typesAndKeys) {
        Viewer.EventsHandler.RunCommand(type);
        Window.Post(TKeyDownEvent{key});
        Window.Post(TKeyUpEvent{key});
        Application().ProcessAllMessages();
        EXPECT_EQ(Find<TSwitchNode>("Shown").WhichChoice(), KeyToActionKey(key).value_or(-1)) << type;
    }
}

TEST_F(ViewerViewport, TheModelsAvatarSetsHowCloseTheWalkerComes)
{
    // The box is 2 wide, for an automatic radius of 0.01.
    const struct {
        std::string_view Navigation;
        float Radius;
    } cases[] = {{"", 0.01f},
                 {"NavigationInfo { type \"WALK\" avatarSize [0.25 1.6 0.75] }", 0.25f},
                 {"NavigationInfo { type \"WALK\" avatarSize [0 1.6] }", 0.01f}};
    // With no avatar size, or with 0 as its first number, the automatic radius holds. The near
    // distance is 0.006 in the three cases, although the radius of 0.25 is 25 times the automatic
    // one.
    for (const auto& [navigation, radius] : cases) {
        Show(std::string(navigation) + " Shape { geometry Box { } }");
        EXPECT_FLOAT_EQ(Viewer.MainViewport.Navigation()->Radius(), radius) << navigation;
        // Inside the avatar, and no farther than so small a model allows.
        EXPECT_FLOAT_EQ(Viewer.MainViewport.Camera()->ProjectionNear(), 0.006f) << navigation;
    }
}

/// A terrain 10 km wide, green, and on it a red wall across the walker's way, whose face is at z = 0.
std::string TerrainAndWall(std::string_view navigation, std::string_view viewpoint)
{
    // The ground is 1 high and lowered by 0.5, so its top is at y = 0. The wall is 1 deep and
    // moved back by 0.5, so its face is at z = 0. The materials are unlit, so the pixels have
    // exactly these colours whatever the light.
    return std::string(navigation) + "\n" + std::string(viewpoint) +
           "\nTransform { translation 0 -0.5 0 children Shape { geometry Box { size 10000 1 10000 }"
           " appearance Appearance { material UnlitMaterial { emissiveColor 0 1 0 } } } }"
           "\nTransform { translation 0 5 -0.5 children Shape { geometry Box { size 200 100 1 }"
           " appearance Appearance { material UnlitMaterial { emissiveColor 1 0 0 } } } }";
}

TEST_F(ViewerViewport, AWalkerInADeepSceneStopsAtItsAvatarAndStillSeesTheWall)
{
    Show(TerrainAndWall("NavigationInfo { type \"WALK\" avatarSize [0.25 1.6 0.75] headBobbing 0 }",
                        "Viewpoint { position 0 1.6 10 }"));
    TTarnWalkNavigation& walk = *Viewer.MainViewport.WalkNavigation(false);
    // Makes 300 steps of 0.05 seconds, 15 seconds in all. At the default speed of 1 that is more
    // than the 9.75 units to the stopping point, so the wall must be what ends the walk.
    for (int step = 0; step < 300; ++step)
        walk.MoveHorizontal({0, 0, -1}, 0.05f);
    EXPECT_NEAR(Viewer.MainViewport.Camera()->Translation().Z, 0.25f, 0.03f);

    const std::unique_ptr<TTarnImage> image = Capture();
    // The wall is now only 0.25 away. If the near plane were farther than that, the wall would be
    // cut off and the middle would not be red.
    EXPECT_EQ(ColorAt(*image, image->Width() / 2, image->Height() / 2), TVector3Byte(255, 0, 0));
}

TEST_F(ViewerViewport, TheBoundViewpointsScaleSetsHowFastAndHowCloseTheWalkerComes)
{
    // Under a scale of 10, a speed of 1 walks 10 a second, and the avatar of 0.25 keeps the walker 2.5 off the wall.
    Show(TerrainAndWall("NavigationInfo { type \"WALK\" avatarSize [0.25 1.6 0.75] speed 1 headBobbing 0 }",
                        "Transform { scale 10 10 10 children Viewpoint { position 0 1.6 5 } }"));
    TTarnWalkNavigation& walk = *Viewer.MainViewport.WalkNavigation(false);
    TTarnCamera& camera = *Viewer.MainViewport.Camera();
    // The viewpoint is at z = 5 under a scale of 10. The distances below rest on this start.
    ASSERT_FLOAT_EQ(camera.Translation().Z, 50);
    walk.MoveHorizontal({0, 0, -1}, 0.5f);
    // Half a second at 10 units a second covers 5 of the 50.
    EXPECT_NEAR(camera.Translation().Z, 45, 0.01f);

    // Enough for 500 units, far more than the way to the wall. A step can be 5 units long, twice
    // the distance to be kept, so the last one has to be cut short.
    for (int step = 0; step < 100; ++step)
        walk.MoveHorizontal({0, 0, -1}, 0.5f);
    EXPECT_NEAR(camera.Translation().Z, 2.5f, 0.2f);
}

// Building the octrees takes time, so loading and drawing must leave them unbuilt until something
// asks what a ray hits.
TEST_F(ViewerViewport, BuildsTheOctreesOfTrianglesAtTheFirstQuery)
{
    Profiler().Enabled = true;
    // Runs on leaving the test, also when an ASSERT returns early, so the profiler does not stay
    // on for later tests.
    const TScopeExit disable([] { Profiler().Enabled = false; });
    const auto built = [] { return Profiler().Summary().find("Creating octree for shape") != std::string::npos; };
    Show(TwoFaces);
    // Without collisions the missing octrees would prove nothing about when they are built.
    ASSERT_TRUE(Viewer.Scene.Collides);
    Capture();
    EXPECT_FALSE(built());
    // The click has to find a triangle, which is the first query.
    RightClick();
    EXPECT_NE(Viewer.Selection.Item(), nullptr);
    EXPECT_TRUE(built());
}

/// The first control of that name, among the window's and theirs.
TTarnUserInterface* FindControl(TControlSpan controls, std::string_view name)
{
    // Goes depth first: a control is compared before its children, and its children before its
    // next sibling. The result is null when no control has the name.
    for (TTarnUserInterface* control : controls) {
        if (control->Name() == name)
            return control;
        if (TTarnUserInterface* found = FindControl(control->Controls(), name))
            return found;
    }
    return nullptr;
}

TEST_F(ViewerViewport, ShowsTheSpeedThatTheWheelSetsWhileLookingAround)
{
    Show("NavigationInfo { type \"WALK\" } Shape { geometry Box { } }");
    TTarnUserInterface* label = FindControl(Window.Controls().Items(), "LabelMoveSpeedContainer");
    ASSERT_NE(label, nullptr);
    const TTarnWalkNavigation& walk = *Viewer.MainViewport.WalkNavigation(false);
    const float speed = walk.MoveSpeed();

    // Looking around takes the pointer lock, and with it the first look at every press.
    const TPixelPosition middle{Window.Width() / 2, Window.Height() / 2};
    // The window is hidden, so the test tells it that it has the focus before the pointer is used.
    Window.Post(TFocusEvent{true});
    Window.Post(TMouseMoveEvent{middle});
    // The button is not released in this test, so looking around goes on while the wheel turns.
    Window.Post(TMouseButtonEvent{middle, TTarnMouseButton::buttonRight, true});
    Application().ProcessAllMessages();
    Application().ProcessAllMessages();
    // The wheel is meant for the walking navigation, so that one must hold the lock before the
    // wheel event is posted.
    ASSERT_EQ(Window.Container().PointerLock().Controller(), &walk);
    Window.Post(TMouseWheelEvent{1});
    Application().ProcessAllMessages();
    Application().ProcessAllMessages();
    EXPECT_GT(walk.MoveSpeed(), speed);
    EXPECT_TRUE(label->Exists());

    // The label goes with the walking.
    Viewer.EventsHandler.RunCommand(1300);
    Application().ProcessAllMessages();
    EXPECT_FALSE(label->Exists());
}

TEST_F(ViewerViewport, TheAxisViewsAndHomeShowAllOfALongModel)
{
    // Red, 15 wide: all of it is inside the window, which is 200 by 150, with room around it.
    const auto showsAll = [&](std::string_view view) {
        const std::unique_ptr<TTarnImage> image = Capture();
        size_t red = 0;
        size_t border = 0;
        for (int y = 0; y < int(image->Height()); ++y)
            for (int x = 0; x < int(image->Width()); ++x)
                if (ColorAt(*image, x, y) == TVector3Byte(255, 0, 0)) {
                    ++red;
                    border += x == 0 || y == 0 || x + 1 == int(image->Width()) || y + 1 == int(image->Height());
                }
        EXPECT_GT(red, 500u) << view;
        EXPECT_EQ(border, 0u) << view;
    };
    Show("Shape { geometry Box { size 15 1 1 } appearance Appearance { material UnlitMaterial { emissiveColor 1 0 0 } "
         "} }");
    TTarnCamera& camera = *Viewer.MainViewport.Camera();
    for (const TAxisView view : {TAxisView::Front, TAxisView::Top}) {
        ShowAxisView(Viewer, view);
        // Moves the camera's time on by a second, so that the picture shows the view it was sent
        // to and not one on the way.
        camera.Update(1);
        showsAll(view == TAxisView::Front ? "front" : "top");
    }

    TTarnExamineNavigation& examine = *Viewer.MainViewport.ExamineNavigation(false);
    // Puts the camera close to the model and off its centre, so the Home key has to move it before
    // the whole model can show.
    camera.SetWorldView({{1, 2, 3}, {0, 0, -1}, {0, 1, 0}});
    // The viewer gives the Home key to its first viewpoint; the navigation's own Home is there for other programs.
    examine.Input_Home().Assign(TKey::keyHome);
    // The key is given to the navigation directly, past the window, so the viewer cannot take it
    // first.
    EXPECT_TRUE(examine.Press(InputKey({}, TKey::keyHome, "")));
    showsAll("home");
}

} // namespace
} // namespace tarn
