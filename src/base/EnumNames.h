#pragma once

#include <array>
#include <string_view>
#include <utility>

// The identifiers of an `enum class` whose values count up from 0, found at compile time so that no second list of
// them can fall out of step.

namespace tarn {
namespace detail {

/// Empty when no enumerator has the value.
template <auto Value>
constexpr std::string_view EnumeratorName()
{
    // The compiler spells the argument "tarn::TFoo::name", or "(tarn::TFoo)7" when it has no name.
    std::string_view text = __PRETTY_FUNCTION__;
    text = text.substr(0, text.find_first_of(";]"));
    const size_t start = text.find_last_of(":)") + 1;
    return text[start - 1] == ':' ? text.substr(start) : std::string_view();
}

template <class TEnum, size_t Count = 0>
constexpr size_t CountEnumerators()
{
    if constexpr (EnumeratorName<static_cast<TEnum>(Count)>().empty())
        return Count;
    else
        return CountEnumerators<TEnum, Count + 1>();
}

template <class TEnum, size_t... Ordinals>
constexpr std::array<std::string_view, sizeof...(Ordinals)> EnumeratorNames(std::index_sequence<Ordinals...>)
{
    return {EnumeratorName<static_cast<TEnum>(Ordinals)>()...};
}

} // namespace detail

template <class TEnum>
inline constexpr size_t EnumCount = detail::CountEnumerators<TEnum>();

template <class TEnum>
inline constexpr auto EnumNames = detail::EnumeratorNames<TEnum>(std::make_index_sequence<EnumCount<TEnum>>());

template <class TEnum>
constexpr std::string_view EnumName(TEnum value)
{
    return EnumNames<TEnum>[static_cast<size_t>(value)];
}

} // namespace tarn
