#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <string_view>
#include <type_traits>

// The one rule for a number of a model that is infinite, not a number, or past the range of its type, which every
// reader follows: it is read as 0, which costs that number alone, and the reader says in one warning how many there
// were. An item, such as a point, keeps its other numbers. Where 0 would hide or break what the number sets, the
// reader keeps the default instead; where the item means nothing without it (a frame without its time), the item is
// left out. The one warning tells which of these happened to how many.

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

/// The numbers of a file that were not finite, by what became of them.
struct TNonFiniteCount {
    size_t ReadAsZero = 0;
    /// Those that kept a default other than 0.
    size_t KeptDefault = 0;
    /// Those whose item was left out.
    size_t LeftOut = 0;

    /// Counts one that keeps `byDefault`, the value of what it sets when the file does not give it: a default of 0 is
    /// the number read as 0.
    void KeepDefault(double byDefault) { ++(byDefault == 0 ? ReadAsZero : KeptDefault); }

    size_t Total() const { return ReadAsZero + KeptDefault + LeftOut; }

    TNonFiniteCount& operator+=(const TNonFiniteCount& other)
    {
        ReadAsZero += other.ReadAsZero;
        KeptDefault += other.KeptDefault;
        LeftOut += other.LeftOut;
        return *this;
    }
};

/// Says, in one warning, that numbers of `owner` ("the file", or a field that names itself) were infinite or not a
/// number, and what became of them. `leftOutItem` names, in the singular, what those of `count.LeftOut` belong to; its
/// plural adds an "s". Says nothing when there were none.
void WarnOfNonFinite(std::string_view category, const TNonFiniteCount& count, std::string_view owner = "the file",
                     std::string_view leftOutItem = "item");

/// The same, for `count` numbers that are all read as 0.
inline void WarnOfNonFinite(std::string_view category, size_t count, std::string_view owner = "the file")
{
    WarnOfNonFinite(category, TNonFiniteCount{.ReadAsZero = count}, owner);
}

} // namespace tarn
