#pragma once

#include "base/text/Strings.h"
#include "math/Rectangle.h"

namespace tarn {

/// An empty text has no lines, and a final line end adds none.
inline TTarnStringList TextLines(std::string_view text)
{
    TTarnStringList lines;
    if (!text.empty())
        AddMultiLine(lines, text);
    return lines;
}

/// How far that position is from the left end of something so wide.
constexpr float OffsetFromLeft(THorizontalPosition position, float width)
{
    if (position == THorizontalPosition::hpLeft)
        return 0;
    return position == THorizontalPosition::hpMiddle ? width / 2 : width;
}

} // namespace tarn
