#pragma once

#include "base/text/Unicode.h"

#include <bit>
#include <initializer_list>
#include <string>

namespace tarn {

/// The values as a little-endian file stores them.
template <class T>
std::string Packed(std::initializer_list<T> values)
{
    return {reinterpret_cast<const char*>(values.begin()), values.size() * sizeof(T)};
}

/// UTF-8 text as a file in UTF-16 stores it, beginning with the byte-order mark. Only for characters of the first
/// plane.
inline std::string Utf16(std::string_view text, std::endian order)
{
    std::string bytes;
    for (const char32_t c : U'\uFEFF' + Utf8ToCodePoints(text)) {
        const char high = static_cast<char>(c >> 8);
        const char low = static_cast<char>(c & 0xFF);
        bytes += order == std::endian::big ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

} // namespace tarn
