/*
 * Answers geometry and lookup questions about a loaded tile map: where a tile lies in pixels,
 * which tile holds a pixel, what a layer shows there, and which tiles touch. Tile and pixel
 * coordinates run upward from the bottom, while stored rows run downward, so lookups convert with
 * Height - 1 - y. The parity helpers serve drawing, picking and neighbour tests alike, so a change
 * to one of these has to be matched in the others. Cell lookups end in GidCell, which splits a
 * stored number into flags and tile. Only SetExists modifies anything.
 */
#include "formats/tiled/TiledMapData.h"

#include "base/Errors.h"

#include <algorithm>
#include <cmath>

namespace tarn {
namespace {

constexpr uint32_t HorizontalFlipBit = 1u << 31;
constexpr uint32_t VerticalFlipBit = 1u << 30;
constexpr uint32_t DiagonalFlipBit = 1u << 29;
/// Of a hexagonal map: the tile is turned by a third of a full turn.
constexpr uint32_t HexagonalTurnBit = 1u << 28;
constexpr uint32_t TileNumberMask = TTarnTiledMapData::GidTileNumberMask;
// The mask must keep exactly the bits below the lowest flag; a flag left in would turn a flipped
// tile into a huge tile number.
static_assert(TileNumberMask == HexagonalTurnBit - 1);

// Rounds down before the cast, which alone would truncate toward zero: -0.5 has to become tile -1,
// outside the map, and not tile 0.
int32_t Floor(float value)
{
    return static_cast<int32_t>(std::floor(value));
}

} // namespace

// Works with or without a converted scene: without a SwitchNode just the flag is kept. Choice 0
// shows the switch's first child, -1 shows none.
void TTarnTiledMapData::TLayer::SetExists(bool value)
{
    if (Visible == value)
        return;
    Visible = value;
    if (SwitchNode)
        SwitchNode->SetWhichChoice(value ? 0 : -1);
}

// Returns the lower left corner and size to draw at. With the aspect kept, the smaller of the two
// ratios is used and the rest is split evenly: a 16x32 tile in a 32x32 room gets scale 1 and moves
// right by 8.
std::pair<TVector2, TVector2> TTarnTiledMapData::TTileset::FittedTile(TVector2 lowerLeft, TVector2 room,
                                                                      TVector2 own) const
{
    if (FillMode != TFillMode::PreserveAspectFit || own.X <= 0 || own.Y <= 0)
        return {lowerLeft, room};
    const TVector2 size = own * std::min(room.X / own.X, room.Y / own.Y);
    return {lowerLeft + (room - size) / 2, size};
}

bool TTarnTiledMapData::TilePositionValid(TVector2Integer tile) const
{
    return tile.X >= 0 && tile.Y >= 0 && static_cast<uint32_t>(tile.X) < Width &&
           static_cast<uint32_t>(tile.Y) < Height;
}

bool TTarnTiledMapData::RowShifted(int32_t y) const
{
    // Tiled counts the rows from the top; the parity is that of the file's row number.
    const int64_t fileRow = int64_t{Height} - 1 - y;
    // Comparing with 0 rather than 1 keeps the parity right for negative rows, where the remainder
    // is -1; PositionToTile asks about such rows before it checks the range.
    const bool odd = (fileRow % 2) != 0;
    return odd == (StaggerIndex == TStaggerIndex::Odd);
}

bool TTarnTiledMapData::ColumnShifted(int32_t x) const
{
    const bool odd = (x % 2) != 0;
    return odd == (StaggerIndex == TStaggerIndex::Odd);
}

bool TTarnTiledMapData::StaggeredColumns() const
{
    return StaggerAxis == TStaggerAxis::X &&
           (Orientation == TOrientation::Staggered || Orientation == TOrientation::Hexagonal);
}

// Gives the lower left corner of the tile's bounding box. In an isometric map x leads right and
// down, y right and up; Width - 1 lifts everything so that the lowest tile, (Width - 1, 0), sits
// at height 0.
TVector2 TTarnTiledMapData::TileRenderPosition(TVector2Integer tile) const
{
    const float tileWidth = static_cast<float>(TileWidth);
    const float tileHeight = static_cast<float>(TileHeight);
    const float x = static_cast<float>(tile.X);
    const float y = static_cast<float>(tile.Y);
    if (Orientation == TOrientation::Orthogonal)
        return {x * tileWidth, y * tileHeight};
    if (Orientation == TOrientation::Isometric)
        return {(x + y) * tileWidth / 2, (static_cast<float>(Width) - 1 + y - x) * tileHeight / 2};

    // Staggered rows (or columns) overlap by half a tile; hexagonal ones by the part beside the hexagon's side.
    const float side = Orientation == TOrientation::Hexagonal ? static_cast<float>(HexSideLength) : 0;
    if (StaggeredColumns()) {
        // Tiled moves the shifted columns down.
        const float shift = ColumnShifted(tile.X) ? 0 : tileHeight / 2;
        return {x * (tileWidth + side) / 2, y * tileHeight + shift};
    }
    const float shift = RowShifted(tile.Y) ? tileWidth / 2 : 0;
    return {x * tileWidth + shift, y * (tileHeight + side) / 2};
}

std::optional<TVector2Integer> TTarnTiledMapData::PositionToTile(TVector2 position) const
{
    const float tileWidth = static_cast<float>(TileWidth);
    const float tileHeight = static_cast<float>(TileHeight);
    const float side = Orientation == TOrientation::Hexagonal ? static_cast<float>(HexSideLength) : 0;
    // Staggered tiles are diamonds: a quarter of each band belongs to the band before.
    const float overlap = Orientation == TOrientation::Staggered ? 0.25f : 0;

    TVector2Integer tile;
    if (Orientation == TOrientation::Orthogonal) {
        tile = {Floor(position.X / tileWidth), Floor(position.Y / tileHeight)};
    } else if (Orientation == TOrientation::Isometric) {
        // Inverts the isometric formula of TileRenderPosition, with a = x + y and b = y - x at the
        // diamond's left corner. For Width 3 and 64x32 tiles, the point (32, 48) gives a = 1 and b
        // = 0, so tile (0, 0), whose centre it is.
        const float a = position.X / (tileWidth / 2);
        const float b = (position.Y - tileHeight * (static_cast<float>(Width) - 1) / 2) / (tileHeight / 2) - 1;
        tile = {Floor((a - b) / 2), Floor((a + b) / 2)};
    } else if (StaggeredColumns()) {
        // The column has to be known first, since its parity decides whether the rows in it start
        // half a tile higher. The branch below does the same with the row first.
        tile.X = Floor(position.X / ((tileWidth + side) / 2) - overlap);
        tile.Y = ColumnShifted(tile.X) ? Floor(position.Y / tileHeight) : Floor(position.Y / tileHeight - 0.5f);
    } else {
        tile.Y = Floor(position.Y / ((tileHeight + side) / 2) - overlap);
        tile.X = RowShifted(tile.Y) ? Floor(position.X / tileWidth - 0.5f) : Floor(position.X / tileWidth);
    }
    if (!TilePositionValid(tile))
        return std::nullopt;
    return tile;
}

// Relies on Tilesets being in ascending order of FirstGid: with 1 and 101, number 100 falls to the
// first and 101 to the second. The last tileset takes every number from its FirstGid up.
const TTarnTiledMapData::TTileset& TTarnTiledMapData::GidToTileset(uint32_t tileNumber) const
{
    if (Tilesets.empty() || tileNumber < Tilesets.front().FirstGid)
        throw EError("Tile number {} belongs to no tileset of the Tiled map", tileNumber);
    for (size_t i = 1; i < Tilesets.size(); ++i)
        if (Tilesets[i].FirstGid > tileNumber)
            return Tilesets[i - 1];
    return Tilesets.back();
}

std::optional<TTarnTiledMapData::TCell> TTarnTiledMapData::GidCell(uint32_t gid) const
{
    // The flags must be removed before the lookup. With a FirstGid of 1, 0x80000005 is tile number
    // 5, so Frame 4 flipped horizontally. Number 0 is an empty cell.
    const uint32_t tileNumber = gid & TileNumberMask;
    if (tileNumber == 0)
        return std::nullopt;

    const TTileset& tileset = GidToTileset(tileNumber);
    // The cell points into the map's Tilesets, so it is usable only while that element stays in
    // place.
    return TCell{.Tileset = &tileset,
                 .Frame = tileNumber - tileset.FirstGid,
                 .HorizontalFlip = (gid & HorizontalFlipBit) != 0,
                 .VerticalFlip = (gid & VerticalFlipBit) != 0,
                 .DiagonalFlip = (gid & DiagonalFlipBit) != 0,
                 .HexagonalTurn = (gid & HexagonalTurnBit) != 0};
}

std::optional<TTarnTiledMapData::TCell> TTarnTiledMapData::CellAt(size_t index, const TLayer& layer) const
{
    if (!layer.Data || index >= layer.Data->Gids.size())
        return std::nullopt;
    return GidCell(layer.Data->Gids[index]);
}

// The reverse of the chunk search in TileRenderData; chunk.Width must not be 0. With Height 10,
// index 17 of a 16 wide chunk starting at (-16, 0) is column -15, file row 1, hence tile (-15, 8).
TVector2Integer TTarnTiledMapData::ChunkTile(const TChunk& chunk, size_t index) const
{
    const int64_t column = chunk.Start.X + static_cast<int64_t>(index % chunk.Width);
    const int64_t fileRow = chunk.Start.Y + static_cast<int64_t>(index / chunk.Width);
    return {static_cast<int32_t>(column), static_cast<int32_t>(int64_t{Height} - 1 - fileRow)};
}

std::optional<TTarnTiledMapData::TCell> TTarnTiledMapData::TileRenderData(TVector2Integer tile,
                                                                          const TLayer& layer) const
{
    if (!layer.Data)
        return std::nullopt;
    const int64_t fileRow = int64_t{Height} - 1 - tile.Y;
    // Chunks are searched before the range check because they may reach outside Width and Height,
    // even to negative tiles. The first chunk covering the tile decides, also when its cell is
    // empty.
    for (const TChunk& chunk : layer.Data->Chunks) {
        const int64_t column = int64_t{tile.X} - chunk.Start.X;
        const int64_t row = fileRow - chunk.Start.Y;
        if (column >= 0 && row >= 0 && column < chunk.Width && row < chunk.Height) {
            const uint64_t index = static_cast<uint64_t>(row) * chunk.Width + static_cast<uint64_t>(column);
            return index < chunk.Gids.size() ? GidCell(chunk.Gids[index]) : std::nullopt;
        }
    }
    if (!TilePositionValid(tile))
        return std::nullopt;
    // The range check above keeps this unsigned subtraction from wrapping. In a 5x4 map, tile (2,
    // 0) is index 3 * 5 + 2 = 17.
    return CellAt((size_t{Height} - tile.Y - 1) * Width + tile.X, layer);
}

float TTarnTiledMapData::PixelTop() const
{
    const float tileHeight = static_cast<float>(TileHeight);
    const float rows = static_cast<float>(Height);
    switch (Orientation) {
    case TOrientation::Orthogonal: break;
    case TOrientation::Isometric: return (static_cast<float>(Width) + rows) * tileHeight / 2;
    case TOrientation::Staggered:
    case TOrientation::Hexagonal:
        if (StaggeredColumns())
            return rows * tileHeight + tileHeight / 2;
        // Rows overlap, so only the last adds its full height: four hexagonal rows of height 32
        // and side 16 reach 3 * 24 + 32 = 104. Without rows the formula would go negative, so that
        // case leaves the switch and yields 0.
        if (Height != 0) {
            const float side = Orientation == TOrientation::Hexagonal ? static_cast<float>(HexSideLength) : 0;
            return (rows - 1) * (tileHeight + side) / 2 + tileHeight;
        }
        break;
    }
    return rows * tileHeight;
}

// Turns a direction or size, without an origin, from the file's downward y. Isometric objects
// measure both axes in units of TileHeight per tile: with 64x32 tiles, (32, 0) becomes (32, -16),
// the same step as one tile along x.
TVector2 TTarnTiledMapData::ObjectVector(TVector2 vector) const
{
    if (Orientation != TOrientation::Isometric || TileHeight == 0)
        return {vector.X, -vector.Y};
    const float halfWidth = static_cast<float>(TileWidth) / 2;
    return {(vector.X - vector.Y) * halfWidth / static_cast<float>(TileHeight), -(vector.X + vector.Y) / 2};
}

TVector2 TTarnTiledMapData::ObjectPoint(TVector2 position) const
{
    // Isometric points are measured from the top corner of the diamond, which lies above the left column's end.
    const float originX =
        Orientation == TOrientation::Isometric ? static_cast<float>(Height) * static_cast<float>(TileWidth) / 2 : 0;
    return TVector2(originX, PixelTop()) + ObjectVector(position);
}

bool TTarnTiledMapData::TileNeighbor(TVector2Integer tile1, TVector2Integer tile2, bool cornersAreNeighbors) const
{
    if (!TilePositionValid(tile1) || !TilePositionValid(tile2) || tile1 == tile2)
        return false;
    // Measured across the staggered rows (or columns), and along them.
    int32_t across = tile1.Y - tile2.Y;
    int32_t along = tile1.X - tile2.X;
    // Of the two neighbours in the next row, or column, the shift of the second tile decides on which side they lie.
    int32_t excluded = RowShifted(tile2.Y) ? -1 : 1;
    if (StaggeredColumns()) {
        std::swap(across, along);
        excluded = ColumnShifted(tile2.X) ? 1 : -1;
    }

    switch (Orientation) {
    case TOrientation::Staggered:
        if (std::abs(along) <= 1 && std::abs(across) == 1 && along != excluded)
            return true;
        // Diamonds meet at their side corners within a row, and at top and bottom two rows apart,
        // where the parity is equal again.
        return cornersAreNeighbors && ((across == 0 && std::abs(along) == 1) || (along == 0 && std::abs(across) == 2));
    case TOrientation::Hexagonal:
        if (std::abs(along) > 1 || std::abs(across) > 1)
            return false;
        // Six neighbours remain: two in the same row and two in each adjacent one. Hexagons
        // sharing a corner also share a side, so cornersAreNeighbors plays no part.
        return std::abs(across) != 1 || along != excluded;
    case TOrientation::Orthogonal:
    case TOrientation::Isometric:
        if (cornersAreNeighbors)
            return std::abs(along) <= 1 && std::abs(across) <= 1;
        return (along == 0 && std::abs(across) == 1) || (across == 0 && std::abs(along) == 1);
    }
    return false;
}

} // namespace tarn
