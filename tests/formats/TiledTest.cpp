/*
 * Checks how Tiled maps are read and turned into X3D nodes. Map and CsvLayer assemble TMX text;
 * ReadMap stops at the map data, ConvertTiledMap makes nodes of that data, and LoadModelBytes or
 * LoadNode does both. Many checks then look up nodes in the graph and compare corner points,
 * texture coordinates and z values. Map files count y downward from the top, whereas tile indexes
 * and scene coordinates count it upward, so most expected numbers include that turn. Tests of
 * files that refer to each other write them to a temporary folder first.
 */
#include "base/stream/Base64.h"
#include "base/url/Uri.h"
#include "formats/Models.h"
#include "formats/tiled/LayerData.h"
#include "formats/tiled/TiledMapConverter.h"
#include "formats/tiled/TiledMapData.h"
#include "images/ImageFiles.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/graph/Search.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/cadgeometry/QuadSets.h"
#include "x3d/nodes/environmentaleffects/BackgroundNode.h"
#include "x3d/nodes/geometry2d/FlatGeometries.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/interpolation/ListInterpolators.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"
#include "x3d/nodes/navigation/OrthoViewpointNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/text/FontStyleNode.h"
#include "x3d/nodes/text/TextNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/texturing/TexturePropertiesNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

#include <zlib.h>

#include <cmath>
#include <numbers>

namespace tarn {
namespace {

using namespace testing;
using TMap = TTarnTiledMapData;

/// A 64 x 32 image of 16 x 16 tiles: 4 columns, 2 rows.
constexpr std::string_view Tileset =
    R"(<tileset firstgid="1" name="ground" tilewidth="16" tileheight="16" tilecount="8" columns="4">
         <image source="ground.png" width="64" height="32"/>
         <tile id="2"><animation><frame tileid="2" duration="100"/><frame tileid="3" duration="300"/></animation></tile>
       </tileset>)";

// Tileset always comes first, so gids 1 to 8 are its tiles 0 to 7, and a tileset passed in the
// content is Tilesets.at(1). The orientation is fixed here: a test that needs another one edits
// the text or writes its own map element.
std::string Map(std::string_view attributes, std::string_view content)
{
    return fmt::format(R"(<map orientation="orthogonal" tilewidth="16" tileheight="16" {}>{}{}</map>)", attributes,
                       Tileset, content);
}

// The layer is always named "ground", so the attributes given must not contain a second name.
// Fewer ids than the map has cells are fine: several tests give one id for a larger map.
std::string CsvLayer(std::string_view csv, std::string_view attributes = {})
{
    return fmt::format(R"(<layer name="ground" {}><data encoding="csv">{}</data></layer>)", attributes, csv);
}

// Copies the numbers as the host stores them, which gives the order of the name on a little-endian
// host. {1, 2} becomes the 8 bytes 01 00 00 00 02 00 00 00.
std::string LittleEndian(std::initializer_list<uint32_t> gids)
{
    std::string bytes;
    for (const uint32_t gid : gids)
        bytes.append(reinterpret_cast<const char*>(&gid), sizeof(gid));
    return bytes;
}

/// With the header of zlib, or of gzip.
std::string Deflate(std::string bytes, bool gzip)
{
    // The zeros matter: null allocator fields make zlib use its own default allocation.
    z_stream stream = {};
    // Adding 16 to the window bits is how zlib is told to write a gzip wrapper instead of its own.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? MAX_WBITS + 16 : MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound is an upper limit for this stream's settings, so it can be asked for only after
    // the initialisation. With that much room, one call with Z_FINISH writes the whole stream.
    std::string compressed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = static_cast<uInt>(compressed.size());
    deflate(&stream, Z_FINISH);
    // Cut to what was really written, since the bound is usually larger. The count is taken before
    // deflateEnd releases the stream.
    compressed.resize(stream.total_out);
    deflateEnd(&stream);
    return compressed;
}

// The address is made up, and nothing is read from it: it gives the text a base for the relative
// names of its images.
TMap ReadMap(const std::string& text)
{
    return ReadTiledMap(text, "file:///maps/map.tmx");
}

TEST(Tiled, EveryEncodingGivesTheSameCellsTopRowFirst)
{
    // Ids 1 and 2 make the top row, 5 and 6 the bottom one. 5 and 6 lie in the second row of the
    // tileset's image, so a mix-up of rows shows in the texture coordinates too.
    const std::string gids = LittleEndian({1, 2, 5, 6});
    const std::string layers[] = {
        CsvLayer("1,2,\n5,6"),
        R"(<layer><data><tile gid="1"/><tile gid="2"/><tile gid="5"/><tile gid="6"/></data></layer>)",
        fmt::format(R"(<layer><data encoding="base64">{}</data></layer>)", EncodeBase64(gids)),
        fmt::format(R"(<layer><data encoding="base64" compression="zlib">{}</data></layer>)",
                    EncodeBase64(Deflate(gids, false))),
        fmt::format(R"(<layer><data encoding="base64" compression="gzip">{}</data></layer>)",
                    EncodeBase64(Deflate(gids, true))),
    };
    for (const std::string& layer : layers) {
        SCOPED_TRACE(layer);
        const auto root = LoadModelBytes("map.tmx", Map(R"(width="2" height="2")", layer));
        // A tile takes 4 points, from its bottom-left corner counterclockwise: point 0 is the
        // bottom left of the first tile, point 6 the top right of the second. Many later checks
        // use this order.
        const auto& quads = FindNode<TQuadSetNode>(*root);
        const auto& points = Expect<TCoordinateNode>(quads.FdCoord.Value()).FdPoint.Items();
        // Four tiles of 4 corners each. Their z rises by 1/4 from tile to tile in drawing order,
        // which keeps later tiles in front.
        ASSERT_EQ(points.size(), 16u);
        EXPECT_THAT(points[0], IsNear(Vector3(0, 16, 0.25f)));
        EXPECT_THAT(points[6], IsNear(Vector3(32, 32, 0.5f)));
        EXPECT_THAT(points[8], IsNear(Vector3(0, 0, 0.75f)));
        EXPECT_THAT(points[15], IsNear(Vector3(16, 16, 1)));

        // Tile 5 is the first of the image's second row: its texture lies in the lower half, half a pixel inside the
        // tile's edges, so that smooth filtering takes no colour of the tiles around it.
        const auto& texture = Expect<TTextureCoordinateNode>(quads.FdTexCoord.Value()).FdPoint.Items();
        EXPECT_THAT(texture[8], IsNear(Vector2(0.51f / 64, 0.51f / 32), 1e-6));
        // Point 10 is the top right of the third tile. The tile covers pixels 0 to 16 both ways,
        // so its far corner is drawn in from 16 to 15.49, as the near one is from 0 to 0.51.
        EXPECT_THAT(texture[10], IsNear(Vector2(15.49f / 64, 15.49f / 32), 1e-6));
    }
}

TEST(Tiled, TilesAreStackedInTheMapsRenderOrder)
{
    // The first tile drawn lies lowest, under a tile taller than its cell that the next row draws.
    for (const auto& [order, first, last] : {std::tuple{"right-down", Vector2(0, 16), Vector2(16, 0)},
                                             std::tuple{"right-up", Vector2(0, 0), Vector2(16, 16)},
                                             std::tuple{"left-down", Vector2(16, 16), Vector2(0, 0)},
                                             std::tuple{"left-up", Vector2(16, 0), Vector2(0, 16)}}) {
        SCOPED_TRACE(order);
        // The four cells hold the same tile, so the points can differ between the orders by their
        // sequence alone.
        const auto root = LoadModelBytes(
            "map.tmx", Map(fmt::format(R"(width="2" height="2" renderorder="{}")", order), CsvLayer("1,1,1,1")));
        const auto& points = Expect<TCoordinateNode>(FindNode<TQuadSetNode>(*root).FdCoord.Value()).FdPoint.Items();
        ASSERT_EQ(points.size(), 16u);
        // Points 0 and 12 are the bottom-left corners of the first and the fourth quad, and the z
        // of 0.25 and 1 shows that the depth follows the drawing order, not the place.
        EXPECT_THAT(points[0], IsNear(Vector3(first, 0.25f)));
        EXPECT_THAT(points[12], IsNear(Vector3(last, 1)));
    }
}

TEST(Tiled, CompressedDataStopsAtTheMapsSize)
{
    // A megabyte of zeros, 262144 ids, where the map needs 4. It packs into very little, so the
    // size of the compressed text tells nothing about what it expands to.
    const std::string zeros(1 << 20, '\0');
    const TMap map = ReadMap(Map(R"(width="2" height="2")",
                                 fmt::format(R"(<layer><data encoding="base64" compression="zlib">{}</data></layer>)",
                                             EncodeBase64(Deflate(zeros, false)))));
    // The limit is the map's 2 x 2 cells, 16 bytes of ids, however much more the stream would
    // give.
    EXPECT_EQ(map.Layers.at(0).Data->Gids.size(), 4u);
}

TEST(Tiled, AMapHoldsNoMoreCellsThanItsBudgetWhateverItsChunksClaim)
{
    // A few kilobytes that inflate to the same id in each of the cells that a chunk claims, and a second layer of one
    // tile past them. Tiles are bounded more tightly than empty cells, which cost only their ids, so that a large map
    // of many layers is whole.
    const auto read = [](uint32_t gid, uint64_t cells) {
        // The ids are really there, as many as the chunk claims, so it is the budget and not a
        // lack of data that cuts the chunk short.
        std::string bytes;
        for (uint64_t i = 0; i < cells; ++i)
            bytes += LittleEndian({gid});
        const std::string chunk = fmt::format(R"(<chunk x="0" y="0" width="{}" height="1">{}</chunk>)", cells,
                                              EncodeBase64(Deflate(bytes, false)));
        return ReadMap(Map(R"(width="2" height="2" infinite="1")",
                           fmt::format(R"(<layer><data encoding="base64" compression="zlib">{}</data></layer>
                                          <layer><data encoding="csv">{}</data></layer>)",
                                       chunk, R"(<chunk x="0" y="0" width="1" height="1">1</chunk>)")));
    };
    {
        const TCapturedWarnings warnings;
        // 16 tiles too many: the first layer is cut at the limit, and the second gets nothing,
        // because the layers draw on one budget.
        const TMap map = read(1, TTiledCellBudget::MaxTiles + 16);
        EXPECT_EQ(map.Layers.at(0).Data->Chunks.at(0).Gids.size(), TTiledCellBudget::MaxTiles);
        EXPECT_THAT(map.Layers.at(1).Data->Chunks.at(0).Gids, IsEmpty());
        EXPECT_THAT(warnings.Texts(), ElementsAre(fmt::format("Tiled: The map's layers hold more than {} tiles: the "
                                                              "cells from the first past them are left out",
                                                              TTiledCellBudget::MaxTiles)));
    }
    {
        const TCapturedWarnings warnings;
        // The same number of cells as above, but empty. Id 0 does not count against the limit of
        // tiles, so nothing is cut and the second layer keeps its tile.
        const TMap map = read(0, TTiledCellBudget::MaxTiles + 16);
        EXPECT_EQ(map.Layers.at(0).Data->Chunks.at(0).Gids.size(), TTiledCellBudget::MaxTiles + 16);
        EXPECT_THAT(map.Layers.at(1).Data->Chunks.at(0).Gids, ElementsAre(1));
        EXPECT_THAT(warnings.Texts(), IsEmpty());
    }
    {
        const TCapturedWarnings warnings;
        // Empty cells have a limit of their own, and once it is used up the second layer's single
        // tile is lost as well.
        const TMap map = read(0, TTiledCellBudget::MaxCells + 16);
        EXPECT_EQ(map.Layers.at(0).Data->Chunks.at(0).Gids.size(), TTiledCellBudget::MaxCells);
        EXPECT_THAT(map.Layers.at(1).Data->Chunks.at(0).Gids, IsEmpty());
        EXPECT_THAT(
            warnings.Texts(),
            ElementsAre(fmt::format("Tiled: The map's layers hold more than {} cells: the cells past them are left out",
                                    TTiledCellBudget::MaxCells)));
    }

