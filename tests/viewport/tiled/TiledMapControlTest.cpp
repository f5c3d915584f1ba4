/*
 * Draws a small map in a control inside a 100 x 100 container, reads pixels back, and checks how
 * map, control and container coordinates convert into each other. The maps are written to a
 * temporary folder by the shared files helper, and setting the control's URL loads them. Pixels
 * can be checked only after a frame has been drawn, which the drawing helper does. The remaining
 * tests cover maps that are faulty or cannot be loaded, and what the control keeps after such a
 * failure.
 */
#include "viewport/tiled/TiledMapControl.h"

#include "images/ImageFiles.h"
#include "support/Errors.h"
#include "support/TestContainer.h"
#include "support/Warnings.h"
#include "viewport/tiled/TiledFixture.h"

#include <cstdlib>

namespace tarn {
namespace {

class TTiledMapControlTest : public testing::Test {
protected:
    TTiledMapControlTest()
    {
        // At a scale of 4 the map of 16 x 16 pixels fills these 64 x 64 exactly, and each tile
        // covers 32 x 32.
        Control.SetWidth(64);
        Control.SetHeight(64);
        Control.SetTranslation({10, 20});
    }

    void Draw(std::string_view pictureName)
    {
        Container.DrawFrame();
        // The picture is saved only if the environment names a folder for it; the checks do not
        // depend on it.
        if (const char* folder = std::getenv("TARN_TEST_PICTURES"))
            SaveImage(*Container.SaveScreen(), FormatDot("{}/{}.png", folder, pictureName));
    }

    /// The colour in the middle of the tile, whose row 0 is the bottom one, at the scale of 4.
    TVector3Byte TileColor(int x, int y) const { return ReadPixel(10 + x * 32 + 16, 20 + y * 32 + 16).XYZ(); }

