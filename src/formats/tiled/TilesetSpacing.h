#pragma once

#include "formats/tiled/TiledMapData.h"
#include "images/Image.h"

#include <memory>

namespace tarn {

/// A tileset image rebuilt so that every tile has a 1-pixel border repeating its own edge pixels, so that smooth
/// scaling never samples a neighbouring tile.
struct TSpacedTilesetImage {
    std::unique_ptr<TTarnImage> Image;
    /// Of the rebuilt image, in pixels: each tile is `Margin` + its column times (tile width + `Spacing`) from the
    /// left.
    uint32_t Margin = 1;
    uint32_t Spacing = 2;
};

/// Loads the tileset's image and rebuilds it. Raises when the image cannot be read or holds no whole tile.
TSpacedTilesetImage AddTilesetSpacing(const TTarnTiledMapData::TTileset& tileset);

} // namespace tarn
