/*
 * Compares, trims, replaces, splits, wraps and wildcard-matches text. The prefix and suffix tests
 * go through Equals, which applies the choice of letter case, and the removing functions build on
 * those tests. Results that are views point into the caller's text and must not outlive it;
 * functions that change characters build a new string. The scanning loops shorten a view from its
 * front until nothing is left.
 */
#include "base/text/Strings.h"

#include "base/text/Unicode.h"

#include <algorithm>

namespace tarn {
namespace {

constexpr size_t NotFound = std::string_view::npos;
// Starts just above the space, so trimming takes spaces and control characters but keeps the bytes
// of multi-byte UTF-8 characters.
constexpr TCharSet Printable = TCharSet::Range('!', 255);

bool Equals(std::string_view a, std::string_view b, TCase letterCase)
{
    return letterCase == TCase::Ignore ? SameText(a, b) : a == b;
}

template <class TMap>
std::string MapChars(std::string_view text, TMap map)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), map);
    return result;
}

/// Appends one line, broken as BreakLine does it; `lineBreak` is the line end with the indent.
void AppendBroken(std::string& result, std::string_view line, size_t maxColumns, const TCharSet& breakChars,
                  std::string_view lineBreak)
{
    for (;;) {
        const size_t fitting = StringCopy(line, 0, maxColumns).size();
        if (fitting == line.size())
            break;

        // One byte more than fits is searched, so a break character right after the limit still
        // counts: "abc def" at 3 columns is cut at index 3 into "abc" and "def".
        const size_t breakAt = BackCharsPos(breakChars, line.substr(0, fitting + 1));
        result.append(line.substr(0, std::min(breakAt, fitting))).append(lineBreak);
        // The break character is dropped; without one the line is cut at the limit. With a limit
        // of zero nothing would be removed here and the loop would not end, so BreakLine passes at
        // least 1.
        line.remove_prefix(breakAt == NotFound ? fitting : breakAt + 1);
    }
    result.append(line);
}

} // namespace

std::string LowerCase(std::string_view text)
{
    return MapChars(text, LoCase);
}

std::string UpperCase(std::string_view text)
{
    return MapChars(text, UpCase);
}

bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareText(a, b) == 0;
}

int CompareText(std::string_view a, std::string_view b)
{
    // Bytes are compared unsigned, so those above 127 sort after ASCII. If one text is the start
    // of the other, the shorter comes first.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (const int difference = static_cast<uint8_t>(UpCase(a[i])) - static_cast<uint8_t>(UpCase(b[i])))
            return difference;
    return (a.size() > b.size()) - (a.size() < b.size());
}

std::optional<size_t> ArrayPosText(std::string_view text, std::span<const std::string_view> names, TCase letterCase)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (Equals(text, names[i], letterCase))
            return i;
    return std::nullopt;
}

bool IsPrefix(std::string_view prefix, std::string_view text, TCase letterCase)
{
    // For a text shorter than the prefix, substr yields the whole text, and the unequal sizes make
    // Equals fail.
    return Equals(prefix, text.substr(0, prefix.size()), letterCase);
}

bool IsSuffix(std::string_view suffix, std::string_view text, TCase letterCase)
{
    // The size test has to come first, or the subtraction would wrap around.
    return text.size() >= suffix.size() && Equals(suffix, text.substr(text.size() - suffix.size()), letterCase);
}

bool IsPrefixSuffix(std::string_view prefix, std::string_view suffix, std::string_view text, TCase letterCase)
{
    // The suffix is sought in what the prefix leaves, so the two can't overlap: "aba" does not
    // match prefix "ab" with suffix "ba". PrefixSuffixRemove needs this for its subtraction.
    return IsPrefix(prefix, text, letterCase) && IsSuffix(suffix, text.substr(prefix.size()), letterCase);
}

std::string_view PrefixRemove(std::string_view prefix, std::string_view text, TCase letterCase)
{
    return PrefixSuffixRemove(prefix, {}, text, letterCase);
}