    // Chunks far apart cost their own cells, and what claims more than its data holds is as large as its data.
    const TMap apart = ReadMap(Map(R"(width="2" height="2" infinite="1")", R"(
        <layer><data encoding="csv"><chunk x="-1000000" y="-1000000" width="2" height="1">1,1</chunk>
                                    <chunk x="1000000" y="1000000" width="65536" height="65536">1</chunk></data></layer>)"));
    const auto root = ConvertTiledMap(const_cast<TMap&>(apart));
    // Two tiles of the first chunk and one of the second, 4 points each. Neither the empty
    // distance between the chunks nor the 65536 x 65536 cells claimed add to them.
    EXPECT_EQ(Expect<TCoordinateNode>(FindNode<TQuadSetNode>(*root).FdCoord.Value()).FdPoint.Count(), 12u);
}

TEST(Tiled, DataOfACompressionNotReadLeavesItsTilesOutRatherThanShowBytes)
{
    // Eight bytes are exactly what the 2 x 1 map would take as two plain ids, so wrongly reading
    // them uncompressed would yield cells and fail the check for an empty list.
    const std::string bytes = EncodeBase64(LittleEndian({0x28b52ffd, 7}));
    for (const auto& [compression, warning] :
         {std::pair{"zstd", "Tiled: Tiled layer data compressed with zstd is not read: its tiles are left out"},
          std::pair{"lzma", "Tiled: Invalid Tiled compression \"lzma\": the layer's tiles are left out"}}) {
        SCOPED_TRACE(compression);
        const TCapturedWarnings warnings;
        const TMap map = ReadMap(Map(
            R"(width="2" height="1")",
            fmt::format(R"(<layer><data encoding="base64" compression="{}">{}</data></layer>)", compression, bytes)));
        // The layer itself stays in the map, without ids, so that the layers after it keep their
        // places.
        EXPECT_THAT(map.Layers.at(0).Data->Gids, IsEmpty());
        EXPECT_THAT(warnings.Texts(), ElementsAre(warning));
    }
}

TEST(Tiled, CellsNameTheirTilesetAndFlips)
{
    // Its ids start at 101, leaving a gap after the 8 tiles of the first tileset, which end at id
    // 8.
    const std::string second =
        R"(<tileset firstgid="101" name="b" tilewidth="16" tileheight="16" tilecount="4" columns="2">
             <image source="b.png" width="32" height="32"/></tileset>)";
    const TMap map = ReadMap(Map(R"(width="3" height="2")", second + CsvLayer(R"(1,2,3
                                                                             100,101,2147483653)")));
    // The layer's last id, 2147483653, is 2^31 + 5: the highest bit flips the tile horizontally,
    // and the rest is id 5, which is frame 4.
    const TMap::TLayer& layer = map.Layers.at(0);

    // Rows count from the bottom here, so {0, 1} is the upper left cell, written first in the
    // file.
    EXPECT_EQ(map.TileRenderData({0, 1}, layer)->Frame, 0u);
    const auto hundred = map.TileRenderData({0, 0}, layer);
    EXPECT_EQ(hundred->Tileset, &map.Tilesets[0]);
    // Id 100 belongs to the tileset with the largest first id not above it, so its frame is 100 -
    // 1 = 99. That the tileset has just 8 tiles is not checked at this point.
    EXPECT_EQ(hundred->Frame, 99u);
    EXPECT_EQ(map.TileRenderData({1, 0}, layer)->Tileset, &map.Tilesets[1]);
    // 101 is the second tileset's own first id, and so its frame 0, not frame 100 of the first.
    EXPECT_EQ(map.TileRenderData({1, 0}, layer)->Frame, 0u);

    const auto flipped = map.TileRenderData({2, 0}, layer);
    EXPECT_TRUE(flipped->HorizontalFlip);
    EXPECT_FALSE(flipped->VerticalFlip || flipped->DiagonalFlip);
    EXPECT_EQ(flipped->Frame, 4u);
}

TEST(Tiled, HexagonalTilesTurnedByAThirdOfATurnAreShownUnturnedWithAWarning)
{
    const TCapturedWarnings warnings;
    // Tile 1 as it is, turned by 120 degrees, and also flipped horizontally.
    std::string map = Map(R"(hexsidelength="8" width="3" height="1")", CsvLayer("1,268435457,2415919105"));
    // Map writes "orthogonal" itself, and a second orientation attribute would make the XML
    // malformed, so the word is exchanged in the finished text.
    map.replace(map.find("orthogonal"), std::string_view("orthogonal").size(), "hexagonal");
    const TMap read = ReadMap(map);
    // 2415919105 is 2^31 + 2^28 + 1: the flip bit, the turn bit and id 1. Both bits must be taken
    // off for the frame to come out as 0.
    const auto turned = read.TileRenderData({2, 0}, read.Layers.at(0));
    EXPECT_EQ(turned->Frame, 0u);
    EXPECT_TRUE(turned->HexagonalTurn && turned->HorizontalFlip);
    EXPECT_FALSE(read.TileRenderData({0, 0}, read.Layers.at(0))->HexagonalTurn);

    const auto root = LoadModelBytes("map.tmx", map);
    // The turned tiles are still drawn: 3 tiles of 4 points.
    EXPECT_EQ(Expect<TCoordinateNode>(FindNode<TQuadSetNode>(*root).FdCoord.Value()).FdPoint.Count(), 12u);
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Tiled: 2 tiles of the hexagonal map turned by 120 degrees are shown unturned"));
}

TEST(Tiled, CellsOfATileTheTilesetLacksAreOneWarningThatCountsThem)
{
    // Tile ids 8 and 9 are past the 8 tiles of the map's own tileset.
    const TCapturedWarnings warnings;
    // Four cells hold id 9, which is tile 8, at x = 0, 1, 3 and 4, and one holds id 10, which is
    // tile 9. The warnings are grouped by tile, name at most three places here and count the rest.
    LoadModelBytes("map.tmx", Map(R"(width="6" height="1")", CsvLayer("9,9,1,9,9,10")));
    const std::string inMap = "This may happen if the tileset \"ground\" in the map has incorrect (outdated, too "
                              "small) \"tilecount\".";
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Tiled: Invalid tile index 8 requested to be shown at 4 map positions: (0 0), (1 0), (3 0) "
                            "and 1 more. " +
                                inMap,
                            "Tiled: Invalid tile index 9 requested to be shown at map position (5 0). " + inMap));

    // A tileset that cannot be shown is left out once, whatever the cells that show it.
    const TCapturedWarnings skipped;
    LoadModelBytes("map.tmx", R"(<map orientation="orthogonal" tilewidth="16" tileheight="16" width="3" height="1">
        <tileset firstgid="1" name="loose" tilewidth="16" tileheight="16" tilecount="2" columns="0">
          <image source="narrow.png" width="8" height="16"/></tileset>)" +
                                  CsvLayer("1,2,1") + "</map>");
    // Three cells use the tileset, but its image is 8 pixels wide for tiles of 16 and holds no
    // column, so one message covers them.
    EXPECT_THAT(skipped.Texts(), Contains(HasSubstr("Tileset \"loose\" has zero columns")).Times(1));
}

