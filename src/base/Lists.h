#pragma once

#include "base/Errors.h"
#include "base/Scalar.h"

#include <cstring>
#include <span>
#include <vector>

// Lists of plain values are vectors. Here are their names, and the few operations that <algorithm> lacks.

namespace tarn {

using TWordList = std::vector<uint16_t>;
using TUInt32List = std::vector<uint32_t>;
using TCardinalList = std::vector<uint32_t>;
using TInt32List = std::vector<int32_t>;
using TIntegerList = std::vector<int32_t>;
using TSingleList = std::vector<float>;
using TDoubleList = std::vector<double>;
/// One byte an item, so that the items can be viewed by a span like those of the other lists.
using TBooleanList = std::vector<uint8_t>;

template <class TList, class T>
bool Contains(const TList& list, const T& item)
{
    return std::find(std::begin(list), std::end(list), item) != std::end(list);
}

template <class TList, class T>
std::optional<size_t> IndexOf(const TList& list, const T& item)
{
    const auto found = std::find(std::begin(list), std::end(list), item);
    return found == std::end(list) ? std::nullopt : std::optional<size_t>(found - std::begin(list));
}

/// `items` must not be a part of `list`.
template <class T, class TItems>
void AddRange(std::vector<T>& list, const TItems& items)
{
    list.insert(list.end(), std::begin(items), std::end(items));
}

/// Equality byte for byte: 0 differs from -0, and NaN equals itself.
template <class TList>
bool PerfectlyEquals(const TList& a, const TList& b) requires std::is_trivially_copyable_v<typename TList::value_type>
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
}

/// Whether the lists are equally long and SameValue holds for each pair of items.
template <class TList>
bool SameValues(const TList& a, const TList& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](auto x, auto y) { return SameValue(x, y); });
}

/// Makes `result` the item-by-item `lerp` of two lists or spans. Raises EListsDifferentCount.
template <class T, class TList, class TLerp>
void AssignLerp(std::vector<T>& result, double fraction, const TList& from, const TList& to, TLerp lerp)
{
    if (from.size() != to.size())
        throw EListsDifferentCount("Different lists length: {} and {}, cannot do AssignLerp on the lists", from.size(),
                                   to.size());
    result.resize(from.size());
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = lerp(fraction, from[i], to[i]);
}

/// The same with the items' own Lerp.
template <class T, class TList>
void AssignLerp(std::vector<T>& result, double fraction, const TList& from, const TList& to)
{
    AssignLerp(result, fraction, from, to, [](float f, const T& a, const T& b) { return Lerp(f, a, b); });
}

/// The items as unsigned ones; raises at the first that is negative.
TUInt32List CheckedUnsigned(std::span<const int32_t> source);

/// NaNs go to the end, and all of them stay.
void SortAndRemoveDuplicates(TSingleList& list);

} // namespace tarn
