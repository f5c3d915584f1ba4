/*
 * Has the functions of Numbers write a float, then copies their text to fmt's output.
 */
#include "base/text/Format.h"

#include "base/text/Numbers.h"

#include <algorithm>

namespace tarn {

fmt::appender detail::FormatFloat(fmt::appender out, double value, int decimals)
{
    const std::string text = decimals < 0 ? FloatToStrDot(value) : FloatToStrFixed(value, decimals);
    return std::copy(text.begin(), text.end(), out);
}

} // namespace tarn
