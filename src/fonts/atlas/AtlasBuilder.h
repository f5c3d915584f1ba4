#pragma once

#include "fonts/atlas/TextureFontData.h"
#include "images/Image.h"

namespace tarn {

struct TAtlas {
    std::vector<TTextureFontData::TCharacterGlyph> Glyphs;
    std::unique_ptr<TGrayscaleImage> Image;
    int Padding = 0;
};

/// Renders the characters into a grid of equal cells, in their order, row after row from the bottom.
TAtlas BuildAtlas(std::string_view url, uint32_t size, bool antiAliased, std::u32string_view characters,
                  bool distanceField);

} // namespace tarn
