#pragma once

#include "fonts/atlas/TextureFontData.h"

// The form in which the build puts a font into the program: the size of the font and the side of its image, the
// glyph records, and then the pixels of each glyph without the space around them. It is read only by the build that
// wrote it, so the records are stored as they lie in memory.

namespace tarn {

/// For anti-aliased coverage. Names are not stored.
std::string PackFont(const TTextureFontData& font);

TTextureFontData UnpackFont(std::string_view packed, std::string url, std::string familyName, std::string styleName);

} // namespace tarn