    TTestContainer Container{100, 100};
    TTiledFiles Files;
    TTarnTiledMapControl& Control = Container.Add<TTarnTiledMapControl>();
};

const TVector3Byte Red(255, 0, 0), Green(0, 255, 0);
const TVector4Byte Orange(255, 166, 0, 255);
/// Of the container.
const TVector3Byte Background(26, 26, 26);

TEST_F(TTiledMapControlTest, DrawsTilesBackgroundAndObjects)
{
    // The last cell names a tile that the tileset does not have.
    Control.SetUrl(Files.Write("1,2,2,3", {}, R"(
 <objectgroup id="2" name="things">
  <object id="1" x="2" y="2" width="12" height="12"/>
 </objectgroup>)"));
    Control.SetScale(4);
    Draw("tiled-map-control");
    EXPECT_EQ(TileColor(0, 1), Red);
    EXPECT_EQ(TileColor(1, 1), Green);
    EXPECT_EQ(TileColor(0, 0), Green);
    // The tileset starts at 1 and has two tiles, so 3 is beyond its end and the cell stays empty
    // instead of failing the load.
    EXPECT_EQ(TileColor(1, 0), Background);
    // The outline runs 8 pixels inside the map's edges, 48 pixels long on each side.
    const size_t outline = CountPixels({10, 20, 64, 64}, Orange);
    // Four sides of 48 make 192 pixels. The range of 184 to 200 leaves room for how the corners
    // and line ends are drawn.
    EXPECT_GE(outline, 4u * 46);
    EXPECT_LE(outline, 4u * 50);

    Control.SetObjectsVisible(false);
    Draw("tiled-map-control-no-objects");
    EXPECT_EQ(CountPixels({0, 0, 100, 100}, Orange), 0u);
}

TEST_F(TTiledMapControlTest, FillsTheControlWithTheBackgroundColour)
{
    // Alpha first in the file.
    const std::string url = Files.Folder.Write("map.tmx", R"(<?xml version="1.0"?>
<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8" backgroundcolor="#ff0000c0"/>)");
    Control.SetUrl(url);
    Draw("tiled-map-control-background");
    // In "#ff0000c0" the ff is the alpha and c0 the blue, 192. The point is also well outside the
    // map's own 8 x 8 pixels, so the colour has to fill the whole control.
    EXPECT_EQ(ReadPixel(50, 50).XYZ(), TVector3Byte(0, 0, 192));
    EXPECT_EQ(ReadPixel(5, 5).XYZ(), Background);
}

TEST_F(TTiledMapControlTest, PlacesTilesByOriginScaleAndTheContainer)
{
    // Without a map there are no tiles: the rectangle is empty and the position gives no tile.
    EXPECT_TRUE(Control.TileRectangle({0, 0}, false).IsEmpty());
    EXPECT_FALSE(Control.PositionToTile({1, 1}, false));

    Control.SetUrl(Files.Write("1,1,1,1"));
    Control.SetScale(2);
    Control.SetOrigin({10, 0});
    Container.SetScale(2);
    Container.EventBeforeRender();
    // The origin is in map pixels: 10 times the scale of 2 moves the map 20 to the left, and a
    // tile becomes 16 wide.
    EXPECT_EQ(Control.TileRectangle({0, 0}, false), FloatRectangle(-20, 0, 16, 16));
    EXPECT_EQ(Control.TileRectangle({1, 1}, false, 4, 2), FloatRectangle(-4, 16, 8, 4));
    // In container coordinates the container's scale of 2 applies to everything: the translation
    // (10, 20) becomes (20, 40), and the tile's own (-4, 16) becomes (-8, 32).
    EXPECT_EQ(Control.TileRectangle({1, 1}, true), FloatRectangle(20 - 8, 40 + 32, 32, 32));

    EXPECT_EQ(Control.PositionToTile({-19, 1}, false), TVector2Integer(0, 0));
    EXPECT_EQ(Control.PositionToTile({5, 17}, false), TVector2Integer(1, 1));
    // Taking off the translation and halving gives (5, 17), the same point as in the check before.
    EXPECT_EQ(Control.PositionToTile({20 + 10, 40 + 34}, true), TVector2Integer(1, 1));
    // (40 + 20) / 16 falls into column 3, and the map has only columns 0 and 1.
    EXPECT_FALSE(Control.PositionToTile({40, 1}, false));
}

TEST_F(TTiledMapControlTest, ATilesetWithoutAGridIsWarnedOfAndNotDrawn)
{
    TCapturedWarnings warnings;
    Control.SetUrl(Files.Folder.Write("map.tmx", R"(<?xml version="1.0"?>
<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">
 <tileset firstgid="1" name="pictures" tilewidth="8" tileheight="8" tilecount="1" columns="0">
  <tile id="0"><image source="tiles.png" width="16" height="8"/></tile>
 </tileset>
 <layer id="1" name="ground" width="1" height="1"><data encoding="csv">1</data></layer>
</map>)"));
    EXPECT_EQ(warnings.Texts(), std::vector<std::string>{"Empty Tileset"});
    Control.SetScale(4);
    Draw("tiled-map-control-empty-tileset");
    EXPECT_EQ(TileColor(0, 0), Background);
}

TEST_F(TTiledMapControlTest, AMapThatCannotBeLoadedClosesTheOldOne)
{
    // A good map comes first, so that there is one to close.
    Control.SetUrl(Files.Write("1,1,1,1"));
    const std::string missing = Files.Folder.Path("missing.tmx");
    EXPECT_ANY_THROW(Control.SetUrl(missing));
    // The control keeps the URL that failed, although it has no map for it.
    EXPECT_EQ(Control.Url(), missing);
    EXPECT_FALSE(Control.Map());

    // The map's tileset begins at 5.
    const std::string low = Files.Folder.Write("low.tmx", R"(<?xml version="1.0"?>
<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">
 <tileset firstgid="5" name="tiles" tilewidth="8" tileheight="8" tilecount="2" columns="2">
  <image source="tiles.png" width="16" height="8"/>
 </tileset>
 <layer id="1" name="ground" width="1" height="1"><data encoding="csv">2</data></layer>
</map>)");
    EXPECT_ERROR(Control.SetUrl(low), EError, "belongs to no tileset");
    EXPECT_FALSE(Control.Map());
    // Drawing must still work when there is no map.
    Container.DrawFrame();
}

} // namespace
} // namespace tarn
