#pragma once

#include "math/Color.h"

#include <string>
#include <variant>
#include <vector>

namespace tarn {

enum class TTextCommand {
    tcBold,
    tcBoldEnd,
    tcItalic,
    tcItalicEnd,
    tcFontColor,
    tcFontSize,
    tcFontEnd,
    tcSmall,
    tcSmallEnd
};

/// A tag, which changes how the text after it is drawn, in later lines too.
struct TTextPropertyCommand {
    TTextCommand Command;
    /// For tcFontColor.
    TTarnColor Color{};
    /// For tcFontSize: against the size that the font has without tags.
    float RelativeSize = 1;
};

/// A piece of a line.
using TTextProperty = std::variant<std::string, TTextPropertyCommand>;

using TTextLine = std::vector<TTextProperty>;

} // namespace tarn
