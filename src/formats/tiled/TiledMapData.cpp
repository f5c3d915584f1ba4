#include "formats/tiled/TiledMapData.h"

#include "base/Errors.h"

#include <cmath>

namespace tarn {
namespace {

constexpr uint32_t HorizontalFlipBit = 1u << 31;
constexpr uint32_t VerticalFlipBit = 1u << 30;
constexpr uint32_t DiagonalFlipBit = 1u << 29;
constexpr uint32_t TileNumberMask = DiagonalFlipBit - 1;

int32_t Floor(float value)
{
    return static_cast<int32_t>(std::floor(value));
}

} // namespace

bool TTarnTiledMapData::TilePositionValid(TVector2Integer tile) const
{
    return tile.X >= 0 && tile.Y >= 0 && static_cast<uint32_t>(tile.X) < Width &&
           static_cast<uint32_t>(tile.Y) < Height;
}

bool TTarnTiledMapData::RowShifted(int32_t y) const
{
    // Tiled counts the rows from the top; the parity is that of the file's row number.
    const int64_t fileRow = int64_t{Height} - 1 - y;
    const bool odd = (fileRow % 2) != 0;
    return odd == (StaggerIndex == TStaggerIndex::Odd);
}

TVector2 TTarnTiledMapData::TileRenderPosition(TVector2Integer tile) const
{
    const float tileWidth = static_cast<float>(TileWidth);
    const float tileHeight = static_cast<float>(TileHeight);
    const float x = static_cast<float>(tile.X);
    const float y = static_cast<float>(tile.Y);
    const float shift = RowShifted(tile.Y) ? tileWidth / 2 : 0;
    switch (Orientation) {
    case TOrientation::Orthogonal: return {x * tileWidth, y * tileHeight};
    case TOrientation::Isometric:
        return {(x + y) * tileWidth / 2, (static_cast<float>(Width) - 1 + y - x) * tileHeight / 2};
    case TOrientation::Staggered: return {x * tileWidth + shift, y * tileHeight / 2};
    case TOrientation::Hexagonal:
        return {x * tileWidth + shift, y * (tileHeight - (tileHeight - static_cast<float>(HexSideLength)) / 2)};
    }
    return {};
}

std::optional<TVector2Integer> TTarnTiledMapData::PositionToTile(TVector2 position) const
{
    const float tileWidth = static_cast<float>(TileWidth);
    const float tileHeight = static_cast<float>(TileHeight);
    const auto staggeredColumn = [&](int32_t y) {
        return RowShifted(y) ? Floor(position.X / tileWidth - 0.5f) : Floor(position.X / tileWidth);
    };

    TVector2Integer tile;
    switch (Orientation) {
    case TOrientation::Orthogonal: tile = {Floor(position.X / tileWidth), Floor(position.Y / tileHeight)}; break;
    case TOrientation::Isometric: {
        const float a = position.X / (tileWidth / 2);
        const float b = (position.Y - tileHeight * (static_cast<float>(Width) - 1) / 2) / (tileHeight / 2) - 1;
        tile = {Floor((a - b) / 2), Floor((a + b) / 2)};
        break;
    }
    case TOrientation::Staggered:
        tile.Y = Floor(position.Y / (tileHeight / 2) - 0.25f);
        tile.X = staggeredColumn(tile.Y);
        break;
    case TOrientation::Hexagonal:
        tile.Y = Floor(position.Y / (tileHeight - (tileHeight - static_cast<float>(HexSideLength)) / 2));
        tile.X = staggeredColumn(tile.Y);
        break;
    }
    if (!TilePositionValid(tile))
        return std::nullopt;
    return tile;
}

const TTarnTiledMapData::TTileset& TTarnTiledMapData::GidToTileset(uint32_t tileNumber) const
{
    if (Tilesets.empty() || tileNumber < Tilesets.front().FirstGid)
        throw EError("Tile number {} belongs to no tileset of the Tiled map", tileNumber);
    for (size_t i = 1; i < Tilesets.size(); ++i)
        if (Tilesets[i].FirstGid > tileNumber)
            return Tilesets[i - 1];
    return Tilesets.back();
}

std::optional<TTarnTiledMapData::TCell> TTarnTiledMapData::CellAt(size_t index, const TLayer& layer) const
{
    if (!layer.Data || index >= layer.Data->Gids.size())
        return std::nullopt;
    const uint32_t gid = layer.Data->Gids[index];
    const uint32_t tileNumber = gid & TileNumberMask;
    if (tileNumber == 0)
        return std::nullopt;

    const TTileset& tileset = GidToTileset(tileNumber);
    return TCell{.Tileset = &tileset,
                 .Frame = tileNumber - tileset.FirstGid,
                 .HorizontalFlip = (gid & HorizontalFlipBit) != 0,
                 .VerticalFlip = (gid & VerticalFlipBit) != 0,
                 .DiagonalFlip = (gid & DiagonalFlipBit) != 0};
}

std::optional<TTarnTiledMapData::TCell> TTarnTiledMapData::TileRenderData(TVector2Integer tile,
                                                                          const TLayer& layer) const
{
    if (!TilePositionValid(tile))
        return std::nullopt;
    return CellAt((size_t{Height} - tile.Y - 1) * Width + tile.X, layer);
}

bool TTarnTiledMapData::TileNeighbor(TVector2Integer tile1, TVector2Integer tile2, bool cornersAreNeighbors) const
{
    if (!TilePositionValid(tile1) || !TilePositionValid(tile2) || tile1 == tile2)
        return false;
    const int32_t dx = tile1.X - tile2.X;
    const int32_t dy = tile1.Y - tile2.Y;
    // On a staggered row the two neighbours above and below lie to one side, which the row's shift decides.
    const bool staggeredSideOk = !((dx == -1 && RowShifted(tile2.Y)) || (dx == 1 && !RowShifted(tile2.Y)));

    switch (Orientation) {
    case TOrientation::Staggered:
        if (std::abs(dx) <= 1 && std::abs(dy) == 1 && staggeredSideOk)
            return true;
        return cornersAreNeighbors && ((dy == 0 && std::abs(dx) == 1) || (dx == 0 && std::abs(dy) == 2));
    case TOrientation::Hexagonal:
        if (std::abs(dx) > 1 || std::abs(dy) > 1)
            return false;
        return std::abs(dy) != 1 || staggeredSideOk;
    case TOrientation::Orthogonal:
    case TOrientation::Isometric:
        if (cornersAreNeighbors)
            return std::abs(dx) <= 1 && std::abs(dy) <= 1;
        return (dx == 0 && std::abs(dy) == 1) || (dy == 0 && std::abs(dx) == 1);
    }
    return false;
}

} // namespace tarn
