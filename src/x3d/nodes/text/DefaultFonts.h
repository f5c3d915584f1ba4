#pragma once

#include "fonts/builtin/BuiltInFonts.h"
#include "x3d/nodes/text/X3DFontFamily.h"

#include <array>
#include <cstddef>

namespace tarn {

class TTarnFont;

/// Three families in four styles.
constexpr size_t DefaultFontCount = 12;

constexpr size_t DefaultFontIndex(TX3DFontFamily family, bool bold, bool italic)
{
    return static_cast<size_t>(family) * 4 + (bold ? 2 : 0) + (italic ? 1 : 0);
}

/// The fonts of text nodes, by `DefaultFontIndex`. All are the plain sans font, unless the program puts in others
/// before they are first used.
extern std::array<TFontDataAccessor, DefaultFontCount> DefaultFontData;

/// Puts the built-in serif, sans and monospace fonts in their places, for a program that wants every family and style.
void FontsInitialize();

/// Made on first use, and kept until the program ends.
TTarnFont& GetDefaultFont(TX3DFontFamily family, bool bold, bool italic);

} // namespace tarn
