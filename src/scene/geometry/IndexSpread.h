#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tarn {

/// Whether an index reaches its points so far apart, as the faces of a polygon soup do, that the memory of the points
/// it reaches next is seldom at hand: of pairs of entries a little apart, from all over the index, more than half name
/// points far apart. Only every `stride`-th entry is looked at (the first corner of each triangle of a list of them);
/// negative entries, which end faces, are passed over.
template <std::integral T>
bool ReachesPointsAllOver(std::span<const T> index, size_t stride = 1)
{
    constexpr size_t Pairs = 4096, Distance = 32;
    constexpr int64_t Far = 4096;
    const size_t steps = index.size() / stride;
    if (steps <= Distance)
        return false;
    size_t apart = 0, pairs = 0;
    const size_t tried = std::min(Pairs, steps - Distance);
    for (size_t pair = 0; pair < tried; ++pair) {
        const size_t step = Distance + pair * (steps - Distance) / tried;
        const int64_t point = index[stride * step], before = index[stride * (step - Distance)];
        if (point >= 0 && before >= 0) {
            ++pairs;
            apart += (point > before ? point - before : before - point) >= Far;
        }
    }
    return apart * 2 > pairs;
}

} // namespace tarn
