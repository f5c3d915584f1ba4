/*
 * Drives the viewer's light editor through its on-screen menus and checks what clicks, sliders and
 * typed answers change in the light nodes, the gizmo and the rendered pixels. Both fixtures start
 * from the LitWall scene, and a test that needs another scene loads it over that one. Menu lines
 * are found by their exact captions, so a changed translation or a lost leading space breaks the
 * lookup. A click can replace the shown menu, which is why the helpers ask the editor for it on
 * each call. Keys that answer a dialog have to be queued before the click that opens it.
 */
#include "ViewerFixture.h"
#include "base/text/Format.h"
#include "glbase/RenderContext.h"
#include "renderer/RootTransform.h"
#include "support/Fixtures.h"
#include "ui/Container.h"
#include "ui/controls/Label.h"
#include "ui/menu/OnScreenMenu.h"
#include "ui/text/Clipboard.h"
#include "viewer/LightMenus.h"
#include "viewer/ShadowSettings.h"
#include "viewer/ViewerImages.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/lighting/AbstractPositionalLightNode.h"
#include "x3d/nodes/lighting/DirectionalLightNode.h"
#include "x3d/nodes/lighting/SpotLightNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/tarnengine/GeneratedShadowMapNode.h"
#include "x3d/nodes/vrml1/Lights_1.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::ElementsAre;

/// A white wall lit only by a point light at its left, which is used twice, and a spot light that is off.
const std::string LitWall = R"(#X3D V3.2 utf8
PROFILE Interchange
NavigationInfo { headlight FALSE }
Viewpoint { position 0 0 6 }
DEF Lamp PointLight { location -1.5 0 0.5 attenuation 0 0 1 }
Transform { translation 0 1 0 children USE Lamp }
DEF Spot SpotLight { location 0 0 4 cutOffAngle 0.785398 on FALSE }
DEF Sun DirectionalLight { on FALSE }
Shape { appearance Appearance { material Material { diffuseColor 1 1 1 } } geometry Box { size 4 3 0.1 } })";

// Loads LitWall for each test and leaves the editor closed, so a test has to call OpenEditor()
// before it uses the menu helpers.
class LightsEditor : public TViewerTest {
protected:
    LightsEditor() { Load(LitWall); }

    TLightsEditor& Editor() { return Viewer.LightsEditor; }
    // Needs an open editor, because CurrentMenu() is null while it is closed. Do not keep the
    // reference across a click that leads to another menu.
    TTarnOnScreenMenu& Shown() const
    {
        TTarnOnScreenMenu* menu = Viewer.LightsEditor.CurrentMenu();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }

    /// The captions of the shown menu's lines, in order.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        // Controls that are neither an item nor a label are left out, so the size of the result
        // counts captions and not controls.
        for (TTarnUserInterface* control : Shown().MenuItems().Controls()) {
            if (auto* item = dynamic_cast<TTarnOnScreenMenuItem*>(control))
                lines.push_back(item->Caption());
            else if (auto* label = dynamic_cast<TTarnLabel*>(control))
                lines.push_back(label->Caption());
        }
        return lines;
    }

    TTarnOnScreenMenuItem& Item(std::string_view caption) const
    {
        for (TTarnUserInterface* control : Shown().MenuItems().Controls())
            if (auto* item = dynamic_cast<TTarnOnScreenMenuItem*>(control); item && item->Caption() == caption)
                return *item;
        ADD_FAILURE() << "no item " << caption;
        // There is no item to return a reference to, so the throw ends the test after the failure
        // has recorded the caption.
        throw std::logic_error("no item");
    }

    void Click(std::string_view caption) const { Item(caption).DoClick(); }

    /// The slider of an item, moved as the user would.
    template <class TSlider = TTarnFloatSlider>
    static void Slide(TTarnOnScreenMenuItem& item, decltype(std::declval<TSlider>().Value()) value)
    {
        auto& slider = dynamic_cast<TSlider&>(item.Controls(item.ControlsCount() - 1));
        slider.SetValue(value);
        // The handler is called by hand after the value is set, as it stands in for the user's
        // drag and reads the new value from the slider.
        slider.OnChange(slider);
    }

    /// Queues the keys, for a dialog of the open window to find: "\b" erases, "\r" answers.
    void Type(std::string_view text)
    {
        for (const char c : text) {
            // Printable characters go with keyNone and count through their text alone; Enter and
            // Backspace carry their key as well.
            const TKey key = c == '\r' ? TKey::keyEnter : c == '\b' ? TKey::keyBackSpace : TKey::keyNone;
            Window.Post(TKeyDownEvent{key, {c}});
        }
    }

    template <class T = TAbstractLightNode>
    T& Light(std::string_view name)
    {
        return FindNodeByName<T>(*Viewer.Scene.RootNode(), name);
    }

    // Works as a toggle: choosing the item while the editor is open closes it.
    void OpenEditor() { Choose(MenuItem(725)); }
};

