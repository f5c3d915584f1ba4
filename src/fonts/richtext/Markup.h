#pragma once

#include "fonts/richtext/TextLine.h"

#include <string_view>

namespace tarn {

/// Appends the lines, at least one, of a text with markup. Whatever is no valid tag or entity stays as text.
void AddTextWithHtml(std::vector<TTextLine>& lines, std::string_view text);

/// One step down the scale of font sizes.
constexpr float SmallerFontScale = 0.825f;

} // namespace tarn