TEST(Tiled, TilesAreIndexedByIdWithDefaultsBetween)
{
    const TCapturedWarnings warnings;
    // The tile elements come out of order and with gaps: 3, then 0, then 9. Tiles 1, 2 and 4 have
    // to be made up, and 9 is beyond the count of 5.
    const TMap map = ReadMap(Map("", R"(<tileset tilewidth="16" tileheight="16" tilecount="5" columns="5">
                                          <image source="x.png" width="80" height="16"/>
                                          <tile id="3" type="wall"/><tile id="0"/><tile id="9"/></tileset>)"));
    const auto& tiles = map.Tilesets.at(1).Tiles;
    ASSERT_EQ(tiles.size(), 5u);
    // The place in the list has to equal the id, because the other code can then look a tile up by
    // its id directly.
    for (uint32_t id = 0; id < 5; ++id)
        EXPECT_EQ(tiles[id].Id, id);
    EXPECT_EQ(tiles[3].Type, "wall");
    EXPECT_THAT(warnings.Texts(), ElementsAre("Tiled: Tile id 9 is outside of allowed range 0..4"));

    // A repeated id is a broken file, not something to warn about: which of the two would hold is
    // undecided.
    EXPECT_ERROR(ReadMap(Map("", R"(<tileset tilecount="2"><tile id="1"/><tile id="1"/></tileset>)")), ECheckFailed,
                 "Multiple tiles have the same id");

    // A count that neither the image nor the tile elements back makes no tiles of its own.
    const TMap claims = ReadMap(Map("", R"(<tileset name="big" tilewidth="16" tileheight="16" tilecount="1000000000">
                                             <image source="x.png" width="80" height="16"/><tile id="6"/></tileset>)"));
    // The image, 80 pixels wide for tiles of 16, backs 5 tiles, and the tile element with id 6
    // needs 7. The larger of the two replaces the claimed count.
    EXPECT_EQ(claims.Tilesets.at(1).TileCount, 7u);
    EXPECT_EQ(claims.Tilesets.at(1).Tiles.size(), 7u);
    // The capture still holds the earlier message about tile 9, so the newest one is looked at.
    EXPECT_THAT(warnings.Texts().back(), HasSubstr(R"(Tileset "big" claims 1000000000 tiles)"));
}

TEST(Tiled, ColoursReadAlphaFirst)
{
    // Eight digits start with the alpha, so 80 ff 00 00 is red with an alpha of 128 / 255. Six
    // digits have none: 33, 66 and 99 are 51, 102 and 153 of 255.
    const TMap map = ReadMap(Map(R"(backgroundcolor="#80ff0000")", R"(<objectgroup color="#336699"/>)"));
    EXPECT_THAT(map.BackgroundColor, IsNear(Vector4(1, 0, 0, 128.f / 255)));
    EXPECT_THAT(map.Layers.at(0).Color, IsNear(Vector3(0.2f, 0.4f, 0.6f)));
}

TEST(Tiled, RenderPositions)
{
    // The map is filled in by hand, because these methods need no more than its sizes and its
    // orientation settings.
    TMap map;
    map.Width = 10;
    map.Height = 10;
    map.TileWidth = 64;
    map.TileHeight = 32;
    map.Orientation = TMap::TOrientation::Isometric;
    EXPECT_THAT(map.TileRenderPosition({0, 0}), IsNear(Vector2(0, 144)));
    // A step along x goes half a tile right and half a tile down: nine steps give 9 * 32 = 288 and
    // 144 - 9 * 16 = 0.
    EXPECT_THAT(map.TileRenderPosition({9, 0}), IsNear(Vector2(288, 0)));
    // Tile {0, 0} fills a diamond around (32, 160), 32 wide and 16 high to each side. The point is
    // 8 and 10 away from the middle, and 8/32 + 10/16 = 0.875 is below 1, so it lies inside.
    EXPECT_EQ(map.PositionToTile({40, 150}), TVector2Integer(0, 0));

    // Tiled counts stagger rows from the top: in a map of 3 rows the bottom one is row 2, even, and not shifted.
    map.Orientation = TMap::TOrientation::Staggered;
    map.Height = 3;
    EXPECT_THAT(map.TileRenderPosition({0, 0}), IsNear(Vector2(0, 0)));
    // The row above is file row 1, which is odd: it moves right by half a tile, 32, and lies half
    // a tile, 16, higher.
    EXPECT_THAT(map.TileRenderPosition({0, 1}), IsNear(Vector2(32, 16)));
    EXPECT_EQ(map.PositionToTile({40, 24}), TVector2Integer(0, 1));
    map.Height = 2;
    // With 2 rows the bottom one is file row 1, so the same tile is now shifted. The result
    // depends on the height being even or odd.
    EXPECT_THAT(map.TileRenderPosition({0, 0}), IsNear(Vector2(32, 0)));
    // "Even" swaps the two kinds of row: file row 1 stays in place, and file row 0, which is tile
    // row 1, moves right.
    map.StaggerIndex = TMap::TStaggerIndex::Even;
    EXPECT_THAT(map.TileRenderPosition({0, 0}), IsNear(Vector2(0, 0)));
    EXPECT_THAT(map.TileRenderPosition({0, 1}), IsNear(Vector2(32, 16)));

    // Staggered along x, Tiled moves the odd columns down.
    map.Orientation = TMap::TOrientation::Hexagonal;
    map.StaggerAxis = TMap::TStaggerAxis::X;
    map.StaggerIndex = TMap::TStaggerIndex::Odd;
    map.TileWidth = 60;
    map.TileHeight = 60;
    map.HexSideLength = 30;
    EXPECT_THAT(map.TileRenderPosition({0, 0}), IsNear(Vector2(0, 30)));
    // Columns are 45 apart: the flat side of 30 and one slanted part of (60 - 30) / 2 = 15. Column
    // 1 is the odd one and lies half a tile, 30, lower than column 0.
    EXPECT_THAT(map.TileRenderPosition({1, 0}), IsNear(Vector2(45, 0)));
    EXPECT_EQ(map.PositionToTile({50, 10}), TVector2Integer(1, 0));
    EXPECT_TRUE(map.TileNeighbor({0, 0}, {1, 0}, false));
    // Column 1 lies lower, so tile {1, 0} spans y from 0 to 60. {0, 0} spans 30 to 90 and borders
    // on it, but {0, 1} starts at 90, out of reach.
    EXPECT_FALSE(map.TileNeighbor({0, 1}, {1, 0}, false));
}

TEST(Tiled, Neighbours)
{
    // The orientation is left at its default, for which the checks below expect the neighbours of
    // a plain square grid.
    TMap map;
    map.Width = 4;
    map.Height = 4;
    EXPECT_TRUE(map.TileNeighbor({1, 1}, {1, 2}, false));
    EXPECT_FALSE(map.TileNeighbor({1, 1}, {2, 2}, false));
    // The last argument decides whether tiles that meet at a corner count as neighbours.
    EXPECT_TRUE(map.TileNeighbor({1, 1}, {2, 2}, true));
    // A tile is not its own neighbour, and a place outside the map is no neighbour either, even
    // when corners count.
    EXPECT_FALSE(map.TileNeighbor({1, 1}, {1, 1}, true));
    EXPECT_FALSE(map.TileNeighbor({0, 0}, {-1, 0}, true));

    // Row 1 of 4 is file row 2, which "odd" does not shift: its neighbours below are to the left.
    map.Orientation = TMap::TOrientation::Staggered;
    // Row 0 is file row 3 and is shifted by half a tile, so {0, 0} covers x from 0.5 to 1.5 and
    // touches {1, 1}, which covers 1 to 2. {2, 0} starts at 2.5 and does not.
    EXPECT_TRUE(map.TileNeighbor({0, 0}, {1, 1}, false));
    EXPECT_FALSE(map.TileNeighbor({2, 0}, {1, 1}, false));
    // Two rows apart in the same column: in a staggered map such tiles meet at a corner, above and
    // below each other.
    EXPECT_TRUE(map.TileNeighbor({1, 3}, {1, 1}, true));
}

TEST(Tiled, AnimatedCellsShareTheirTimeSensorAndKeys)
{
    // An animation that takes no time cannot be timed: its tile stays as it is.
    const auto still =
        LoadModelBytes("map.tmx", Map(R"(width="1" height="1")",
                                      R"(<tileset firstgid="9" tilewidth="16" tileheight="16" tilecount="2" columns="2">
                            <image source="s.png" width="32" height="16"/>
                            <tile id="0"><animation><frame tileid="1" duration="0"/></animation></tile></tileset>)" +
                                          CsvLayer("9")));
    EXPECT_EQ(TryFindNode<TTimeSensorNode>(*still), nullptr);
    // The tile is still drawn, once, as any tile without an animation.
    EXPECT_EQ(Expect<TCoordinateNode>(FindNode<TQuadSetNode>(*still).FdCoord.Value()).FdPoint.Count(), 4u);

    // Both cells hold id 3, tile 2, whose frames last 100 and 300 milliseconds. The second id has
    // 2^31 added and is flipped.
    const auto root = LoadModelBytes("map.tmx", Map(R"(width="2" height="1")", CsvLayer("3,2147483651")));
    // The 400 in the name is the length of the animation in milliseconds, which the cycle interval
    // gives as 0.4 seconds.
    const auto& sensor = FindNodeByName<TTimeSensorNode>(*root, "TimeSensor_0_400");
    EXPECT_DOUBLE_EQ(sensor.CycleInterval(), 0.4);
    EXPECT_TRUE(sensor.Loop());

    const auto& interpolator = FindNode<TCoordinateInterpolator2DNode>(*root);
    // A key is the moment at which a frame begins, as a share of the cycle: 0 and 100 / 400 =
    // 0.25.
    EXPECT_THAT(interpolator.Key(), ElementsAre(0, 0.25f));
    const auto& values = interpolator.KeyValue();
    // 2 keys times 2 cells times 4 corners. The values of one key stand together, cell after cell,
    // so value 4 starts the second cell at the first key and value 8 the first cell at the second
    // key.
    ASSERT_EQ(values.size(), 16u);
    // The second cell is flipped: its frame of tile 3 has the left and right sides swapped.
    EXPECT_THAT(values[4], IsNear(Vector2(47.49f / 64, 16.51f / 32), 1e-6));
    // The unflipped first cell at the second key shows tile 3, whose left edge is at pixel 48:
    // 48.51 after the inset.
    EXPECT_THAT(values[8], IsNear(Vector2(48.51f / 64, 16.51f / 32), 1e-6));
}

TEST(Tiled, LayersStackAndObjectsAreOutlined)
{
    // The second layer is hidden in the file, and the object group comes third. At a height of 10
    // tiles of 16, the map's top is at y = 160.
    TMap map = ReadMap(Map(R"(width="2" height="10")", CsvLayer("1") + CsvLayer("1", R"(visible="0")") +
                                                           R"(<objectgroup offsetx="4" offsety="2">
                                                            <object x="32" y="16" width="64" height="32"/>
                                                            <object x="1" y="1" width="8" height="4"><ellipse/></object>
                                                            <object x="0" y="0"><polygon points="0,0 4,2"/></object>
                                                          </objectgroup>)"));
    const auto root = ConvertTiledMap(map);
    const auto& layers = Expect<TTransformNode>(root->FdChildren.Item(0)).FdChildren;
    // Three layers were read but two have nodes: the hidden one is not converted at all.
    ASSERT_EQ(layers.Count(), 2u);

    // Hiding a converted layer switches it off; a layer left out has no Switch to change.
    const auto& firstSwitch = Expect<TSwitchNode>(layers.Item(0));
    // SetExists acts on nodes already made, by way of the layer's SwitchNode, so the map must
    // outlive neither more nor less than this use of it. The choice -1 shows no child and 0 shows
    // the layer.
    map.Layers[0].SetExists(false);
    EXPECT_EQ(firstSwitch.WhichChoice(), -1);
    map.Layers[0].SetExists(true);
    EXPECT_EQ(firstSwitch.WhichChoice(), 0);
    map.Layers[1].SetExists(true);
    EXPECT_TRUE(map.Layers[1].Exists());
    // Asking for the hidden layer to exist is remembered, but makes no nodes: that would take
    // another conversion.
    EXPECT_FALSE(map.Layers[1].SwitchNode);
    const auto& objects = Expect<TTransformNode>(Expect<TSwitchNode>(layers.Item(1)).FdChildren.Item(0));
    // The layer's offset of 2 down becomes -2. Its z is 10, one step above the first layer,
    // because the hidden layer between them takes none.
    EXPECT_THAT(objects.Translation(), IsNear(Vector3(4, -2, 10)));

    auto& rectangle = Expect<TTransformNode>(objects.FdChildren.Item(0));
    // The corner that the file gives is the top left, 16 below the map's top: 160 - 16 = 144.
    EXPECT_THAT(rectangle.Translation(), IsNear(Vector3(32, 144, 0)));
    // The outline starts at that corner and goes down, hence the negative y. A fifth point repeats
    // the first, because a polyline does not close itself.
    EXPECT_THAT(FindNode<TPolyline2DNode>(rectangle).FdLineSegments.Items(),
                ElementsAre(Vector2(0, 0), Vector2(64, 0), Vector2(64, -32), Vector2(0, -32), Vector2(0, 0)));
    // The two points of the polygon become three for the same reason, with y turned around.
    EXPECT_THAT(FindNode<TPolyline2DNode>(*objects.FdChildren.Item(2)).FdLineSegments.Items(),
                ElementsAre(Vector2(0, 0), Vector2(4, -2), Vector2(0, 0)));

    // An ellipse is inscribed in its rectangle, closed where it starts.
    const auto& ellipse = FindNode<TPolyline2DNode>(*objects.FdChildren.Item(1)).FdLineSegments.Items();
    // More than 16 points, so that the curve looks round. The exact number is left open, and the
    // checks below do not depend on it.
    ASSERT_GT(ellipse.size(), 16u);
    EXPECT_EQ(ellipse.front(), ellipse.back());
    // The curve starts at its rightmost point. The rectangle of 8 x 4 has its middle at (4, -2),
    // which gives radii of 4 and 2.
    EXPECT_THAT(ellipse.front(), IsNear(Vector2(8, -2)));
    // A quarter of the way round it is at the bottom, (4, -4), so it runs clockwise as seen on the
    // screen.
    EXPECT_THAT(ellipse[ellipse.size() / 4], IsNear(Vector2(4, -4)));
    // Scaled by the two radii, every point has to be at distance 1 from the middle.
    for (const TVector2 point : ellipse)
        EXPECT_NEAR(std::hypot((point.X - 4) / 4, (point.Y + 2) / 2), 1, 1e-5);
}

TEST(Tiled, TheMapIsSeenStraightFromAboveSoThatItsLayersLookAsOnePlane)
{
    // A map of 4 x 2 tiles of 16, whose three layers lie 10 apart.
    const std::string full = CsvLayer("1,1,1,1,1,1,1,1");
    // The two tile layers lie at z = 0 and 10 and the empty object group at 20. The viewpoint has
    // to be in front of the highest, and its z of 62 is.
    const auto root = LoadModelBytes("map.tmx", Map(R"(width="4" height="2")", full + full + "<objectgroup/>"));
    const auto& viewpoint = FindNode<TOrthoViewpointNode>(*root);
    EXPECT_THAT(viewpoint.Position(), IsNear(Vector3(32, 16, 62)));
    // Left, bottom, right and top are measured from the viewpoint's position, so a map of 64 x 32
    // seen from its middle gives half of each to both sides.
    EXPECT_THAT(viewpoint.FdFieldOfView.Items(), ElementsAre(-32, -16, 32, 16));
    EXPECT_THAT(viewpoint.CenterOfRotation(), IsNear(Vector3(32, 16, 0)));
    // Moved and zoomed, never turned, which would show the layers apart.
    EXPECT_THAT(FindNode<TNavigationInfoNode>(*root).Type(), ElementsAre("2D", "ANY"));

    // Objects past the tiles are framed too: a point left of the map and a rectangle below it, of a layer moved
    // 8 to the right.
    const auto outside = LoadModelBytes(
        "map.tmx", Map(R"(width="4" height="2")", full + R"(<objectgroup offsetx="8"><object x="-40" y="8">
            <point/></object><object x="0" y="40" width="8" height="24"/></objectgroup>)"));
    // The layer's offset brings the point to x = -40 + 8 = -32, and the rectangle ends 64 below
    // the top, at y = 32 - 64 = -32. With the tiles, that spans x from -32 to 64 and y from -32 to
    // 32: 96 x 64 around (16, 0).
    EXPECT_THAT(FindNode<TOrthoViewpointNode>(*outside).FdFieldOfView.Items(), ElementsAre(-48, -32, 48, 32));
    EXPECT_THAT(FindNode<TOrthoViewpointNode>(*outside).Position().XY(), IsNear(Vector2(16, 0)));

    // A map that draws one tile in its top-left corner frames that tile, not the empty rest.
    const auto oneTile = LoadModelBytes("map.tmx", Map(R"(width="4" height="2")", CsvLayer("1")));
    const auto& corner = FindNode<TOrthoViewpointNode>(*oneTile);
    // The tile covers x from 0 to 16 and y from 16 to 32, so its middle is (8, 24) and the view
    // reaches 8 to each side.
    EXPECT_THAT(corner.FdFieldOfView.Items(), ElementsAre(-8, -8, 8, 8));
    EXPECT_THAT(corner.Position().XY(), IsNear(Vector2(8, 24)));

    // An infinite map is framed by its tiles, and a chunk by the rows that its data holds, not those it claims.
    const auto chunked = LoadModelBytes(
        "map.tmx", Map(R"(width="0" height="0" infinite="1")",
                       R"(<layer><data encoding="csv"><chunk x="2" y="0" width="65536" height="65536">1,1,1</chunk>
                          </data></layer>)"));
    // Three ids fill three cells of the first row, 48 x 16 pixels, and half of that is 24 and 8.
    EXPECT_THAT(FindNode<TOrthoViewpointNode>(*chunked).FdFieldOfView.Items(), ElementsAre(-24, -8, 24, 8));

    // A map of no size has nothing to frame.
    EXPECT_EQ(TryFindNode<TOrthoViewpointNode>(*LoadModelBytes("map.tmx", Map(R"(width="0" height="2")", ""))),
              nullptr);
}

TEST(Tiled, GroupsComposeOntoTheirLayersInFileOrder)
{
    // Layer "a" lies in one group and "b" in two, "d" in none: the values have to add up along the
    // way in and must not leak out to what follows the group.
    TMap map = ReadMap(Map(R"(width="2" height="2")", R"(
        <group offsetx="10" offsety="2" opacity="0.5" tintcolor="#ff0000">
          <layer name="a" offsetx="1" opacity="0.5" tintcolor="#80ffff00"><data encoding="csv">1,1,1,1</data></layer>
          <group offsety="3" visible="0"><objectgroup name="b"/></group>
          <imagelayer name="c"/>
        </group>
        <layer name="d"><data encoding="csv">1</data></layer>)"));
    ASSERT_EQ(map.Layers.size(), 4u);
    const TMap::TLayer& a = map.Layers[0];
    EXPECT_EQ(a.Name, "a");
    // Offsets add up: 10 + 1 and 2 + 0. Opacities multiply: 0.5 * 0.5 = 0.25.
    EXPECT_THAT(a.Offset, IsNear(Vector2(11, 2)));
    EXPECT_FLOAT_EQ(a.Opacity, 0.25f);
    // Tints multiply channel by channel: red (1, 0, 0, 1) times yellow (1, 1, 0) with an alpha of
    // 128 / 255 leaves red with that alpha.
    EXPECT_THAT(a.Tint, IsNear(Vector4(1, 0, 0, 128.f / 255)));
    // The offsets of both groups count: 2 + 3 = 5 downward. The layer is hidden because its inner
    // group is.
    EXPECT_THAT(map.Layers[1].Offset, IsNear(Vector2(10, 5)));
    EXPECT_FALSE(map.Layers[1].Visible);
    EXPECT_EQ(map.Layers[2].Kind, TMap::TLayerKind::Image);
    EXPECT_EQ(map.Layers[3].Name, "d");

    // The layer's look is its appearance's material; the hidden object group takes no z step.
    const auto root = ConvertTiledMap(map);
    const auto& layers = Expect<TTransformNode>(root->FdChildren.Item(0)).FdChildren;
    // "a", "c" and "d": the hidden "b" makes no nodes, though it stays in the map's list.
    ASSERT_EQ(layers.Count(), 3u);
    const auto& first = Expect<TTransformNode>(Expect<TSwitchNode>(layers.Item(0)).FdChildren.Item(0));
    EXPECT_THAT(first.Translation(), IsNear(Vector3(11, -2, 0)));
    const auto& material = FindNode<TUnlitMaterialNode>(const_cast<TTransformNode&>(first));
    EXPECT_THAT(material.EmissiveColor(), IsNear(Vector3(1, 0, 0)));
    // The opacity of 0.25 and the tint's alpha of 128 / 255 multiply to about 0.125, and
    // transparency is what is left to 1.
    EXPECT_NEAR(material.Transparency(), 1 - 0.25f * 128 / 255, 1e-6);
    const auto& last = Expect<TTransformNode>(Expect<TSwitchNode>(layers.Item(2)).FdChildren.Item(0));
    // "a" lies at 0, "c" at 10 and "d" at 20. Had "b" taken a step, this would be 30.
    EXPECT_THAT(last.Translation(), IsNear(Vector3(0, 0, 20)));
    // Without tint or opacity there is nothing for a material to change, so the layer gets none.
    EXPECT_EQ(TryFindNode<TUnlitMaterialNode>(const_cast<TTransformNode&>(last)), nullptr);
}

TEST(Tiled, InfiniteMapsPlaceTheirChunksWhereverTheyLie)
{
    // Tiled writes the chunks of every encoding; their tiles count from the map's top-left tile, y downward.
    TMap map = ReadMap(
        Map(R"(width="2" height="2" infinite="1")", fmt::format(R"(
        <layer><data encoding="csv"><chunk x="-2" y="-1" width="2" height="1">1,2</chunk>
                                    <chunk x="0" y="1" width="1" height="1">4</chunk></data></layer>
        <layer><data encoding="base64" compression="zlib"><chunk x="4" y="0" width="1" height="2">{}</chunk></data></layer>
        <layer><data><chunk x="0" y="0" width="1" height="1"><tile gid="5"/></chunk></data></layer>)",
                                                                EncodeBase64(Deflate(LittleEndian({6, 7}), false)))));
    // The three layers hold their chunks as CSV, as compressed base64 and as tile elements, to
    // show that chunks work with each way of writing.
    ASSERT_EQ(map.Layers.size(), 3u);
    // File row -1 of a map 2 high is row 2 - 1 - (-1) = 2 counted from the bottom. The chunk
    // starts at x = -2, so x = -1 is its second id, 2, which is frame 1.
    EXPECT_EQ(map.TileRenderData({-1, 2}, map.Layers[0])->Frame, 1u);
    EXPECT_EQ(map.TileRenderData({0, 0}, map.Layers[0])->Frame, 3u);
    // No chunk of this layer covers the cell, and that gives an empty result, not an error.
    EXPECT_FALSE(map.TileRenderData({0, 1}, map.Layers[0]));
    // The second id of a chunk one cell wide is one row lower: id 7 in file row 1, which is row 0
    // from the bottom.
    EXPECT_EQ(map.TileRenderData({4, 0}, map.Layers[1])->Frame, 6u);
    EXPECT_EQ(map.TileRenderData({0, 1}, map.Layers[2])->Frame, 4u);

    // Drawn row by row from the top, across the chunks.
    const auto root = ConvertTiledMap(map);
    const auto& points = Expect<TCoordinateNode>(FindNode<TQuadSetNode>(*root).FdCoord.Value()).FdPoint.Items();
    // The first layer's three tiles from two chunks share one set of quads.
    ASSERT_EQ(points.size(), 12u);
    // Column -2 and row 2 times 16. Tiles left of or above the map's nominal area keep their
    // negative or larger coordinates.
    EXPECT_THAT(points[0], IsNear(Vector3(-32, 32, 0.25f)));
    EXPECT_THAT(points[4], IsNear(Vector3(-16, 32, 0.5f)));
    EXPECT_THAT(points[8], IsNear(Vector3(0, 0, 0.75f)));
}

TEST(Tiled, TerrainCornersMayBeEmpty)
{
    const TMap map = ReadMap(Map(R"(width="1" height="1")", R"(<tileset firstgid="9" tilewidth="16" tileheight="16"
        tilecount="1" columns="1"><image source="t.png" width="16" height="16"/><tile id="0" terrain=",0,,2"/></tileset>)"));
    // Four corners are separated by three commas, and an empty place between them becomes
    // NoTerrain. It must not become 0, which is a valid terrain number.
    EXPECT_THAT(map.Tilesets.at(1).Tiles.at(0).Terrain, ElementsAre(TMap::NoTerrain, 0, TMap::NoTerrain, 2));
}

TEST(Tiled, ImageLayersLieAtTheirOffsetAndRepeatAcrossTheMap)
{
    // A map 4 tiles of 16 wide and 2 high: 64 x 32 pixels.
    const auto layer = [](std::string_view attributes) {
        // The offset of (8, 4) goes to the layer's transform, so the points below are relative to
        // it.
        return fmt::format(R"(<imagelayer offsetx="8" offsety="4" {}><image source="sky.png" width="20" height="10"/>
                              </imagelayer>)",
                           attributes);
    };
    const auto quad = [](const TX3DRootNode& root) {
        const auto& quads = FindNode<TQuadSetNode>(const_cast<TX3DRootNode&>(root));
        // The pair holds copies of both lists, which the calls below take apart into points and
        // texture coordinates.
        return std::pair(Expect<TCoordinateNode>(quads.FdCoord.Value()).FdPoint.Items(),
                         Expect<TTextureCoordinateNode>(quads.FdTexCoord.Value()).FdPoint.Items());
    };

    const auto once = LoadModelBytes("map.tmx", Map(R"(width="4" height="2")", layer("")));
    const auto [points, texture] = quad(*once);
    // The image is 20 x 10 and hangs from the map's top at 32, so it reaches down to 22.
    EXPECT_THAT(points, ElementsAre(Vector3(0, 22, 0), Vector3(20, 22, 0), Vector3(20, 32, 0), Vector3(0, 32, 0)));
    // The whole image is shown, without the inset of half a pixel that tiles get, as it has no
    // neighbours in its texture.
    EXPECT_THAT(texture, ElementsAre(Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)));
    // Named as the map names it, so that the converted map moved with its images still shows them.
    EXPECT_THAT(FindNode<TImageTextureNode>(*once).Url(), ElementsAre("sky.png"));
    // Clamped, so that smooth filtering at one edge does not mix in colours from the opposite
    // edge.
    EXPECT_EQ(FindNode<TTexturePropertiesNode>(*once).BoundaryModeS(), TBoundaryMode::bmClampToEdge);

    // Repeated along x, it covers the map from its left edge, 8 pixels before the image's place.
    const auto repeated = LoadModelBytes("map.tmx", Map(R"(width="4" height="2")", layer(R"(repeatx="1")")));
    const auto [repeatedPoints, repeatedTexture] = quad(*repeated);
    // From -8 to 56 is the map's full width of 64, seen from a layer moved right by 8.
    EXPECT_THAT(repeatedPoints[0], IsNear(Vector3(-8, 22, 0)));
    EXPECT_THAT(repeatedPoints[2], IsNear(Vector3(56, 32, 0)));
    // The copies come from the texture coordinates, not from more quads: -8 / 20 = -0.4 on the
    // left and 56 / 20 = 2.8 on the right.
    EXPECT_THAT(repeatedTexture[0], IsNear(Vector2(-0.4f, 0)));
    EXPECT_THAT(repeatedTexture[2], IsNear(Vector2(2.8f, 1)));
    EXPECT_EQ(FindNode<TTexturePropertiesNode>(*repeated).BoundaryModeS(), TBoundaryMode::bmRepeat);
    // Just the repeated direction wraps around. Along y there is one copy, and its edges stay
    // clamped.
    EXPECT_EQ(FindNode<TTexturePropertiesNode>(*repeated).BoundaryModeT(), TBoundaryMode::bmClampToEdge);

    // An infinite map's tiles may lie left of and below its origin, and the copies cover them there too.
    const auto infinite = LoadModelBytes(
        "map.tmx",
        Map(R"(width="4" height="2" infinite="1")",
            layer(R"(repeatx="1" repeaty="1")") +
                R"(<layer><data encoding="csv"><chunk x="-2" y="1" width="1" height="2">1,1</chunk></data></layer>)"));
    const auto [infinitePoints, infiniteTexture] = quad(*infinite);
    // The chunk reaches from x = -32 and down to y = 32 - 3 * 16 = -16, so with the map the area
    // is -32 to 64 by -16 to 32. Taking off the layer's offset of (8, -4) gives -40 to 56 by -12
    // to 36.
    EXPECT_THAT(infinitePoints[0], IsNear(Vector3(-40, -12, 0)));
    EXPECT_THAT(infinitePoints[2], IsNear(Vector3(56, 36, 0)));
}

TEST(Tiled, TileAndTextObjectsStandInTheirRectanglesTurnedClockwise)
{
    // In a map 10 tiles of 16 high, y = 48 is 112 above the bottom.
    const auto root = LoadModelBytes("map.tmx", Map(R"(width="2" height="10" backgroundcolor="#336699")", R"(
        <objectgroup opacity="0.5">
          <object id="1" gid="2147483650" x="16" y="48" width="32" height="8" rotation="90"/>
          <object id="2" x="0" y="16" width="40" height="20">
            <text pixelsize="10" color="#80ff0000" bold="1" halign="right" valign="center">One
Two</text></object>
          <object id="3" gid="99" x="0" y="0"/>
        </objectgroup>)"));
    // The map is the root's second child here. In the tests without a background colour it is the
    // first.
    const auto& layer = Expect<TTransformNode>(
        Expect<TSwitchNode>(Expect<TTransformNode>(root->FdChildren.Item(1)).FdChildren.Item(0)).FdChildren.Item(0));
    // The third object's id 99 is no tile of the tileset, so nothing is made for it.
    ASSERT_EQ(layer.FdChildren.Count(), 2u);

    // The tile stands on its bottom-left corner, stretched to the object's size, its texture flipped.
    const auto& tile = Expect<TTransformNode>(layer.FdChildren.Item(0));
    // The file's point is the tile's bottom left, 160 - 48 = 112 above the map's bottom.
    EXPECT_THAT(tile.Translation(), IsNear(Vector3(16, 112, 1)));
    // A rotation in the file is clockwise and in degrees, one about +z is counterclockwise and in
    // radians: 90 becomes -pi / 2.
    EXPECT_THAT(tile.Rotation(), IsNear(Vector4(0, 0, 1, -std::numbers::pi_v<float> / 2)));
    const auto& quads = FindNode<TQuadSetNode>(const_cast<TTransformNode&>(tile));
    EXPECT_THAT(Expect<TCoordinateNode>(quads.FdCoord.Value()).FdPoint.Items(),
                ElementsAre(Vector3(0, 0, 0), Vector3(32, 0, 0), Vector3(32, 8, 0), Vector3(0, 8, 0)));
    const auto& texture = Expect<TTextureCoordinateNode>(quads.FdTexCoord.Value()).FdPoint.Items();
    // The id is 2^31 + 2, tile 1 flipped, which covers pixels 16 to 32. Its left corner therefore
    // shows the right edge, 32 less the inset.
    EXPECT_THAT(texture[0], IsNear(Vector2(31.49f / 64, 16.51f / 32), 1e-6));
    EXPECT_NEAR(FindNode<TUnlitMaterialNode>(const_cast<TTransformNode&>(tile)).Transparency(), 0.5f, 1e-6);

    // The text is aligned in its rectangle: right, and in the middle of its height. Drawn "topdown", it lies under
    // the tile, which is lower on the map.
    const auto& text = Expect<TTransformNode>(layer.FdChildren.Item(1));
    // The text hangs from its top-left corner, 160 - 16 = 144. Sorted by y, the undrawn third
    // object is first, the text second and the tile last, and of three steps the text gets 2 / 3.
    EXPECT_THAT(text.Translation(), IsNear(Vector3(0, 144, 2.f / 3)));
    const auto& node = FindNode<TTextNode>(const_cast<TTransformNode&>(text));
    // The line break in the element's text separates two strings, because a Text node takes one
    // string for each line.
    EXPECT_THAT(node.FdString.Items(), ElementsAre("One", "Two"));
    const auto& style = Expect<TFontStyleNode>(node.FdFontStyle.Value());
    EXPECT_FLOAT_EQ(style.Size(), 10);
    EXPECT_TRUE(style.Bold());
    EXPECT_EQ(style.Justify(), TX3DFontJustify::fjEnd);
    EXPECT_EQ(style.JustifyMinor(), TX3DFontJustify::fjMiddle);
    // The inner transform moves the text to where its alignment starts: the right edge at 40 and
    // half of the height of 20 down.
    EXPECT_THAT(Expect<TTransformNode>(text.FdChildren.Item(0)).Translation(), IsNear(Vector3(40, -10, 0)));
    const auto& colour = FindNode<TUnlitMaterialNode>(const_cast<TTransformNode&>(text));
    EXPECT_THAT(colour.EmissiveColor(), IsNear(Vector3(1, 0, 0)));
    // The text colour's alpha of 128 / 255 and the layer's opacity of 0.5 multiply before they are
    // turned into a transparency.
    EXPECT_NEAR(colour.Transparency(), 1 - 0.5f * 128 / 255, 1e-6);

    const auto& background = FindNode<TBackgroundNode>(*root);
    EXPECT_THAT(background.SkyColor(), ElementsAre(IsNear(Vector3(0.2f, 0.4f, 0.6f))));
    // A background colour of six digits has no alpha and is opaque.
    EXPECT_FLOAT_EQ(background.Transparency(), 0);
}

TEST(Tiled, TileObjectsAreAlignedByTheirTileset)
{
    // Writes its own map element, as Map has a fixed orientation. The object stands at the origin,
    // and the map is one tile high, so the corners show the alignment directly.
    const auto corners = [](std::string_view orientation, std::string_view alignment) {
        const auto root = LoadModelBytes(
            "map.tmx", fmt::format(R"(<map orientation="{}" width="1" height="1" tilewidth="16" tileheight="16">
                <tileset firstgid="1" tilewidth="16" tileheight="16" tilecount="1" columns="1" {}>
                  <image source="t.png" width="16" height="16"/></tileset>
                <objectgroup><object gid="1" x="0" y="0" width="20" height="10"/></objectgroup></map>)",
                                   orientation, alignment));
        const auto& points = Expect<TCoordinateNode>(FindNode<TQuadSetNode>(*root).FdCoord.Value()).FdPoint.Items();
        // Corners 0 and 2 are the bottom left and the top right, which describe the whole
        // rectangle.
        return std::pair(points[0], points[2]);
    };
    // With no alignment given, the map's orientation decides: the object's point is the bottom
    // left in an orthogonal map and the middle of the bottom edge in an isometric one.
    EXPECT_EQ(corners("orthogonal", ""), std::pair(Vector3(0, 0, 0), Vector3(20, 10, 0)));
    EXPECT_EQ(corners("isometric", ""), std::pair(Vector3(-10, 0, 0), Vector3(10, 10, 0)));
    // An alignment that the tileset names goes before the orientation's default. With the top
    // right at the origin, the object of 20 x 10 lies left of it and below.
    EXPECT_EQ(corners("isometric", R"(objectalignment="topright")"), std::pair(Vector3(-20, -10, 0), Vector3(0, 0, 0)));
    EXPECT_EQ(corners("orthogonal", R"(objectalignment="center")"), std::pair(Vector3(-10, -5, 0), Vector3(10, 5, 0)));
}

TEST(Tiled, TilesetsMayDrawTheirTilesAtTheGridsSizeKeepingTheirShape)
{
    // Tiles of 32 x 16 drawn in cells of 16 x 16: stretched, or as wide as the cell in its middle. The object's
    // shape comes first, as its layer does.
    const auto quads = [](std::string_view fillMode, std::string_view renderSize) {
        const auto root = LoadModelBytes("map.tmx", Map(R"(width="1" height="1")", fmt::format(R"(
            <tileset firstgid="20" name="wide" tilewidth="32" tileheight="16" tilecount="1" columns="1" {} {}>
              <image source="wide.png" width="32" height="16"/></tileset>
            <objectgroup><object gid="20" x="0" y="64" width="40" height="40"/></objectgroup>)",
                                                                                               fillMode, renderSize) +
                                                                                       CsvLayer("20")));
        std::vector<std::vector<TVector3>> shapes;
        // Collects the points in the order of the graph: entry 0 is the object and entry 1 the
        // layer's cell.
        EnumerateNodes<TCoordinateNode>(*root,
                                        [&](TCoordinateNode& coord) { shapes.push_back(coord.FdPoint.Items()); });
        return shapes;
    };
    const auto own = quads("", "");
    ASSERT_EQ(own.size(), 2u);
    // By default a tile in a cell keeps its own 32 x 16 and hangs over the cell's right edge,
    // while an object stretches it to its own 40 x 40.
    EXPECT_THAT(own[1][2], IsNear(Vector3(32, 16, 1)));
    EXPECT_THAT(own[0][2], IsNear(Vector3(40, 40, 0)));

    const auto grid = quads("", R"(tilerendersize="grid")");
    EXPECT_THAT(grid[1][0], IsNear(Vector3(0, 0, 1)));
    // At the grid's size the tile is squeezed into the cell of 16 x 16, and its shape is lost.
    EXPECT_THAT(grid[1][2], IsNear(Vector3(16, 16, 1)));

    // An object keeps the tile's shape too, in the middle of its rectangle.
    const auto kept = quads(R"(fillmode="preserve-aspect-fit")", R"(tilerendersize="grid")");
    // To fit 32 x 16 into 16 x 16 it is halved to 16 x 8, which leaves 4 free below and above.
    EXPECT_THAT(kept[1][0], IsNear(Vector3(0, 4, 1)));
    EXPECT_THAT(kept[1][2], IsNear(Vector3(16, 12, 1)));
    // In the object's 40 x 40 the tile becomes 40 x 20, from 10 to 30.
    EXPECT_THAT(kept[0][0], IsNear(Vector3(0, 10, 0)));
    EXPECT_THAT(kept[0][2], IsNear(Vector3(40, 30, 0)));
}

TEST(Tiled, ATileThatIsNotSquareStandsUprightWhenFlippedAcrossItsDiagonal)
{
    // Bit 29 is the diagonal flip. The shift binds tighter than the bitwise or, so the id is 20
    // with that bit set.
    const auto root = LoadModelBytes("map.tmx", Map(R"(width="1" height="1")", R"(
        <tileset firstgid="20" name="wide" tilewidth="32" tileheight="16" tilecount="1" columns="1">
          <image source="wide.png" width="32" height="16"/></tileset>)" + CsvLayer(std::to_string(20 | 1u << 29))));
    // The tile of 32 x 16 now stands 16 wide and 32 high. It keeps the middle of its former width,
    // x = 16, and its base at y = 0, hence x from 8 to 24.
    EXPECT_THAT(Expect<TCoordinateNode>(FindNode<TQuadSetNode>(*root).FdCoord.Value()).FdPoint.Items(),
                ElementsAre(Vector3(8, 0, 1), Vector3(24, 0, 1), Vector3(24, 32, 1), Vector3(8, 32, 1)));
}

TEST(Tiled, TileObjectsOfAnAnimatedTileAnimateOnTheirLayersClock)
{
    const TCapturedWarnings warnings;
    // Two objects show the animated tile 2, the second one flipped by the highest bit of its id.
    const auto root =
        LoadModelBytes("map.tmx", Map(R"(width="1" height="1")", R"(<objectgroup><object gid="3" x="0" y="16"/>
                                                           <object gid="2147483651" x="16" y="16"/></objectgroup>)"));
    std::vector<std::string> sensors;
    EnumerateNodes<TTimeSensorNode>(*root, [&](TTimeSensorNode& sensor) { sensors.push_back(sensor.X3DName()); });
    // One sensor drives both objects, so they cannot drift apart. Unlike the cells of a layer, the
    // objects have an interpolator each.
    EXPECT_THAT(sensors, ElementsAre("TimeSensor_0_400"));
    std::vector<TCoordinateInterpolator2DNode*> interpolators;
    EnumerateNodes<TCoordinateInterpolator2DNode>(
        *root, [&](TCoordinateInterpolator2DNode& interpolator) { interpolators.push_back(&interpolator); });
    ASSERT_EQ(interpolators.size(), 2u);
    EXPECT_THAT(interpolators[0]->FdKey.Items(), ElementsAre(0, 0.25f));
    const auto& values = interpolators[1]->FdKeyValue.Items();
    // 2 keys times the 4 corners of a single quad, so value 4 is the first corner at the second
    // key, where tile 3 covers pixels 48 to 64.
    ASSERT_EQ(values.size(), 8u);
    // The second object is flipped: its frame of tile 3 has the left and right sides swapped.
    EXPECT_THAT(values[4], IsNear(Vector2(63.49f / 64, 16.51f / 32), 1e-6));
    EXPECT_THAT(warnings.Texts(), IsEmpty());
}

TEST(Tiled, WrappedTextsBreakBetweenWordsAtTheObjectsWidth)
{
    const auto lines = [](std::string_view attributes) {
        // The text contains a line break of its own after "three". It has to survive wrapping
        // whatever the width.
        const auto root =
            LoadModelBytes("map.tmx", Map(R"(width="1" height="1")",
                                          fmt::format(R"(<objectgroup><object {}><text pixelsize="10" {}>One two three
Four</text></object></objectgroup>)",
                                                      attributes, R"(wrap="1")")));
        return FindNode<TTextNode>(*root).FdString.Items();
    };
    EXPECT_THAT(lines(R"(width="1000" height="20")"), ElementsAre("One two three", "Four"));
    // No word fits a width of 1, yet words are not cut: each stands alone on its line.
    EXPECT_THAT(lines(R"(width="1" height="20")"), ElementsAre("One", "two", "three", "Four"));
    // At 10 pixels "One two" is some 48 pixels wide, and "One two three" some 75.
    EXPECT_THAT(lines(R"(width="60" height="20")"), ElementsAre("One two", "three", "Four"));
}

TEST(Tiled, ImageCollectionsShowEachTileFromItsOwnImage)
{
    // Tiled counts the tiles, whose ids leave a gap where one was removed.
    const auto root = LoadModelBytes("map.tmx", Map(R"(width="3" height="1")", R"(
        <tileset firstgid="20" name="pics" tilewidth="16" tileheight="16" tilecount="2" columns="0">
          <tile id="0"><image source="flower.png" width="16" height="32"/></tile>
          <tile id="3"><image source="tree.png" width="32" height="48"/></tile>
        </tileset>)" + CsvLayer("23,0,20")));
    std::vector<std::string> urls;
    EnumerateNodes<TImageTextureNode>(*root, [&](TImageTextureNode& texture) { urls.push_back(texture.Url().at(0)); });
    // The order is that of drawing, not of the tileset: id 23 is tile 3, the tree, in the first
    // cell, and id 20 the flower in the last.
    EXPECT_THAT(urls, ElementsAre("tree.png", "flower.png"));

    std::vector<std::vector<TVector3>> shapes;
    EnumerateNodes<TCoordinateNode>(*root, [&](TCoordinateNode& coord) { shapes.push_back(coord.FdPoint.Items()); });
    // Each image needs its own texture, and so its own set of quads.
    ASSERT_EQ(shapes.size(), 2u);
    // The tree keeps its image's size of 32 x 48 although the grid is 16 x 16. The map of 3 cells
    // makes the step in z one third.
    EXPECT_THAT(shapes[0][2], IsNear(Vector3(32, 48, 0.33333334f)));
    // The flower is in the third cell, at x = 32, but is the second tile drawn: the empty cell
    // between takes no step in z.
    EXPECT_THAT(shapes[1][0], IsNear(Vector3(32, 0, 0.6666667f)));
    EXPECT_THAT(shapes[1][2], IsNear(Vector3(48, 32, 0.6666667f)));
}

TEST(Tiled, ATileOfACollectionShowsThePartOfItsImageThatItNames)
{
    const TCapturedWarnings warnings;
    const auto root = LoadModelBytes("map.tmx", Map(R"(width="2" height="1")", R"(
        <tileset firstgid="20" name="pics" tilewidth="16" tileheight="16" tilecount="1" columns="0">
          <tile id="0" x="16" y="8" width="16" height="8"><image source="sheet.png" width="64" height="32"/>
            <animation><frame tileid="0" duration="100"/></animation></tile>
        </tileset>)" + CsvLayer("20,20")));
    const auto& quads = FindNode<TQuadSetNode>(*root);
    const auto& points = Expect<TCoordinateNode>(quads.FdCoord.Value()).FdPoint.Items();
    ASSERT_EQ(points.size(), 8u);
    // The quad has the size of the named part, 16 x 8, not that of the whole image.
    EXPECT_THAT(points[2], IsNear(Vector3(16, 8, 0.5f)));
    const auto& texture = Expect<TTextureCoordinateNode>(quads.FdTexCoord.Value()).FdPoint.Items();
    // The part starts 8 pixels below the top of an image 32 high, so it covers 16 to 24 from the
    // bottom, where texture coordinates count from, and 16 to 32 across.
    EXPECT_THAT(texture[0], IsNear(Vector2(16.51f / 64, 16.51f / 32), 1e-6));
    EXPECT_THAT(texture[2], IsNear(Vector2(31.49f / 64, 23.49f / 32), 1e-6));
    // A quad of an image collection is tied to one image, so the tile keeps still. Two cells show
    // it, but the message comes once.
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Tiled: Tile 0 of the tileset \"pics\" of separate images is shown unanimated"));
}

TEST(Tiled, ObjectsOfStaggeredAndIsometricMapsLieWhereTiledDrawsThem)
{
    // A staggered map of 3 rows of 32 x 16 tiles: its top is the top of row 0, 2 half rows and a tile above y = 0.
    TMap map;
    map.Width = 4;
    map.Height = 3;
    map.TileWidth = 32;
    map.TileHeight = 16;
    map.Orientation = TMap::TOrientation::Staggered;
    // The top is at 2 * 8 + 16 = 32, and the object lies 8 below it. A plain 3 * 16 = 48 would be
    // wrong, as staggered rows overlap by half.
    EXPECT_THAT(map.ObjectPoint({32, 8}), IsNear(Vector2(32, 24)));
    // Ties the two methods together: the upper edge of the topmost tile row has to be the height
    // from which objects are measured.
    EXPECT_FLOAT_EQ(map.TileRenderPosition({0, 2}).Y + 16, map.PixelTop());
    map.Orientation = TMap::TOrientation::Hexagonal;
    map.StaggerAxis = TMap::TStaggerAxis::X;
    map.HexSideLength = 16;
    // Staggered along x, the rows do not overlap: 3 * 16 = 48, and half a tile more for the
    // columns that are moved down.
    EXPECT_FLOAT_EQ(map.PixelTop(), 56);

    // Isometric objects are written along the tile axes: one tile height along x is half a tile right and down.
    map.Orientation = TMap::TOrientation::Isometric;
    // The origin is the top corner of the diamond: x = 3 rows * 16 = 48 and y = (4 + 3) * 8 = 56.
    EXPECT_THAT(map.ObjectPoint({0, 0}), IsNear(Vector2(48, 56)));
    EXPECT_THAT(map.ObjectPoint({16, 0}), IsNear(Vector2(64, 48)));
    // ObjectVector turns a direction and adds no origin: a tile height along the file's y goes
    // half a tile left and down.
    EXPECT_THAT(map.ObjectVector({0, 16}), IsNear(Vector2(-16, -8)));
}

TEST(Tiled, SaysWhatNothingReadsButNotTheEditorsSettings)
{
    const TCapturedWarnings warnings;
    // Known attributes that have no effect here, such as nextlayerid and compressionlevel, must
    // pass silently, and so must all that is inside editorsettings. The attribute and element
    // named "odd" are the ones to be reported.
    ReadMap(Map(R"(width="1" height="1" nextlayerid="3" compressionlevel="-1" odd="1")",
                R"(<editorsettings><export target="a.json"/></editorsettings>)" + CsvLayer("1", R"(odd="2")") +
                    R"(<group id="4" name="g" locked="1"><properties><property name="a" value="b"/></properties>)" +
                    CsvLayer("1", R"(odd="3")") + "</group><odd/>"));
    // The same attribute on two layers, one of them inside a group, is counted in one message. The
    // unknown element has a message of its own.
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Tiled: Attribute \"odd\" of <map> is not read",
                            "Tiled: Attribute \"odd\" of <layer> is not read (2 times)", "Tiled: <odd> is not read"));
}

TEST(Tiled, TilesetFiles)
{
    RegisterAllFormats();
    const TTemporaryFolder folder;
    folder.Write("ground.tsx", R"(<tileset name="ground" tilewidth="16" tileheight="16" tilecount="1" columns="1">
                                    <image source="ground" width="16" height="16"/></tileset>)");
    // An empty file will do: it only has to be found under its name, as the tileset names the
    // image without an extension.
    folder.Write("ground.png", "");
    // The two tilesets name each other, so following the references without a check would not end.
    folder.Write("loop.tsx", R"(<tileset source="loop2.tsx"/>)");
    folder.Write("loop2.tsx", R"(<tileset source="loop.tsx"/>)");
    // Writes the same map.tmx anew at every call and returns its address, so a map has to be
    // loaded before the next call replaces it.
    const auto mapWith = [&](std::string_view source) {
        return AbsoluteUri(folder.Write("map.tmx", fmt::format(R"(<map width="1" height="1" tilewidth="16"
            tileheight="16"><tileset firstgid="1" source="{}"/>{}</map>)",
                                                               source, CsvLayer("1"))));
    };

    const TCapturedWarnings warnings;
    const auto root = LoadNode(mapWith("ground.tsx"));
    // The cell's id 1 is the one tile of the outside tileset.
    EXPECT_EQ(Expect<TCoordinateNode>(FindNode<TQuadSetNode>(*root).FdCoord.Value()).FdPoint.Count(), 4u);
    // Where a tile is missing, the file of the tileset is to be mended.
    folder.Write("two.tmx", fmt::format(R"(<map width="1" height="1" tilewidth="16" tileheight="16">
        <tileset firstgid="1" source="ground.tsx"/>{}</map>)",
                                        CsvLayer("2")));
    // Id 2 is index 1, one past the tileset's single tile.
    LoadNode(AbsoluteUri(folder.Path("two.tmx")));
    // The loads share one capture, and this is the whole list: the first map has raised no
    // message.
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Tiled: Invalid tile index 1 requested to be shown at map position (0 0). "
                            "This may happen if your \".tsx\" file \"ground.tsx\" has incorrect "
                            "(outdated, too small) \"tilecount\"."));
    // The two arguments may be evaluated in either order. That does no harm, since the file
    // already holds the map with the same tileset.
    EXPECT_THAT(ReadTiledMap(folder.Read("map.tmx"), mapWith("ground.tsx")).Tilesets.at(0).Image.Url,
                EndsWith("/ground.png"));

    // Packs the map that the call above left in place, in gzip form, to show that such a file is
    // unpacked as it is read.
    folder.Write("packed.tmx.gz", Deflate(folder.Read("map.tmx"), true));
    EXPECT_EQ(ReadTiledMap(AbsoluteUri(folder.Path("packed.tmx.gz"))).Tilesets.at(0).Name, "ground");

    // The image of a tileset in another folder is named from the map.
    folder.Write("tiles/set.tsx", R"(<tileset name="set" tilewidth="16" tileheight="16" tilecount="1" columns="1">
                                      <image source="../art/a b.png" width="16" height="16"/></tileset>)");
    // "../art" seen from tiles/ is "art" seen from the map. The space has to be escaped, since the
    // result is a URL.
    EXPECT_THAT(FindNode<TImageTextureNode>(*LoadNode(mapWith("tiles/set.tsx"))).Url(), ElementsAre("art/a%20b.png"));

    // The circle is found and raised as an error with a clear text, and a missing tileset raises
    // too. It is not skipped with a warning, as a missing template is.
    EXPECT_ERROR(LoadNode(mapWith("loop.tsx")), EError, "refers to itself");
    EXPECT_ANY_THROW(LoadNode(mapWith("missing.tsx")));
}

