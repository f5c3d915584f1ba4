/*
 * Converts between UTF-8 bytes and code points. Reading rests on the strict TryDecodeUtf8, which
 * UnicodeStringNextChar relaxes by taking a byte that fails as a character. The functions that
 * count, cut or convert text go through that one step, so they agree on what a character is, and
 * end because it consumes at least one byte. Writing goes through AppendUtf8.
 */
#include "base/text/Unicode.h"

#include <bit>
#include <cstdint>

namespace tarn {
namespace {

constexpr bool IsCharacter(char32_t c)
{
    return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF);
}

constexpr size_t EncodedSize(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

} // namespace

std::optional<TUtf8Char> TryDecodeUtf8(std::string_view text)
{
    if (text.empty())
        return std::nullopt;

    const auto lead = static_cast<uint8_t>(text[0]);
    // The number of leading one bits is the length of the sequence: 0xE2 is 1110 0010, so 3 bytes.
    // ASCII has none.
    const size_t size = std::countl_one(lead);
    if (size == 0)
        return TUtf8Char{lead, 1};
    // A single leading one marks a continuation byte, which cannot begin a character.
    if (size == 1 || size > 4 || size > text.size())
        return std::nullopt;

    // For E2 82 AC the mask is 0x0F and leaves 2; the next bytes add six bits each, giving 0x82
    // and then 0x20AC.
    char32_t code = lead & (0x7F >> size);
    for (const char next : text.substr(1, size - 1)) {
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        code = code << 6 | (next & 0x3F);
    }
    // Comparing sizes rejects overlong forms: C0 80 gives code 0 from two bytes, where one is
    // enough.
    if (!IsCharacter(code) || EncodedSize(code) != size)
        return std::nullopt;
    return TUtf8Char{code, size};
}

bool IsValidUtf8(std::string_view text)
{
    while (const std::optional<TUtf8Char> c = TryDecodeUtf8(text))
        text.remove_prefix(c->Size);
    return text.empty();
}

char32_t UnicodeStringNextChar(std::string_view& text)
{
    // The fallback is evaluated even when decoding succeeds, so `text` must never be empty here.
    const TUtf8Char c = TryDecodeUtf8(text).value_or(TUtf8Char{static_cast<uint8_t>(text.front()), 1});
    text.remove_prefix(c.Size);
    return c.Code;
}

void AppendUtf8(std::string& text, char32_t c)
{
    if (!IsCharacter(c))
        c = ReplacementCharacter;

    constexpr uint8_t LeadMarks[] = {0x00, 0xC0, 0xE0, 0xF0};
    size_t following = EncodedSize(c) - 1;
    // U+20AC has two following bytes: 0xE0 | 2 gives E2, then the loop writes 82 and AC.
    text += static_cast<char>(LeadMarks[following] | c >> (6 * following));
    while (following-- > 0)
        text += static_cast<char>(0x80 | (c >> (6 * following) & 0x3F));
}

std::string UnicodeCharToString(char32_t c)
{
    std::string text;
    AppendUtf8(text, c);
    return text;
}

// Bad bytes do not survive a round trip: a lone FF becomes U+00FF, which CodePointsToUtf8 writes
// as C3 BF.
std::u32string Utf8ToCodePoints(std::string_view text)
{
    std::u32string characters;
    while (!text.empty())
        characters += UnicodeStringNextChar(text);
    return characters;
}

std::string CodePointsToUtf8(std::u32string_view characters)
{
    std::string text;
    for (const char32_t c : characters)
        AppendUtf8(text, c);
    return text;
}

size_t StringLength(std::string_view text)
{
    size_t length = 0;
    for (; !text.empty(); ++length)
        UnicodeStringNextChar(text);
    return length;
}

std::string_view StringCopy(std::string_view text, size_t start, size_t count)
{
    text = StringEnding(text, start);
    // What lies beyond `count` characters is measured in bytes and cut off; a count past the end
    // cuts nothing.
    text.remove_suffix(StringEnding(text, count).size());
    return text;
}

std::string_view StringEnding(std::string_view text, size_t start)
{
    for (; start > 0 && !text.empty(); --start)
        UnicodeStringNextChar(text);
    return text;
}

} // namespace tarn
