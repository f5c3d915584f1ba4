#pragma once

#include "math/Vector.h"

#include <cmath>

namespace tarn {

/// A glTF file may hold no infinity and no NaN.
template <int N>
bool IsFinite(const TVector<float, N>& vector)
{
    return TVector<float, N>::All([&](int i) { return std::isfinite(vector[i]); });
}

} // namespace tarn
