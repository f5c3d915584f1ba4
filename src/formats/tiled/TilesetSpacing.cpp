/*
 * Rebuilds a tileset image with a border of one pixel around each tile, copied from the tile's own
 * edge, so that smooth filtering at a tile's rim blends with its own colours and not with a
 * neighbour's. The grid of whole tiles is measured first, then each tile is copied with its four
 * edges and four corners. The result's margin and spacing are not set here, so the layout has to
 * match their initial values.
 */
#include "formats/tiled/TilesetSpacing.h"

#include "base/Errors.h"
#include "base/Log.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"
#include "images/ImageFiles.h"

namespace tarn {
namespace {

/// How many tiles of `tileSize` fit along `imageSize` between the margins, `spacing` apart.
int32_t TilesAlong(uint32_t imageSize, uint32_t tileSize, uint32_t spacing, uint32_t margin)
{
    // One spacing is added because the last tile has none after it. For an image of 100 with tiles
    // of 16, spacing 2 and margin 1, the room is 100 and 100 / 18 gives 5 tiles. Signed 64-bit
    // numbers let margins larger than the image come out negative instead of wrapping around.
    const int64_t room = int64_t{imageSize} + spacing - 2 * int64_t{margin};
    return room <= 0 ? 0 : static_cast<int32_t>(room / (int64_t{tileSize} + spacing));
}

} // namespace

TSpacedTilesetImage AddTilesetSpacing(const TTarnTiledMapData::TTileset& tileset)
{
    const std::unique_ptr<TTarnImage> source = LoadImage(tileset.Image.Url);
    const auto tileWidth = static_cast<int32_t>(tileset.TileWidth);
    const auto tileHeight = static_cast<int32_t>(tileset.TileHeight);
    const auto spacing = static_cast<int32_t>(tileset.Spacing);
    const auto margin = static_cast<int32_t>(tileset.Margin);
    // Counted from the image as loaded; the size that the tileset states goes only into the log.
    const int32_t columns = TilesAlong(source->Width(), tileset.TileWidth, tileset.Spacing, tileset.Margin);
    const int32_t rows = TilesAlong(source->Height(), tileset.TileHeight, tileset.Spacing, tileset.Margin);
    if (tileWidth <= 0 || tileHeight <= 0 || columns == 0 || rows == 0)
        throw EError("The tileset image \"{}\" ({} x {}) holds no whole tile of {} x {}",
                     UrlInMessage(tileset.Image.Url), source->Width(), source->Height(), tileWidth, tileHeight);

    TSpacedTilesetImage result;
    // Two more pixels per tile, one border on each side: 5 columns of 16 make 90.
    const int32_t width = (tileWidth + 2) * columns;
    const int32_t height = (tileHeight + 2) * rows;
    result.Image = CreateImage(source->Class(), static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    TTarnImage& target = *result.Image;
    const auto sourceHeight = static_cast<int32_t>(source->Height());

    // Rows count from the top of the images, pixel positions from their bottom.
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            const int32_t x = 1 + (tileWidth + 2) * column;
            // The lowest pixel row of the tile itself, above its border. With 3 rows of height 16
            // the image is 54 high, and the tiles start at 37, 19 and 1.
            const int32_t y = height - 1 - (tileHeight + 2) * row - tileHeight;
            const int32_t sourceX = margin + (tileWidth + spacing) * column;
            const int32_t sourceY = sourceHeight - margin - (tileHeight + spacing) * row - tileHeight;
            // Offsets count from the tile's lower-left pixel in both images, so -1 and the tile's
            // full width or height reach into the border of the target.
            const auto copy = [&](int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w, int32_t h) {
                target.DrawFrom(*source, x + dx, y + dy, sourceX + sx, sourceY + sy, w, h, TDrawMode::dmOverwrite);
            };
            const int32_t right = tileWidth - 1;
            const int32_t top = tileHeight - 1;
            copy(0, 0, 0, 0, tileWidth, tileHeight);
            copy(-1, 0, 0, 0, 1, tileHeight);
            copy(tileWidth, 0, right, 0, 1, tileHeight);
            copy(0, -1, 0, 0, tileWidth, 1);
            copy(0, tileHeight, 0, top, tileWidth, 1);
            // The corners of the border, which the edge strips do not cover, repeat the tile's
            // corner pixels.
            copy(-1, -1, 0, 0, 1, 1);
            copy(tileWidth, -1, right, 0, 1, 1);
            copy(-1, tileHeight, 0, top, 1, 1);
            copy(tileWidth, tileHeight, right, top, 1, 1);
        }
    }

    WritelnLog(
        "Tiled",
        "Added spacing to tileset image \"{}\", new margin {}, new spacing {}, old size {} x {} -> new size {} x "
        "{}",
        UrlInMessage(tileset.Image.Url), result.Margin, result.Spacing, tileset.Image.Width, tileset.Image.Height,
        width, height);
    return result;
}

} // namespace tarn