TEST(Tiled, ObjectsTakeTheirTemplatesAttributesTileAndProperties)
{
    const TTemporaryFolder folder;
    // Used by the map and by a template under different first ids, so that ids have to be
    // translated from one to the other.
    folder.Write("ground.tsx", R"(<tileset name="ground" tilewidth="16" tileheight="16" tilecount="8" columns="4">
                                    <image source="ground.png" width="64" height="32"/></tileset>)");
    folder.Write("other.tsx", R"(<tileset name="other" tilewidth="8" tileheight="8" tilecount="4" columns="2">
                                   <image source="other.png" width="16" height="16"/></tileset>)");
    // The id is 2^31 + 3, and with a first id of 1 that is tile 2, flipped.
    folder.Write("chest.tx", R"(<template><tileset firstgid="1" source="ground.tsx"/>
        <object name="chest" gid="2147483651" width="32" height="16">
          <properties><property name="gold" value="5"/><property name="locked" value="true"/></properties>
        </object></template>)");
    // In a subfolder, so its "../other.tsx" leads to the right file only if it is resolved from
    // the template's own place. Id 6 with a first id of 5 is tile 1.
    folder.Write("sub/bush.tx", R"(<template><tileset firstgid="5" source="../other.tsx"/>
        <object gid="6" width="8" height="8"/></template>)");
    folder.Write("sign.tx", R"(<template><object width="20" height="10"><ellipse/></object></template>)");
    // The map's tileset starts at 11 and its 8 tiles end at 18. Each object covers one way to mix
    // its own values with a template's.
    const std::string url = AbsoluteUri(folder.Write("map.tmx", R"(<map width="4" height="4" tilewidth="16"
        tileheight="16"><tileset firstgid="11" source="ground.tsx"/>
        <objectgroup>
          <object id="1" template="chest.tx" x="16" y="32"/>
          <object id="2" template="chest.tx" x="0" y="64" name="own" gid="12" visible="0">
            <properties><property name="gold" value="9"/></properties></object>
          <object id="3" template="sub/bush.tx" x="4" y="4"/>
          <object id="4" template="sign.tx" x="1" y="2" height="30"/>
          <object id="5" template="sub/bush.tx" x="8" y="8"/>
          <object id="6" template="missing.tx" x="3" y="3" width="7"/>
        </objectgroup></map>)"));

    const TCapturedWarnings warnings;
    const TMap map = ReadTiledMap(url);
    const std::vector<TMap::TObject>& objects = map.Layers.at(0).Objects;
    ASSERT_EQ(objects.size(), 6u);

    // The template's tile 2 is the map's tile 13, of the same tileset file, flipped as the template says.
    EXPECT_EQ(objects[0].Name, "chest");
    // Tile 2 counted from the map's first id is 11 + 2 = 13, and the flip bit is put back on top.
    EXPECT_EQ(objects[0].Gid, 0x80000000u | 13);
    EXPECT_THAT(objects[0].Position, IsNear(Vector2(16, 32)));
    EXPECT_FLOAT_EQ(objects[0].Width, 32);
    // The template says nothing of visibility, so the default holds.
    EXPECT_TRUE(objects[0].Visible);
    ASSERT_EQ(objects[0].Properties.size(), 2u);

    // What the object gives itself wins, property by property.
    EXPECT_EQ(objects[1].Name, "own");
    // An id that the object gives is already in the map's numbering, and it is not translated.
    EXPECT_EQ(objects[1].Gid, 12u);
    EXPECT_FALSE(objects[1].Visible);
    // "gold" is replaced in its place and not added a second time, while "locked" comes from the
    // template unchanged.
    ASSERT_EQ(objects[1].Properties.size(), 2u);
    EXPECT_EQ(objects[1].Properties[0].Value, "9");
    EXPECT_EQ(objects[1].Properties[1].Name, "locked");

    // A tileset that the map lacks is added after its own, once, and named relative to the template.
    ASSERT_EQ(map.Tilesets.size(), 2u);
    EXPECT_EQ(map.Tilesets[1].Name, "other");
    // The first free id after the map's tiles: 11 + 8 = 19.
    EXPECT_EQ(map.Tilesets[1].FirstGid, 19u);
    // Tile 1 of the added tileset is 19 + 1 = 20. Object 5 gets the same id, as its template finds
    // the tileset already there.
    EXPECT_EQ(objects[2].Gid, 20u);
    EXPECT_EQ(objects[4].Gid, 20u);

    // The shape and the width come from the template, the height of 30 from the object.
    EXPECT_EQ(objects[3].Primitive, TMap::TPrimitive::Ellipse);
    EXPECT_FLOAT_EQ(objects[3].Width, 20);
    EXPECT_FLOAT_EQ(objects[3].Height, 30);

    // A template that cannot be read leaves the object as it gives itself.
    EXPECT_FLOAT_EQ(objects[5].Width, 7);
    // No template, no id: the object is left without a tile, but it stays in the list.
    EXPECT_EQ(objects[5].Gid, 0u);
    // Of the shapes, the tag is read.
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("missing.tx")));
}

