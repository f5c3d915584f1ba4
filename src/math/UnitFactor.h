#pragma once

#include "math/Vector.h"

#include <algorithm>
#include <cmath>

namespace tarn {

/// The factor that brings a direction near to unit length. Under a large scale the direction of a ray is so short that
/// it would count as parallel to every plane. The factor is a power of two, so using it rounds nothing.
inline float UnitFactor(const TVector3& direction)
{
    const float longest = std::max({std::abs(direction.X), std::abs(direction.Y), std::abs(direction.Z)});
    return std::isnormal(longest) ? std::ldexp(1.0f, -std::ilogb(longest)) : 1;
}

} // namespace tarn
