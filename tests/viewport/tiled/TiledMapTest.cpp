/*
 * Shows a tiled map as an item of a 2D viewport and checks its picture, animations, reloading,
 * error handling and saved form. Setting the URL builds the layers and their nodes from a file in
 * a temporary folder, and some later property changes build them again. Colours are read after a
 * frame has been rendered, at positions worked out from the camera's width. The last test sends
 * the map and its control counterpart through JSON and back.
 */
#include "viewport/tiled/TiledMap.h"

#include "base/Guards.h"
#include "base/component/Design.h"
#include "base/json/Json.h"
#include "support/Errors.h"
#include "support/Warnings.h"
#include "viewport/ViewportFixture.h"
#include "viewport/tiled/TiledFixture.h"
#include "viewport/tiled/TiledMapControl.h"

namespace tarn {
namespace {

class TTiledMapTest : public TViewportTest {
protected:
    TTiledMapTest()
    {
        // The map of 16 x 16 pixels in a view of 32 x 24, both from the bottom-left corner.
        Viewport.Setup2D();
        Viewport.Camera()->Orthographic().SetWidth(32);
        Viewport.Items().Add(Map);
    }

    // The map is a member of this class and is destroyed before the base class's viewport, so it
    // has to leave the items first.
    ~TTiledMapTest() override { Viewport.Items().Remove(Map); }

    /// The colour in the middle of the tile, whose row 0 is the bottom one.
    TVector3Byte TileColor(int x, int y)
    {
        // The view is 200 pixels wide and shows 32 map pixels, 6.25 to each. The middle of tile
        // (1, 0), at (12, 4) in the map, is thus read at (75, 25).
        const float pixelsPerMapPixel = 200.0f / 32;
        return ColorAt(int((x * 8 + 4) * pixelsPerMapPixel), int((y * 8 + 4) * pixelsPerMapPixel));
    }

