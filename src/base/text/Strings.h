#pragma once

#include "base/text/CharSet.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Helpers for UTF-8 text. Positions count bytes from 0, "not found" is npos, and ignoring case folds only A to Z.
// A view that is returned points into the text that was given.

namespace tarn {

using TTarnStringList = std::vector<std::string>;

enum class TCase { Sensitive, Ignore };

std::string LowerCase(std::string_view text);
std::string UpperCase(std::string_view text);

/// Equality and order ignoring case.
bool SameText(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);

/// Index of the first of `names` that equals `text`.
std::optional<size_t> ArrayPosText(std::string_view text, std::span<const std::string_view> names, TCase letterCase);

bool IsPrefix(std::string_view prefix, std::string_view text, TCase letterCase = TCase::Sensitive);
bool IsSuffix(std::string_view suffix, std::string_view text, TCase letterCase = TCase::Sensitive);
/// Whether the text has both, without their overlapping.
bool IsPrefixSuffix(std::string_view prefix, std::string_view suffix, std::string_view text,
                    TCase letterCase = TCase::Sensitive);

/// These return the text unchanged when it lacks what is to be removed.
std::string_view PrefixRemove(std::string_view prefix, std::string_view text, TCase letterCase = TCase::Sensitive);
std::string_view SuffixRemove(std::string_view suffix, std::string_view text, TCase letterCase = TCase::Sensitive);
std::string_view PrefixSuffixRemove(std::string_view prefix, std::string_view suffix, std::string_view text,
                                    TCase letterCase = TCase::Sensitive);

constexpr size_t CharsPos(const TCharSet& chars, std::string_view text, size_t from = 0)
{
    for (size_t i = from; i < text.size(); ++i)
        if (chars.Contains(text[i]))
            return i;
    return std::string_view::npos;
}

size_t BackCharsPos(const TCharSet& chars, std::string_view text);
size_t SCharsCount(std::string_view text, const TCharSet& chars);

constexpr bool SCharIs(std::string_view text, size_t index, const TCharSet& chars)
{
    return index < text.size() && chars.Contains(text[index]);
}

/// Without the spaces and control characters at the ends.
std::string_view Trim(std::string_view text);
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);

/// Without one final CR LF or LF.
std::string_view TrimEndingNewline(std::string_view text);

/// The text before the first "#".
std::string_view STruncateHash(std::string_view text);

/// `part` appended to `text`, after the separator unless `text` is empty.
std::string SAppendPart(std::string text, std::string_view separator, std::string_view part);

/// Filled on the left up to `length` bytes.
std::string SPad(std::string_view text, size_t length, char fill = ' ');

std::string SDeleteChars(std::string_view text, const TCharSet& chars);
std::string SReplaceChars(std::string_view text, const TCharSet& chars, char replacement);

/// Every run of white space replaced by its first character.
std::string SCompressWhiteSpace(std::string_view text);

/// Control characters and those outside ASCII written as "#" and their decimal code.
std::string SReadableForm(std::string_view text);

struct TReplacement {
    std::string_view Pattern;
    std::string_view Value;
};

/// Replaces every occurrence of the patterns in one pass; inserted text is not looked at again.
std::string SReplacePatterns(std::string_view text, const std::vector<TReplacement>& replacements,
                             TCase letterCase = TCase::Sensitive);
std::string StringReplaceAll(std::string_view text, std::string_view pattern, std::string_view value,
                             TCase letterCase = TCase::Sensitive);

/// Removes the next token, and the delimiter that ended it, from the front of `text`. Empty when none is left.
constexpr std::string_view NextToken(std::string_view& text, const TCharSet& delimiters = WhiteSpaces)
{
    size_t start = 0;
    while (start < text.size() && delimiters.Contains(text[start]))
        ++start;
    size_t end = start;
    while (end < text.size() && !delimiters.Contains(text[end]))
        ++end;

    const std::string_view token = text.substr(start, end - start);
    text.remove_prefix(end < text.size() ? end + 1 : end);
    return token;
}

/// Removes the next line, and its CR LF, CR or LF, from the front of `text`.
std::string_view NextLine(std::string_view& text);

/// All tokens; none is empty.
std::vector<std::string_view> CreateTokens(std::string_view text, const TCharSet& delimiters = WhiteSpaces);

/// The parts between the delimiters, empty ones too: always one more than there are delimiters.
std::vector<std::string_view> SplitString(std::string_view text, char delimiter);

/// Appends the lines of `text`. A final line end adds no line; an empty text adds an empty one.
void AddMultiLine(TTarnStringList& lines, std::string_view text);

template <class TStrings>
std::string GlueStrings(const TStrings& strings, std::string_view delimiter)
{
    std::string text;
    std::string_view separator;
    for (const std::string_view part : strings) {
        text.append(separator).append(part);
        separator = delimiter;
    }
    return text;
}

/// Breaks lines longer than `maxColumns` characters, at one of `breakChars` (which is dropped) where there is one.
/// Every line after the first begins with `indent`.
std::string BreakLine(std::string_view text, size_t maxColumns, const TCharSet& breakChars, std::string_view newLine,
                      std::string_view indent);

/// Whether the whole text matches a pattern in which "*" is any text and "?" any one character.
bool IsWild(std::string_view text, std::string_view pattern, TCase letterCase);

} // namespace tarn
