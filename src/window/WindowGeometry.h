#pragma once

#include "window/backend/WindowEvents.h"

#include <optional>

namespace tarn {

/// A distance from an edge of the screen.
struct TScreenOffset {
    int Pixels = 0;
    /// From the right or the bottom edge, to the same edge of the window.
    bool FromFarEdge = false;
};

struct TWindowGeometry {
    std::optional<TPixelSize> Size;
    /// Both or neither.
    std::optional<TScreenOffset> X;
    std::optional<TScreenOffset> Y;
};

/// Reads "640x480", "640x480+10-20" or "-0+0". Raises EInvalidParams.
TWindowGeometry ParseWindowGeometry(std::string_view text);

} // namespace tarn