    TTiledFiles Files;
    TTarnTiledMap Map;
};

const TVector3Byte Red(255, 0, 0), Green(0, 255, 0);

TEST_F(TTiledMapTest, ShowsTheMapWithTheTopRowOfTheFileAtTheTop)
{
    Map.SetUrl(Files.Write("1,2,2,0"));
    Frame();
    SavePicture("tiled-map");
    EXPECT_EQ(TileColor(0, 1), Red);
    EXPECT_EQ(TileColor(1, 1), Green);
    EXPECT_EQ(TileColor(0, 0), Green);
    // A cell of 0 holds no tile, so neither of the tileset's colours may show there.
    EXPECT_NE(TileColor(1, 0), Green);
    EXPECT_NE(TileColor(1, 0), Red);
    EXPECT_TRUE(Map.InternalBuildNodeInside());
}

TEST_F(TTiledMapTest, PlaysTileAnimationsAtOnce)
{
    // Tile ids inside the tileset count from 0, while the cells count from 1: the animated tile 0
    // is the one in all four cells.
    Map.SetUrl(Files.Write("1,1,1,1", R"(
  <tile id="0"><animation><frame tileid="0" duration="100"/><frame tileid="1" duration="300"/></animation></tile>)"));
    ASSERT_TRUE(Map.HasAnimations());
    Frame(0.05);
    EXPECT_EQ(TileColor(0, 0), Red);
    // The time adds up to 0.25 seconds, past the first frame's 100 ms and inside the second one's
    // 300.
    Frame(0.2);
    EXPECT_EQ(TileColor(0, 0), Green);

    Map.StopAnimations(true);
    Frame(0.2);
    EXPECT_EQ(TileColor(0, 0), Red);
}

TEST_F(TTiledMapTest, LoadsAgainOnlyWhenTheConversionChanges)
{
    Map.SetUrl(Files.Write("1,1,1,1"));
    // A hidden layer is shown again by a new load.
    Map.Map()->Layers[0].SetExists(false);
    // Smooth scaling is applied to the map already loaded, so the layer stays hidden. The layer
    // distance goes into the conversion and loads the file again, which drops changes made to the
    // loaded layers.
    Map.SetSmoothScaling(true);
    EXPECT_FALSE(Map.Map()->Layers[0].Exists());
    Map.SetLayersZDistance(5);
    EXPECT_TRUE(Map.Map()->Layers[0].Exists());

    Map.SetLayers(std::bitset<31>().set().reset(0));
    Frame();
    EXPECT_NE(TileColor(0, 0), Red);
    // A layer left out of the set gets no switch node at all, so code that uses the node has to
    // expect null.
    EXPECT_FALSE(Map.Map()->Layers[0].SwitchNode.Get());
}

TEST_F(TTiledMapTest, HidesALayerOfTheLoadedMap)
{
    Map.SetUrl(Files.Write("1,1,1,1"));
    Map.Map()->Layers[0].SetExists(false);
    Frame();
    EXPECT_NE(TileColor(0, 0), Red);
}

TEST_F(TTiledMapTest, AMissingFileIsAWarningOnlyInAnEditor)
{
    {
        // The design mode lasts only to the end of this block; the load after it runs in the
        // normal mode and throws.
        const TScopedValue designing(TarnApplicationMode, TTarnApplicationMode::appDesign);
        TCapturedWarnings warnings;
        Map.SetUrl(Files.Folder.Path("missing.tmx"));
        ASSERT_EQ(warnings.Texts().size(), 1u);
        EXPECT_THAT(warnings.Texts()[0], testing::StartsWith("TTarnTiledMap: Failed to load tiledmap \""));
        EXPECT_FALSE(Map.Map());
        EXPECT_FALSE(Map.InternalBuildNodeInside());
    }
    EXPECT_ANY_THROW(Map.SetUrl(Files.Folder.Path("missing-too.tmx")));
    EXPECT_FALSE(Map.Map());
}

TEST_F(TTiledMapTest, TileRectanglesHoldTheTilesetOffset)
{
    // No map is loaded yet, so even the first index is invalid.
    EXPECT_ERROR(Map.TileRectangle({0, 0}, 0), EError, "Invalid tileset index 0");
    Map.SetUrl(Files.Write("1,1,1,1", R"(<tileoffset x="4" y="8"/>)"));
    const TFloatRectangle rect = Map.TileRectangle({1, 0}, 0);
    // The offset moves the tile from X 8 to 12. Its Y counts downwards in the file and upwards
    // here, so 8 becomes -8.
    EXPECT_EQ(rect, FloatRectangle(12, -8, 8, 8));
    EXPECT_ERROR(Map.TileRectangle({0, 0}, 1), EError, "Invalid tileset index 1");
}

TEST_F(TTiledMapTest, ComeBackFromADesign)
{
    TTarnComponent& owner = Container.Create<TTarnComponent>();
    TTarnTiledMap& map = owner.Create<TTarnTiledMap>();
    map.SetUrl(Files.Write("1,1,1,1"));
    map.SetLayers(std::bitset<31>().set().reset(0));
    const std::string mapDesign = TJson::Stringify(ComponentToJson(map));
    // A property still at its default is not written.
    EXPECT_THAT(mapDesign, testing::Not(testing::HasSubstr("LayersZDistance")));

    auto& loadedMap = dynamic_cast<TTarnTiledMap&>(StringToComponent(mapDesign, owner));
    EXPECT_EQ(loadedMap.Url(), map.Url());
    EXPECT_EQ(loadedMap.Layers(), map.Layers());
    // Its scene is its own, and not saved.
    EXPECT_EQ(loadedMap.Count(), 1u);
    ASSERT_TRUE(loadedMap.Map());
    EXPECT_FALSE(loadedMap.Map()->Layers[0].SwitchNode.Get());

    TTarnTiledMapControl& control = owner.Create<TTarnTiledMapControl>();
    control.SetOrigin({3, 4});
    control.SetScale(2);
    auto& loadedControl =
        dynamic_cast<TTarnTiledMapControl&>(StringToComponent(TJson::Stringify(ComponentToJson(control)), owner));
    EXPECT_EQ(loadedControl.Origin(), TVector2(3, 4));
    EXPECT_EQ(loadedControl.Scale(), 2);
    // This was never set here, so it has to come from the control's own default.
    EXPECT_TRUE(loadedControl.ClipChildren());
}

} // namespace
} // namespace tarn