std::string_view SuffixRemove(std::string_view suffix, std::string_view text, TCase letterCase)
{
    return PrefixSuffixRemove({}, suffix, text, letterCase);
}

std::string_view PrefixSuffixRemove(std::string_view prefix, std::string_view suffix, std::string_view text,
                                    TCase letterCase)
{
    // Both ends must match, or neither is removed.
    if (!IsPrefixSuffix(prefix, suffix, text, letterCase))
        return text;
    return text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
}

size_t BackCharsPos(const TCharSet& chars, std::string_view text)
{
    for (size_t i = text.size(); i-- > 0;)
        if (chars.Contains(text[i]))
            return i;
    return NotFound;
}

size_t SCharsCount(std::string_view text, const TCharSet& chars)
{
    return std::count_if(text.begin(), text.end(), [&](char c) { return chars.Contains(c); });
}

std::string_view Trim(std::string_view text)
{
    return TrimLeft(TrimRight(text));
}

std::string_view TrimLeft(std::string_view text)
{
    // Without a printable character the position lies beyond the text, where substr would throw;
    // the minimum makes the result empty.
    return text.substr(std::min(CharsPos(Printable, text), text.size()));
}

std::string_view TrimRight(std::string_view text)
{
    const size_t last = BackCharsPos(Printable, text);
    return text.substr(0, last == NotFound ? 0 : last + 1);
}

std::string_view TrimEndingNewline(std::string_view text)
{
    // Removes one line end at most: "a\n\n" becomes "a\n", and a lone "\r" stays.
    return SuffixRemove(text.ends_with("\r\n") ? "\r\n" : "\n", text);
}

std::string_view STruncateHash(std::string_view text)
{
    return text.substr(0, text.find('#'));
}

std::string SAppendPart(std::string text, std::string_view separator, std::string_view part)
{
    // An empty part still gets its separator: "a" with "," and "" gives "a,".
    if (!text.empty())
        text += separator;
    text += part;
    return text;
}

std::string SPad(std::string_view text, size_t length, char fill)
{
    // The minimum keeps the unsigned subtraction from wrapping, so a text longer than `length`
    // comes back whole.
    return std::string(length - std::min(length, text.size()), fill).append(text);
}

std::string SDeleteChars(std::string_view text, const TCharSet& chars)
{
    std::string result(text);
    std::erase_if(result, [&](char c) { return chars.Contains(c); });
    return result;
}

std::string SReplaceChars(std::string_view text, const TCharSet& chars, char replacement)
{
    return MapChars(text, [&](char c) { return chars.Contains(c) ? replacement : c; });
}

std::string SCompressWhiteSpace(std::string_view text)
{
    const auto bothWhite = [](char a, char b) { return WhiteSpaces.Contains(a) && WhiteSpaces.Contains(b); };
    std::string result(text);
    // The first character of a run survives, whichever it is: a tab and a space become the tab.
    // Runs at the ends shrink to one character too.
    result.erase(std::unique(result.begin(), result.end(), bothWhite), result.end());
    return result;
}

std::string SReadableForm(std::string_view text)
{
    std::string result;
    while (!text.empty()) {
        const char32_t c = UnicodeStringNextChar(text);
        // A line feed becomes "#10" and U+00E9 becomes "#233".
        if (c < ' ' || c >= 128)
            result += '#' + std::to_string(c);
        else
            result += static_cast<char>(c);
    }
    return result;
}

std::string SReplacePatterns(std::string_view text, const std::vector<TReplacement>& replacements, TCase letterCase)
{
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        const size_t sizeBefore = text.size();
        for (const auto& [pattern, value] : replacements) {
            // An empty pattern would match everywhere without consuming text. Values go straight
            // to the result and are not searched again, so "a" to "b" together with "b" to "a"
            // turns "ab" into "ba".
            if (!pattern.empty() && IsPrefix(pattern, text, letterCase)) {
                result += value;
                text.remove_prefix(pattern.size());
            }
        }
        // An unchanged size means that no pattern matched here.
        if (text.size() == sizeBefore) {
            result += text.front();
            text.remove_prefix(1);
        }
    }
    return result;
}

