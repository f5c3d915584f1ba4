/*
 * Converts a list of signed numbers after checking it, and sorts a list of floats in place without
 * its duplicates.
 */
#include "base/Lists.h"

namespace tarn {

TUInt32List CheckedUnsigned(std::span<const int32_t> source)
{
    // Checked before copying, because the conversion would silently turn -1 into 4294967295.
    for (size_t i = 0; i < source.size(); ++i)
        if (source[i] < 0)
            throw EError("TUInt32List.AssignCheckUnsigned: Source[{}] = {} is negative", i, source[i]);
    return {source.begin(), source.end()};
}

void SortAndRemoveDuplicates(TSingleList& list)
{
    // Sorting needs a strict order, and NaN has none.
    const auto numbersEnd = std::partition(list.begin(), list.end(), [](float item) { return !std::isnan(item); });
    std::sort(list.begin(), numbersEnd);
    // NaN is unequal to itself, so {2, NaN, 1, 2} becomes {1, 2, NaN} and no NaN is dropped.
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

} // namespace tarn
