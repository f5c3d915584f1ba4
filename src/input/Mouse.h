#pragma once

#include "base/EnumSet.h"

#include <string_view>

namespace tarn {

enum class TTarnMouseButton { buttonLeft, buttonMiddle, buttonRight, buttonExtra1, buttonExtra2 };
using TTarnMouseButtons = TEnumSet<TTarnMouseButton>;

enum class TMouseWheelDirection { mwNone, mwUp, mwDown, mwLeft, mwRight };

/// mcDefault is no wish at all; mcNone and mcForceNone hide the pointer.
enum class TMouseCursor {
    mcDefault,
    mcNone,
    mcForceNone,
    mcStandard,
    mcWait,
    mcText,
    mcHand,
    mcResizeVertical,
    mcResizeHorizontal,
    mcResizeTopLeft,
    mcResizeTop,
    mcResizeTopRight,
    mcResizeLeft,
    mcResizeRight,
    mcResizeBottomLeft,
    mcResizeBottom,
    mcResizeBottomRight,
};

/// Names one pointer: 0 is the mouse or the first touch.
using TFingerIndex = uint32_t;

constexpr std::string_view MouseButtonStr(TTarnMouseButton button)
{
    constexpr std::string_view Names[] = {"left", "middle", "right", "extra1", "extra2"};
    return Names[static_cast<size_t>(button)];
}

constexpr std::string_view MouseWheelDirectionStr(TMouseWheelDirection direction)
{
    constexpr std::string_view Names[] = {"none", "up", "down", "left", "right"};
    return Names[static_cast<size_t>(direction)];
}

/// A positive amount is up or left.
constexpr TMouseWheelDirection MouseWheelDirection(float scroll, bool vertical)
{
    using enum TMouseWheelDirection;
    if (scroll > 0)
        return vertical ? mwUp : mwLeft;
    return vertical ? mwDown : mwRight;
}

} // namespace tarn