TEST(Tiled, TheColourThatAnImageNamesIsTransparent)
{
    RegisterAllFormats();
    const TTemporaryFolder folder;
    TRGBImage image(2, 1);
    // Pixel 0 is magenta, the colour to be removed, and pixel 1 is green, which must stay.
    image.SetColors(0, 0, 0, TVector4(1, 0, 1, 1));
    image.SetColors(1, 0, 0, TVector4(0, 1, 0, 1));
    SaveImage(image, AbsoluteUri(folder.Path("keyed.png")));
    // The one argument goes into both image elements, so the tileset and the image layer are
    // tested together.
    const auto load = [&](std::string_view trans) {
        return LoadNode(AbsoluteUri(folder.Write("map.tmx", fmt::format(R"(<map width="1" height="1" tilewidth="2"
            tileheight="1"><tileset firstgid="1" name="keyed" tilewidth="2" tileheight="1" tilecount="1"
            columns="1"><image source="keyed.png" width="2" height="1" {0}/></tileset>
            <imagelayer><image source="keyed.png" width="2" height="1" {0}/></imagelayer>
            <layer><data encoding="csv">1</data></layer></map>)",
                                                                        trans))));
    };
    const auto plain = load("");
    // Without a colour to remove, the image is not opened and changed: the texture keeps its file
    // name.
    EXPECT_THAT(FindNode<TImageTextureNode>(*plain).Url(), ElementsAre("keyed.png"));

    // The tileset and the image layer show the image itself, its magenta see-through.
    const auto keyed = load(R"(trans="ff00ff")");
    // A vector holds the alphas of one texture: X for the magenta pixel, Y for the green one, and
    // two zeros that mean nothing.
    std::vector<TVector4> alphas;
    EnumerateNodes<TPixelTextureNode>(*keyed, [&](TPixelTextureNode& texture) {
        alphas.push_back(
            Vector4(texture.FdImage.Value().GetColors(0, 0).W, texture.FdImage.Value().GetColors(1, 0).W, 0, 0));
    });
    // Two textures, one of the tileset and one of the image layer, have the magenta at 0 and the
    // green at 1.
    EXPECT_THAT(alphas, ElementsAre(Vector4(0, 1, 0, 0), Vector4(0, 1, 0, 0)));
}