// Lamp is reached by two paths but takes one line, so the numbering runs 0, 1, 2 over three
// distinct lights, including those that are switched off.
TEST_F(LightsEditor, ListsEachLightOnceAndClosesFromEitherPlace)
{
    OpenEditor();
    EXPECT_TRUE(Editor().IsOpen());
    EXPECT_TRUE(Viewer.MenuItems.LightsEditor->Checked());
    EXPECT_THAT(Lines(),
                ElementsAre("Işık Düzenleyici:", "Düzenle 0: PointLight(Lamp)", "Düzenle 1: SpotLight(Spot)",
                            "Düzenle 2: DirectionalLight(Sun)", "Genel Ortam Işığı Kırmızı", "Genel Ortam Işığı Yeşil",
                            "Genel Ortam Işığı Mavi", "Kafa Lambasını Düzenle", "Işık Düzenleyiciyi Kapat"));
    Click("Işık Düzenleyiciyi Kapat");
    EXPECT_FALSE(Editor().IsOpen());
    EXPECT_EQ(Editor().CurrentMenu(), nullptr);
    EXPECT_FALSE(Viewer.MenuItems.LightsEditor->Checked());

    // The menu item opens it anew, and closes it.
    OpenEditor();
    ASSERT_NE(Editor().Gizmo(), nullptr);
    // Opening creates the gizmo object, but it does not exist in the world until a light is
    // chosen. Closing makes the pointer itself null, as checked below.
    EXPECT_FALSE(Editor().Gizmo()->Exists());
    OpenEditor();
    EXPECT_FALSE(Editor().IsOpen());
    EXPECT_EQ(Editor().Gizmo(), nullptr);
}

TEST_F(LightsEditor, ListsALightOnceHoweverManyPathsLeadToIt)
{
    Viewer.LoadSceneCore(LoadNode(FixturePath("viewer/data/doubling-uses.x3dv")), "", false);
    OpenEditor();
    // The headlight item and the closing item begin with other words, so this prefix counts lights
    // alone.
    EXPECT_THAT(Lines(), testing::Contains(testing::StartsWith("Düzenle")).Times(1));
}

TEST_F(LightsEditor, AnotherModelClosesTheEditor)
{
    const auto empty = "#X3D V3.2 utf8\nPROFILE Interchange\nShape { geometry Box { } }";
    Load(empty);
    OpenEditor();
    // Without lights: the title, the ambient colour, the headlight and closing.
    EXPECT_EQ(Lines().size(), 6u);
    // Loading happens while the editor is open, and must close it along with its menu and the
    // check mark, since the menus refer to lights of the model that is replaced.
    Load(LitWall);
    EXPECT_FALSE(Editor().IsOpen());
    EXPECT_FALSE(Viewer.MenuItems.LightsEditor->Checked());
    EXPECT_EQ(Editor().CurrentMenu(), nullptr);
}