std::string StringReplaceAll(std::string_view text, std::string_view pattern, std::string_view value, TCase letterCase)
{
    return SReplacePatterns(text, {TReplacement{pattern, value}}, letterCase);
}

std::string_view NextLine(std::string_view& text)
{
    constexpr TCharSet LineEnds = "\r\n";
    const std::string_view line = text.substr(0, CharsPos(LineEnds, text));
    text.remove_prefix(line.size());
    // "\r\n" counts as one line end, a lone "\r" or "\n" as another. At the end of the text
    // nothing is removed, so "a" and "a\n" give the same line.
    text.remove_prefix(text.starts_with("\r\n") ? 2 : !text.empty());
    return line;
}

std::vector<std::string_view> CreateTokens(std::string_view text, const TCharSet& delimiters)
{
    std::vector<std::string_view> tokens;
    for (auto token = NextToken(text, delimiters); !token.empty(); token = NextToken(text, delimiters))
        tokens.push_back(token);
    return tokens;
}

std::vector<std::string_view> SplitString(std::string_view text, char delimiter)
{
    std::vector<std::string_view> parts;
    // Empty parts are kept: "a,,b" gives three parts, and an empty text gives one empty part.
    for (size_t end = text.find(delimiter); end != NotFound; end = text.find(delimiter)) {
        parts.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    parts.push_back(text);
    return parts;
}

void AddMultiLine(TTarnStringList& lines, std::string_view text)
{
    // The body runs before the test, so an empty text still adds one empty line.
    do
        lines.emplace_back(NextLine(text));
    while (!text.empty());
}

std::string BreakLine(std::string_view text, size_t maxColumns, const TCharSet& breakChars, std::string_view newLine,
                      std::string_view indent)
{
    const std::string lineBreak = std::string(newLine).append(indent);
    std::string result;
    while (!text.empty()) {
        const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
        AppendBroken(result, line, std::max<size_t>(maxColumns, 1), breakChars, lineBreak);
        text.remove_prefix(line.size());

        // Existing line ends are copied as they are, and here, unlike in NextLine, "\n\r" is one
        // line end too. The indent follows each of them but is not put before the first line.
        const std::string_view lineEnd = text.substr(0, text.starts_with("\r\n") || text.starts_with("\n\r") ? 2 : 1);
        if (!lineEnd.empty())
            result.append(lineEnd).append(indent);
        text.remove_prefix(lineEnd.size());
    }
    return result;
}

bool IsWild(std::string_view text, std::string_view pattern, TCase letterCase)
{
    // On a mismatch only the latest "*" needs to take more text, so the time is at worst quadratic.
    std::optional<std::string_view> patternAfterStar;
    std::string_view textAfterStar;

    while (!text.empty()) {
        if (pattern.starts_with('*')) {
            pattern.remove_prefix(1);
            // The star takes nothing at first; this position is kept so that a later mismatch can
            // return to it.
            patternAfterStar = pattern;
            textAfterStar = text;
        } else if (pattern.starts_with('?')) {
            pattern.remove_prefix(1);
            // A "?" takes a whole character, not just one byte of it.
            UnicodeStringNextChar(text);
        } else if (IsPrefix(text.substr(0, 1), pattern, letterCase)) {
            pattern.remove_prefix(1);
            text.remove_prefix(1);
        } else if (patternAfterStar) {
            // Lets the star take one more character and tries the rest of the pattern again. For
            // "aab" and "*ab", "b" fails on the second "a", so the star takes the first "a" and
            // "ab" then matches.
            UnicodeStringNextChar(textAfterStar);
            text = textAfterStar;
            pattern = *patternAfterStar;
        } else {
            return false;
        }
    }
    // With the text used up, only stars may remain, since they can stand for nothing.
    return pattern.find_first_not_of('*') == NotFound;
}

} // namespace tarn
