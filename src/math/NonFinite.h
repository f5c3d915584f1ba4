#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <string_view>
#include <type_traits>

// The one rule for a number of a model that is infinite, not a number, or past the range of its type, which every
// reader follows: it is read as 0, which costs that number alone, and the reader says in one warning how many there
// were. An item, such as a point, keeps its other numbers.

namespace tarn {

/// Makes 0 each number of `value` (a number, a vector or a matrix) that is not finite; gives how many there were.
template <class T>
size_t ZeroNonFiniteNumbers(T& value)
{
    if constexpr (std::floating_point<T>) {
        if (std::isfinite(value))
            return 0;
        value = 0;
        return 1;
    } else if constexpr (requires { typename T::TColumn; }) {
        size_t count = 0;
        for (auto& column : value.Data)
            count += ZeroNonFiniteNumbers(column);
        return count;
    } else {
        size_t count = 0;
        for (int i = 0; i < T::Dimensions; ++i)
            count += ZeroNonFiniteNumbers(value[i]);
        return count;
    }
}

/// The same for each item of `items`.
template <class TItems>
size_t ZeroNonFinite(TItems&& items)
{
    size_t count = 0;
    for (auto& item : items)
        count += ZeroNonFiniteNumbers(item);
    return count;
}

/// Says, in one warning, that `count` numbers of `owner` ("the file", or a field that names itself) were infinite or
/// not a number, and are read as 0. Says nothing when there were none.
void WarnOfNonFinite(std::string_view category, size_t count, std::string_view owner = "the file");

} // namespace tarn