TEST(Tiled, SpacingRebuildsTheTilesetImage)
{
    RegisterAllFormats();
    const TTemporaryFolder folder;
    // Two 2 x 2 tiles, a margin of 1 and a spacing of 1: pixel (x, y) has red x and green y.
    TRGBAlphaImage image(7, 4);
    // Each pixel carries its own place in its colour, so the checks can read from a pixel of the
    // result where it came from.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x)
            image.SetColors(x, y, 0, TVector4(static_cast<float>(x) / 255, static_cast<float>(y) / 255, 0, 1));
    SaveImage(image, AbsoluteUri(folder.Path("spaced.png")));
    TMap map = ReadTiledMap(R"(<map width="1" height="1" tilewidth="2" tileheight="2">
        <tileset firstgid="1" name="spaced" tilewidth="2" tileheight="2" spacing="1" margin="1" tilecount="2"
          columns="2"><image source="spaced.png" width="7" height="4"/></tileset>
        <layer><data encoding="csv">2</data></layer></map>)",
                            AbsoluteUri(folder.Path("map.tmx")));

    const TCapturedWarnings warnings;
    const auto root = ConvertTiledMap(map, {.ForceTilesetSpacing = true});
    const TTarnImage& spaced = FindNode<TPixelTextureNode>(*root).FdImage.Value();
    // A tile of 2 x 2 gets a border of one pixel on every side and becomes 4 x 4. Two of them side
    // by side make 8 x 4.
    ASSERT_EQ(std::make_pair(spaced.Width(), spaced.Height()), std::make_pair(8u, 4u));
    const auto pixel = [&](int x, int y) {
        // The colours come back as fractions, so they are scaled by 255 and rounded, which undoes
        // the small errors of the division.
        const TVector4 color = spaced.GetColors(x, y) * 255.0f;
        return TVector2Integer(static_cast<int32_t>(std::lround(color.X)), static_cast<int32_t>(std::lround(color.Y)));
    };
    // The second tile, (4..5, 1..2) of the source, lands at (5..6, 1..2) inside a border that repeats its edges.
    EXPECT_EQ(pixel(5, 1), TVector2Integer(4, 1));
    EXPECT_EQ(pixel(6, 2), TVector2Integer(5, 2));
    // Column 4 is the second tile's left border and repeats the source's column 4. Column 7 on the
    // right repeats column 5 in the same way.
    EXPECT_EQ(pixel(4, 2), TVector2Integer(4, 2));
    EXPECT_EQ(pixel(7, 1), TVector2Integer(5, 1));
    EXPECT_EQ(pixel(5, 0), TVector2Integer(4, 1));
    EXPECT_EQ(pixel(6, 3), TVector2Integer(5, 2));
    // The corners of the border repeat the tile's corner pixels, so that filtering across both
    // edges at once stays within the tile's colours.
    EXPECT_EQ(pixel(4, 0), TVector2Integer(4, 1));
    EXPECT_EQ(pixel(7, 3), TVector2Integer(5, 2));
    // The first tile, (1..2, 1..2) of the source, has its own border up to column 3, right next to
    // the second tile's.
    EXPECT_EQ(pixel(3, 3), TVector2Integer(2, 2));

    // The texture addresses the rebuilt image, and the map keeps its own layout for the next conversion.
    const auto& texture = Expect<TTextureCoordinateNode>(FindNode<TQuadSetNode>(*root).FdTexCoord.Value());
    // The inset is 0.01 of a pixel here and not the usual 0.51, since the border now holds the
    // colours that filtering reaches.
    EXPECT_THAT(texture.FdPoint.Items()[0], IsNear(Vector2(5.01f / 8, 1.01f / 4), 1e-6));
    EXPECT_EQ(map.Tilesets[0].Spacing, 1u);
    EXPECT_THAT(warnings.Texts(), IsEmpty());

    // With the image gone the spacing cannot be added. The conversion still succeeds, with one
    // warning and no rebuilt texture.
    map.Tilesets[0].Image.Url = AbsoluteUri(folder.Path("missing.png"));
    const auto plain = ConvertTiledMap(map, {.ForceTilesetSpacing = true});
    EXPECT_EQ(TryFindNode<TPixelTextureNode>(*plain), nullptr);
    EXPECT_THAT(warnings.Texts(), ElementsAre(StartsWith("Tiled: Cannot add spacing to the tileset \"spaced\"")));
}

