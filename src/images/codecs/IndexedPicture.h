#pragma once

#include "images/codecs/Raster.h"

namespace tarn {

struct TIndexedPicture {
    TPalette Palette;
    /// Rows from the top down.
    std::vector<uint8_t> Indexes;
    /// The index of the pixels that are less than half opaque, if there are any.
    std::optional<uint8_t> TransparentIndex;
};

/// The first layer of an image with byte samples, in at most 256 colours. It is exact when those suffice.
TIndexedPicture ToIndexed(const TTarnImage& image);

} // namespace tarn
