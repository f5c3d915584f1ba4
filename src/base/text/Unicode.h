#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8 text by characters, that is, by code points. Files hold anything, so nothing here fails on bad bytes: a byte
// that begins no valid sequence is one character, the Latin-1 one of that code.

namespace tarn {

constexpr char32_t ReplacementCharacter = 0xFFFD;
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

struct TUtf8Char {
    char32_t Code;
    /// In bytes.
    size_t Size;
};

/// The character at the start of `text`, if a valid sequence stands there.
std::optional<TUtf8Char> TryDecodeUtf8(std::string_view text);

bool IsValidUtf8(std::string_view text);

/// Removes the first character from `text`, which is not empty, and returns it.
char32_t UnicodeStringNextChar(std::string_view& text);

/// Surrogates and codes above U+10FFFF become the replacement character.
void AppendUtf8(std::string& text, char32_t c);
std::string UnicodeCharToString(char32_t c);

/// The character that two UTF-16 units stand for, if they are a surrogate pair.
constexpr std::optional<char32_t> JoinSurrogates(char16_t high, char16_t low)
{
    if (high / 0x400 != 0xD800 / 0x400 || low / 0x400 != 0xDC00 / 0x400)
        return std::nullopt;
    return 0x10000 + high % 0x400 * 0x400 + low % 0x400;
}

std::u32string Utf8ToCodePoints(std::string_view text);
std::string CodePointsToUtf8(std::u32string_view characters);

/// The number of characters.
size_t StringLength(std::string_view text);

/// Up to `count` characters, from the character numbered `start`.
std::string_view StringCopy(std::string_view text, size_t start, size_t count);
std::string_view StringEnding(std::string_view text, size_t start);

} // namespace tarn