TEST(Tiled, ANumberThatIsInfiniteOrNotANumberCostsItselfAlone)
{
    // Each keeps its default: 0, or 1 for an opacity, which 0 would hide.
    const TCapturedWarnings warnings;
    const TMap map = ReadMap(Map(R"(width="1" height="1")", R"(<objectgroup opacity="nan" offsetx="INF" offsety="2">
        <object x="nan" y="1e39" width="4" height="-inf"/>
        <object x="1" y="2"><polyline points="0,0 4,NaN 1e40,3"/></object></objectgroup>)"));
    // The seven bad numbers are the opacity, offsetx, the first object's x, y and height, and one
    // coordinate in each of two points. 1e39 and 1e40 count among them, as they are too large for
    // a float.
    const TMap::TLayer& layer = map.Layers.at(0);
    EXPECT_EQ(layer.Opacity, 1);
    // The good number beside a bad one is kept: offsety stays 2 though offsetx has become 0.
    EXPECT_EQ(layer.Offset, Vector2(0, 2));
    EXPECT_EQ(layer.Objects.at(0).Position, Vector2(0, 0));
    EXPECT_EQ(layer.Objects.at(0).Width, 4);
    EXPECT_EQ(layer.Objects.at(0).Height, 0);
    // Dropping a point would change the line's shape more than a zero does, so all three remain,
    // each with its good coordinate.
    EXPECT_THAT(layer.Objects.at(1).Points, ElementsAre(Vector2(0, 0), Vector2(4, 0), Vector2(0, 3)));
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Tiled: 7 numbers of the file are infinite or not a number: 6 are read as 0 and 1 "
                            "keeps its default"));
}

TEST(Tiled, BrokenFilesRaise)
{
    // A tileset is a valid root for a file of its own, but not for a map.
    EXPECT_ERROR(ReadMap("<tileset/>"), ECheckFailed, "Root element of TMX file must be <map>");
    EXPECT_ANY_THROW(ReadMap("<map><layer><data encoding=\"csv\">1,2"));
    // The text is proper base64 but does not unpack as zlib data, which raises, unlike a
    // compression that is merely not supported.
    EXPECT_ANY_THROW(ReadMap(
        Map(R"(width="1" height="1")", R"(<layer><data encoding="base64" compression="zlib">AAAA</data></layer>)")));
    // The polyline's points are pairs separated by spaces, and three numbers in one of them cannot
    // be read as a pair.
    EXPECT_ERROR(ReadMap(Map("", R"(<objectgroup><object><polyline points="1,2,3"/></object></objectgroup>)")), EError,
                 "Unexpected vector format in Tiled map: 1,2,3");
}

} // namespace
} // namespace tarn