TEST_F(LightsEditor, MovingALightMovesItsLightOnTheWall)
{
    // Taken before the editor opens, so the wall is seen without the gizmo.
    const auto picture = Capture();
    OpenEditor();
    Click("Düzenle 0: PointLight(Lamp)");
    EXPECT_THAT(Lines(),
                ElementsAre("Düzenle: PointLight(Lamp)", "Kırmızı", "Yeşil", "Mavi", "Yoğunluk", "Ortam Yoğunluğu",
                            "Açık", "Konum X", "Konum Y", "Konum Z", "Gölge Ayarları...", "Zayıflama Sabit",
                            "Zayıflama Doğrusal", "Zayıflama Karesel", "Işık Menüsüne Dön"));
    // The gizmo stands at the light, where the last path through the graph places it.
    auto& lamp = Light<TAbstractPositionalLightNode>("Lamp");
    ASSERT_TRUE(Editor().Gizmo()->Exists());
    // Lamp's own location (-1.5, 0, 0.5) plus the second path's translation (0, 1, 0) gives (-1.5,
    // 1, 0.5).
    EXPECT_EQ(Editor().Gizmo()->Translation(), TVector3(-1.5f, 1, 0.5f));

    // The slider works in the light's own coordinates: the field's Y stays 0 while the gizmo keeps
    // the Y of 1 that the translation adds.
    Slide(Item("Konum X"), 1.5f);
    EXPECT_EQ(lamp.Location(), TVector3(1.5f, 0, 0.5f));
    EXPECT_EQ(Editor().Gizmo()->Translation(), TVector3(1.5f, 1, 0.5f));
    const auto moved = Capture(true);
    SavePicture(*moved, "lights-editor-moved");
    // The gizmo would cover part of the wall, so it is hidden before the picture whose colours are
    // compared.
    Viewer.LightsEditor.HideGizmo();
    const auto movedWithoutGizmo = Capture();
    // With the lamp moved from x = -1.5 to 1.5, the left sample has to lose more than 50 levels of
    // red and the right one to gain more than 50.
    EXPECT_GT(ColorAt(*picture, 40, 75).X, ColorAt(*movedWithoutGizmo, 40, 75).X + 50);
    EXPECT_LT(ColorAt(*picture, 160, 75).X + 50, ColorAt(*movedWithoutGizmo, 160, 75).X);

    // An animation that moves the light moves the sliders and the gizmo.
    lamp.SetLocation({0, 0.5f, 0.5f});
    // Sliders and gizmo catch up with the node during an update, not at the moment the field is
    // set. Here (0, 0.5, 0.5) becomes (0, 1.5, 0.5) in the world.
    Window.Container().EventUpdate();
    EXPECT_EQ(Editor().Gizmo()->Translation(), TVector3(0, 1.5f, 0.5f));

    Click("Işık Menüsüne Dön");
    EXPECT_FALSE(Editor().Gizmo()->Exists());
    EXPECT_EQ(Lines().front(), "Işık Düzenleyici:");
}

TEST_F(LightsEditor, TheGizmoPutsTheLightOfItsPictureOnTheLight)
{
    OpenEditor();
    const std::vector<TVector3>& corners = FindNode<TCoordinateNode>(*Editor().Gizmo()->RootNode()).Point();
    ASSERT_EQ(corners.size(), 4u);
    // A fiftieth of the world grown by its size, (12, 9, 0.3) on average, across a picture of 256 x 256.
    const float width = corners[1].X - corners[0].X;
    // The wall of 4 x 3 x 0.1 grown by its size on both sides measures 12 x 9 x 0.3. The average
    // is 21.3 / 3 = 7.1, and a fiftieth of that is 0.142.
    EXPECT_FLOAT_EQ(width, 7.1f / 50);
    EXPECT_FLOAT_EQ(corners[2].Y - corners[1].Y, width);
    // The corner is shifted so that the centre of pixel (58, 87), which lies at 58.5 and 87.5,
    // falls on the gizmo's origin. A picture with its lamp elsewhere needs other offsets here and
    // in the pixel check below.
    EXPECT_FLOAT_EQ(corners[0].X, -58.5f / 256 * width);
    EXPECT_FLOAT_EQ(corners[0].Y, -87.5f / 256 * width);
    // The picture's light is there.
    const TTarnImage& picture = ViewerImage(TViewerImage::Light_gizmo);
    EXPECT_EQ(picture.PixelPtr(58, 87)[3], 255);
}

TEST_F(LightsEditor, SlidersAndTheToggleWriteTheFields)
{
    OpenEditor();
    Click("Düzenle 0: PointLight(Lamp)");
    Editor().HideGizmo();
    const auto dim = Capture();
    Slide(Item("Yoğunluk"), 3);
    Slide(Item("Mavi"), 0);
    auto& lamp = Light("Lamp");
    EXPECT_EQ(lamp.Intensity(), 3);
    // Red and green keep their 1, so the blue slider must write its own channel and leave the
    // others as they were.
    EXPECT_EQ(lamp.Color(), TVector3(1, 1, 0));
    const auto bright = Capture();
    EXPECT_GT(ColorAt(*bright, 150, 75).X, ColorAt(*dim, 150, 75).X + 8);

    Click("Açık");
    EXPECT_FALSE(lamp.On());
    // Only the ambient light is left, and the light gave no blue.
    const TVector3Byte dark = ColorAt(*Capture(), 60, 75);
    EXPECT_LT(dark.X, 20);
    // The lamp's blue was set to 0 above, so the blue of the lit picture came from ambient light
    // alone and must survive switching the lamp off.
    EXPECT_EQ(ColorAt(*bright, 60, 75).Z, dark.Z);
    Click("Işık Menüsüne Dön");
    Slide(Item("Genel Ortam Işığı Yeşil"), 0.5f);
    // The global ambient light belongs to the render context and not to a light node. Moving green
    // must leave red and blue at 0.2.
    EXPECT_EQ(RenderContext->GlobalAmbient(), TTarnColorRGB(0.2f, 0.5f, 0.2f));
}

