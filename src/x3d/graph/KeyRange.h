#pragma once

#include <span>

namespace tarn {

struct TKeyRange {
    /// 0 at or below the first key, the number of keys at or above the last; else the first key above the fraction.
    size_t Index = 0;
    /// Between two keys: how far the fraction is from the one before `Index` towards the one at it, from 0 to 1.
    float T = 0;
};

/// Finds a fraction among keys that do not decrease. With no keys the index is 0.
TKeyRange KeyRange(std::span<const float> keys, float fraction);

} // namespace tarn
