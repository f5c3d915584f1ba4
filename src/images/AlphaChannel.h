#pragma once

#include <cstdint>
#include <optional>

namespace tarn {

/// How alpha is to be treated when drawing, from the cheapest way to the dearest.
enum class TAlphaChannel { acNone, acTest, acBlending };
/// A choice of the same that may be left to what the image holds.
enum class TAutoAlphaChannel { acAuto, acNone, acTest, acBlending };

/// Nothing for `acAuto`.
constexpr std::optional<TAlphaChannel> ChosenAlphaChannel(TAutoAlphaChannel choice)
{
    if (choice == TAutoAlphaChannel::acAuto)
        return std::nullopt;
    return static_cast<TAlphaChannel>(static_cast<int>(choice) - 1);
}

/// An alpha byte this near to 0 or 255 needs no blending.
constexpr uint8_t DefaultAlphaTolerance = 5;

/// Raises `combined` so that it serves `added` too.
constexpr void AlphaMaxVar(TAlphaChannel& combined, TAlphaChannel added)
{
    if (added > combined)
        combined = added;
}

} // namespace tarn