TEST_F(LightsEditor, LightsMoveWithinTheWorldGrownByItsSize)
{
    Load("#X3D V3.2 utf8\nPROFILE Interchange\nPointLight { }\n"
         "Transform { translation 0.5 1 1.5 children Shape { geometry Box { size 1 2 3 } } }");
    OpenEditor();
    Click("Düzenle 0: PointLight");
    // The box spans 0 to 1, 0 to 2 and 0 to 3. Growing it by its size on both sides gives -1 to 2,
    // -2 to 4 and -3 to 6.
    const std::array<std::pair<float, float>, 3> ranges{{{-1, 2}, {-2, 4}, {-3, 6}}};
    for (size_t i = 0; i < 3; ++i) {
        TTarnOnScreenMenuItem& item = Item(std::string("Konum ") + "XYZ"[i]);
        auto& slider = dynamic_cast<TTarnFloatSlider&>(item.Controls(item.ControlsCount() - 1));
        EXPECT_EQ(std::pair(slider.Min(), slider.Max()), ranges[i]);
    }
}

TEST_F(LightsEditor, SpotLightsTurnWhereTheUserSays)
{
    OpenEditor();
    Click("Düzenle 1: SpotLight(Spot)");
    EXPECT_THAT(Lines(), testing::IsSupersetOf({"Yön ...", "Kesme Açısı", "Hüzme Genişliği"}));
    auto& spot = Light<TSpotLightNode>("Spot");
    Slide(Item("Hüzme Genişliği"), 0.25f);
    EXPECT_EQ(spot.BeamWidth(), 0.25f);

    // Enough backspaces to empty the text that the prompt proposes, whatever its length up to 40
    // characters.
    const std::string erase(40, '\b');
    Type(erase + " C \r");
    Click("Yön ...");
    // The typed C, with blanks around it, stands for the direction in which the main camera looks.
    EXPECT_THAT(spot.Direction(), testing::Eq(Viewer.MainViewport.Camera()->WorldView().Direction));

    // A text that is no vector is refused in the prompt, which keeps it to be mended.
    Type(erase + "0 -1\r 0\r");
    // The first Enter submits "0 -1", which has two components and is refused. The prompt keeps
    // that text, so the following " 0" completes it to "0 -1 0" for the second Enter.
    Click("Yön ...");
    EXPECT_EQ(spot.Direction(), TVector3(0, -1, 0));
}

TEST_F(LightsEditor, TheLongestMenuFitsAWindowOfASmallScreenAboveTheStatus)
{
    // What the window takes of a screen 800 pixels high, less its menu bar.
    Window.SetHeight(620);
    // The container is told of the new height by hand, and the update further down runs before the
    // rectangles are read.
    Window.Container().EventResize();
    OpenEditor();
    Click("Düzenle 1: SpotLight(Spot)");
    Window.Container().EventUpdate();
    const TFloatRectangle menu = Shown().RenderRect();
    const TFloatRectangle status = Viewer.Interface.StatusText.RenderRect();
    // Y grows upwards, so the menu's bottom edge has to lie higher than the top edge of the status
    // text.
    EXPECT_GT(menu.Bottom, status.Top()) << menu.Bottom << " " << status.Top();
}

