/*
 * Converts text of other character sets to UTF-8 through iconv. Marked UTF-16 and UTF-32 are found
 * by a table of marks, while text of an unknown set is converted only if it is not valid UTF-8.
 * Both ways share one loop, which puts a replacement character where iconv cannot go on.
 */
#include "base/os/Charsets.h"

#include "base/Guards.h"
#include "base/text/Unicode.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace tarn {
namespace {

using namespace std::string_view_literals;

struct TMarkedCharset {
    const char* Name;
    std::string_view ByteOrderMark;
    size_t UnitSize;
};

/// UTF-32 comes first, because its little-endian mark begins like that of UTF-16.
constexpr TMarkedCharset MarkedCharsets[] = {
    {"UTF-32LE", "\xFF\xFE\0\0"sv, 4},
    {"UTF-32BE", "\0\0\xFE\xFF"sv, 4},
    {"UTF-16LE", "\xFF\xFE"sv, 2},
    {"UTF-16BE", "\xFE\xFF"sv, 2},
};

} // namespace

std::optional<std::string> TryConvertToUtf8(std::string_view bytes, const std::string& charset, size_t unitSize)
{
    const iconv_t converter = iconv_open("UTF-8", charset.c_str());
    if (reinterpret_cast<intptr_t>(converter) == -1)
        return std::nullopt;
    const TScopeExit close = [&] { iconv_close(converter); };

    std::string text;
    text.reserve(bytes.size() / unitSize);
    while (!bytes.empty()) {
        char chunk[64 * 1024];
        char* out = chunk;
        size_t room = sizeof(chunk);
        char* in = const_cast<char*>(bytes.data());
        size_t left = bytes.size();
        // E2BIG only means that the chunk is full: the next round continues from where iconv
        // stopped, with an empty chunk.
        const bool badCode = iconv(converter, &in, &left, &out, &room) == static_cast<size_t>(-1) && errno != E2BIG;

        text.append(chunk, out);
        bytes = {in, left};
        if (badCode) {
            AppendUtf8(text, ReplacementCharacter);
            // Without this skip the loop would meet the same code forever. The input may also end
            // within a code: as UTF-16LE, the bytes 61 00 62 give "a", then one replacement for
            // the single byte left.
            bytes.remove_prefix(std::min(unitSize, bytes.size()));
        }
    }
    return text;
}

std::optional<std::string> TryMarkedUnicodeToUtf8(std::string_view bytes)
{
    for (const TMarkedCharset& charset : MarkedCharsets)
        if (bytes.starts_with(charset.ByteOrderMark))
            return TryConvertToUtf8(bytes, charset.Name, charset.UnitSize);
    return std::nullopt;
}

// Plain ASCII is valid UTF-8 and comes back unchanged. The value after value_or serves a system
// whose iconv does not know the code page.
std::string EightBitToUtf8(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    return TryConvertToUtf8(bytes, "WINDOWS-1254", 1).value_or(CodePointsToUtf8(Utf8ToCodePoints(bytes)));
}

} // namespace tarn
