#pragma once

#include "math/Rectangle.h"

#include <array>

// Corner sizes are (top, right, bottom, left).

namespace tarn {

/// Opposite corners that do not fit in the rectangle shrink in proportion.
TVector4 FitCorners(const TVector4& corners, const TFloatRectangle& rect);

/// The four corners, the four sides, and last the middle. The corners must fit.
std::array<TFloatRectangle, 9> NineSlices(const TFloatRectangle& rect, const TVector4& corners);

} // namespace tarn