TEST_F(LightsEditor, NarrowingAVrml1SpotLightDarkensItsRim)
{
    Load(R"(#VRML V1.0 ascii
Separator {
  PerspectiveCamera { position 0 0 6 }
  DEF Spot SpotLight { location 0 0 4 cutOffAngle 0.7 }
  Material { diffuseColor 1 1 1 }
  Cube { width 4 height 3 depth 0.1 }
})");
    // This file has no NavigationInfo to switch the headlight off, and its light would brighten
    // the rim that has to turn dark.
    Viewer.Scene.SetHeadlightOn(false);
    OpenEditor();
    Click("Düzenle 0: SpotLight:TSpotLightNode_1(Spot)");
    EXPECT_THAT(Lines(), testing::IsSupersetOf({"Zayıflama Sabit", "Yön ...", "Kesme Açısı", "Azalma Oranı"}));
    Editor().HideGizmo();
    const auto wide = Capture();
    // The light is 3.95 in front of the wall's face. An angle of 0.7 lights a radius of about 3.3,
    // more than the whole wall, while 0.2 leaves about 0.8, so the rim goes dark and the centre
    // stays as it was.
    Slide(Item("Kesme Açısı"), 0.2f);
    EXPECT_EQ(Light<TSpotLightNode_1>("Spot").CutOffAngle(), 0.2f);
    const auto narrow = Capture();
    EXPECT_GT(ColorAt(*wide, 60, 75).X, 50);
    EXPECT_LT(ColorAt(*narrow, 60, 75).X, 20);
    EXPECT_EQ(ColorAt(*narrow, 100, 75), ColorAt(*wide, 100, 75));
}

// The exact list also shows that the headlight's menu has no location, switch or shadow settings.
TEST_F(LightsEditor, TheDefaultHeadlightHasNoAttenuation)
{
    OpenEditor();
    Click("Kafa Lambasını Düzenle");
    EXPECT_THAT(Lines(), ElementsAre("Kafa Lambası:", "Ortam Yoğunluğu", "Kırmızı", "Yeşil", "Mavi", "Yoğunluk",
                                     "Işık Menüsüne Dön"));
    Slide(Item("Yoğunluk"), 2);
    EXPECT_EQ(Viewer.MainViewport.Items().HeadlightNode().Intensity(), 2);
    Click("Işık Menüsüne Dön");
    EXPECT_EQ(Lines().front(), "Işık Düzenleyici:");
}

class ShadowSettings : public LightsEditor {
protected:
    /// The shadows menu of the light with that item in the lights menu.
    void OpenShadows(std::string_view lightItem)
    {
        // The editor must be closed at this point, since choosing its menu item again would close
        // it and leave no menu to click in.
        OpenEditor();
        Click(lightItem);
        Click("Gölge Ayarları...");
    }

    // Valid while the shadows menu is shown; with another menu on screen the cast throws.
    TTarnLabel& ProjectionLabel() const { return *dynamic_cast<TShadowsMenu&>(Shown()).CurrentProjectionLabel; }
};

TEST_F(ShadowSettings, MakesTheShadowMapOnlyForAValueThatDiffers)
{
    OpenShadows("Düzenle 1: SpotLight(Spot)");
    auto& menu = dynamic_cast<TShadowsMenu&>(Shown());
    // The slider holds an exponent and shows its power of two, so 128 stands for a value of 7.
    EXPECT_EQ(menu.SliderMapSizeExponent->ValueToStr(menu.SliderMapSizeExponent->Value()), "128");
    EXPECT_EQ(menu.SliderMapBias->Value(), 4);
    EXPECT_EQ(menu.SliderMapScale->Value(), 4);

    auto& spot = Light<TSpotLightNode>("Spot");
    // The slider already stands at 4, so its handler runs without a change and must not give the
    // light a shadow map node.
    Slide(Item("        Map Bias (adjust to polygons slope)"), 4);
    EXPECT_EQ(spot.DefaultShadowMap(), nullptr);
    // An exponent of 10 means 2^10 = 1024, which differs from the 128 shown, so the node is now
    // made with that size.
    Slide<TTarn2ExponentSlider>(Item("        Map Size"), 10);
    ASSERT_NE(spot.DefaultShadowMap(), nullptr);
    EXPECT_EQ(spot.DefaultShadowMap()->Size(), 1024);
    Slide(Item("        Map Scale (adjust to polygons slope)"), 2.5f);
    EXPECT_EQ(spot.DefaultShadowMap()->Scale(), 2.5f);

    Click("Geri");
    EXPECT_EQ(Lines().front(), "Düzenle: SpotLight(Spot)");
    EXPECT_TRUE(Editor().Gizmo()->Exists());
}

