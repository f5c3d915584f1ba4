#pragma once

#include <fmt/core.h>

#include <string>
#include <type_traits>

namespace tarn {
namespace detail {

struct TDotFloat {
    double Value;
};

/// `decimals` below 0 asks for the general form.
fmt::appender FormatFloat(fmt::appender out, double value, int decimals);

template <class T>
using TFormatArgument = std::conditional_t<std::is_floating_point_v<T>, TDotFloat,
                                           std::conditional_t<std::is_array_v<T>, const char*, const T&>>;

} // namespace detail

/// A format text, checked against its arguments at compile time.
template <class... TArgs>
using TFormat = fmt::format_string<detail::TFormatArgument<TArgs>...>;

/// fmt's formatting, but a float is written as in our files: "{}" is FloatToStrDot, "{:.3f}" has fixed decimals.
template <class... TArgs>
std::string FormatDot(TFormat<TArgs...> format, const TArgs&... args)
{
    return fmt::vformat(format, fmt::make_format_args(detail::TFormatArgument<TArgs>{args}...));
}

} // namespace tarn

template <>
struct fmt::formatter<tarn::detail::TDotFloat> {
    int Decimals = -1;

    constexpr auto parse(format_parse_context& context)
    {
        auto at = context.begin();
        if (at == context.end() || *at != '.')
            return at;

        Decimals = 0;
        for (++at; at != context.end() && *at >= '0' && *at <= '9'; ++at)
            Decimals = Decimals * 10 + (*at - '0');
        return at != context.end() && *at == 'f' ? at + 1 : at;
    }

    auto format(tarn::detail::TDotFloat number, format_context& context) const
    {
        return tarn::detail::FormatFloat(context.out(), number.Value, Decimals);
    }
};
