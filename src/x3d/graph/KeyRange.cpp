#include "x3d/graph/KeyRange.h"

namespace tarn {

TKeyRange KeyRange(std::span<const float> keys, float fraction)
{
    if (keys.empty() || fraction <= keys.front())
        return {0, 0};
    // A fraction that is not a number ends here too.
    if (!(fraction < keys.back()))
        return {keys.size(), 0};
    if (keys.size() == 1)
        return {0, 0};

    // Not upper_bound: keys come from files, and need not be sorted as it requires.
    size_t low = 0;
    size_t high = keys.size() - 1;
    while (high - low > 1) {
        const size_t middle = (low + high) / 2;
        (fraction < keys[middle] ? high : low) = middle;
    }

    const double length = double{keys[high]} - keys[low];
    return {high, length > 0 ? static_cast<float>((double{fraction} - keys[low]) / length) : 0};
}

} // namespace tarn