TEST_F(ShadowSettings, ProjectionIsShownAndCopiedWithDots)
{
    // The hidden window's system keeps no clipboard.
    RegisterClipboard(std::make_unique<TTarnClipboard>());
    Light<TSpotLightNode>("Spot").SetProjectionNear(0.5f);
    OpenShadows("Düzenle 1: SpotLight(Spot)");
    // Numbers have two decimals and a dot whatever the locale, as X3D requires. The angle is twice
    // the light's cutOffAngle: 2 x 0.785398 = 1.57.
    EXPECT_THAT(ProjectionLabel().Text(),
                ElementsAre("        # Current projection for shadow maps", "          projectionNear 0.50",
                            "          projectionFar  0.00", "          projectionAngle 1.57"));
    Click("        Copy \"Current projection for shadow maps\" as X3D to clipboard");
    EXPECT_EQ(Clipboard().GetAsText(), ProjectionLabel().Caption());
    Click("Geri");
    Click("Işık Menüsüne Dön");

    Click("Düzenle 2: DirectionalLight(Sun)");
    Click("Gölge Ayarları...");
    // The number of lines depends on the kind of light: a directional light has five, with its
    // location among them, and a point light has three.
    EXPECT_EQ(ProjectionLabel().Text().size(), 5u);
    EXPECT_EQ(ProjectionLabel().Text()[3], "          projectionLocation 0 0 0");
    Click("Geri");
    Click("Işık Menüsüne Dön");
    Click("Düzenle 0: PointLight(Lamp)");
    Click("Gölge Ayarları...");
    EXPECT_EQ(ProjectionLabel().Text().size(), 3u);
}

TEST_F(ShadowSettings, PointLightsRefuseShadowMaps)
{
    OpenShadows("Düzenle 0: PointLight(Lamp)");
    // Answers the message that the click on Enable brings up; queued later, it would come too late
    // for that dialog.
    Type("\r");
    Click("        Enable");
    EXPECT_FALSE(Light("Lamp").Shadows());
    // The toggle has to fall back as well, so that the menu agrees with the field that stayed
    // FALSE.
    EXPECT_FALSE(dynamic_cast<TShadowsMenu&>(Shown()).ShadowsToggle->Checked());
    Click("        Off In Shadows");
    EXPECT_TRUE(Light("Lamp").ShadowVolumes());
}

TEST_F(ShadowSettings, ASpotLightCastsShadowsOnceEnabled)
{
    Load(R"(#X3D V3.2 utf8
PROFILE Interchange
NavigationInfo { headlight FALSE }
Viewpoint { position 0 0 6 }
DEF Spot SpotLight { location 2 0 4 direction -0.5 0 -1 cutOffAngle 1 beamWidth 1 }
Transform { translation 0 0 1 children Shape { geometry Box { size 1 1 0.1 } } }
Shape { appearance Appearance { material Material { diffuseColor 1 1 1 } } geometry Box { size 4 3 0.1 } })");
    OpenShadows("Düzenle 0: SpotLight(Spot)");
    Editor().HideGizmo();
    const auto before = Capture();
    Click("        Enable");
    EXPECT_TRUE(Light("Spot").Shadows());
    const auto after = Capture();
    SavePicture(*after, "spot-shadows");
    // The light comes from the right: left of the box its shadow darkens the wall, right of it nothing changes.
    EXPECT_GT(ColorAt(*before, 70, 75).X, 50);
    // From (2, 0, 4) the box at z = 1 throws its shadow on the wall from about x = -1.35 to 0,
    // which is why the left sample darkens and the right one keeps its exact colour.
    EXPECT_LT(ColorAt(*after, 70, 75).X, ColorAt(*before, 70, 75).X / 2);
    EXPECT_EQ(ColorAt(*after, 130, 75), ColorAt(*before, 130, 75));

    // The projection follows the scene again once reset.
    auto& spot = Light<TSpotLightNode>("Spot");
    // Drawing with shadows enabled has filled in this value, which serves as the reference for the
    // recalculated one.
    const float computed = spot.ProjectionNear();
    EXPECT_GT(computed, 0);
    spot.SetProjectionNear(0.25f);
    // The label takes its text from the light during an update, so it would still show the old
    // number without this call.
    Window.Container().EventUpdate();
    EXPECT_EQ(ProjectionLabel().Text()[1], "          projectionNear 0.25");
    // The click drops the 0.25 set by hand, and the capture after it lets the renderer work the
    // projection out again. The scene has not changed, so the same value has to come back.
    Click("        Recalculate Projection Parameters");
    Capture();
    EXPECT_EQ(spot.ProjectionNear(), computed);
    EXPECT_EQ(ProjectionLabel().Text()[1], FormatDot("          projectionNear {:.2f}", computed));
}

} // namespace
} // namespace tarn
