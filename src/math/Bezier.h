#pragma once

#include "math/Vector.h"

#include <algorithm>
#include <array>

namespace tarn {

using TCubicBezier2DPoints = std::array<TVector2, 4>;

/// The point of the curve at t, which is clamped to 0..1.
constexpr TVector2 CubicBezier2D(float t, const TCubicBezier2DPoints& points)
{
    const double done = std::clamp(t, 0.0f, 1.0f);
    const double left = 1 - done;
    return points[0] * float(left * left * left) + points[1] * float(3 * left * left * done) +
           points[2] * float(3 * done * done * left) + points[3] * float(done * done * done);
}

} // namespace tarn
