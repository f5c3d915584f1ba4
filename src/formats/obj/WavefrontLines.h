#pragma once

#include "base/Errors.h"
#include "base/Log.h"
#include "base/os/PassedPages.h"
#include "base/stream/TextReader.h"
#include "base/text/Format.h"
#include "base/text/Numbers.h"
#include "base/text/StringMap.h"
#include "base/text/Strings.h"
#include "base/text/TextPosition.h"
#include "base/text/Unicode.h"

#include <algorithm>
#include <forward_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tarn {

struct EInvalidOBJFile : EError {
    using EError::EError;
};

/// A line of an OBJ or MTL text that holds more than a comment: its first token, and the rest trimmed.
struct TWavefrontLine {
    std::string_view Keyword;
    std::string_view Arguments;
    /// Where it begins in the text.
    const char* Start = nullptr;
};

/// The lines that go on past a line end, each joined into one. The list moves none of them, so the views of a line
/// stay valid as long as the list lives.
using TJoinedLines = std::forward_list<std::string>;

/// Old Windows programs write a number that is infinite or not a number as "1.#INF", "-1.#IND", "1.#QNAN" or
/// "1.#SNAN", with trailing zeros or not. Such a number is not a comment.
inline bool StartsWindowsNonFinite(std::string_view text)
{
    const std::string_view word = text.substr(0, CharsPos(~(AsciiLetters + DecimalDigits), text));
    for (const std::string_view name : {"INF", "IND", "QNAN", "SNAN"})
        if (word.size() >= name.size() && SameText(word.substr(0, name.size()), name) &&
            CharsPos(~DecimalDigits, word.substr(name.size())) == std::string_view::npos)
            return true;
    return false;
}

/// Where the comment of a line begins, at its first "#" that is not within such a number; npos for none.
inline size_t CommentStart(std::string_view line)
{
    for (size_t hash = line.find('#'); hash != std::string_view::npos; hash = line.find('#', hash + 1))
        if (hash < 2 || line.substr(hash - 2, 2) != "1." || !StartsWindowsNonFinite(line.substr(hash + 1)))
            return hash;
    return std::string_view::npos;
}

/// A number as OBJ and MTL files have it: as StrToFloatDotOrNonFinite, and the words of old Windows programs too.
inline std::optional<double> TryStrToWavefrontFloat(std::string_view text)
{
    if (const std::optional<double> number = TryStrToFloatDotOrNonFinite(text))
        return number;
    text = Trim(text);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    if (!text.starts_with("1.#") || !StartsWindowsNonFinite(text.substr(3)) ||
        CharsPos(~(AsciiLetters + DecimalDigits), text.substr(3)) != std::string_view::npos)
        return std::nullopt;
    const double value = SameText(text.substr(3, 3), "INF") ? std::numeric_limits<double>::infinity()
                                                            : std::numeric_limits<double>::quiet_NaN();
    return negative ? -value : value;
}

/// As TryStrToWavefrontFloat; raises EConvertError for any other text.
inline double StrToWavefrontFloat(std::string_view text)
{
    if (const std::optional<double> number = TryStrToWavefrontFloat(text))
        return *number;
    throw EConvertError("\"{}\" is an invalid float", text);
}

/// Clamps each component of a colour to 0..1, the range of colours of OBJ and MTL, which some files pass by writing
/// them 0 to 255. Whether any was outside it.
template <class TColor>
bool ClampToColorRange(TColor& color)
{
    bool outside = false;
    for (int i = 0; i < 3; ++i)
        if (color[i] < 0 || color[i] > 1) {
            color[i] = std::clamp(color[i], 0.0f, 1.0f);
            outside = true;
        }
    return outside;
}

/// Whether a line, without its line end, goes on in the next one, as it ends in a backslash that is not in a comment.
/// White space after the backslash, which no one sees, does not matter.
inline bool GoesOnInNextLine(std::string_view line)
{
    line = TrimRight(line);
    return line.ends_with('\\') && CommentStart(line) == std::string_view::npos;
}

/// Removes the lines up to and including the next one that holds more than a comment from the front of `text`, and
/// gives that one; nothing when the text ends first. A line that goes on in the next one is joined to it in `joined`.
/// Every OBJ and MTL line is read by this.
inline std::optional<TWavefrontLine> TakeWavefrontLine(std::string_view& text, TJoinedLines& joined)
{
    while (!text.empty()) {
        const char* start = text.data();
        std::string_view line = TakeLine(text);
        if (GoesOnInNextLine(line)) {
            std::string& whole = joined.emplace_front();
            for (; GoesOnInNextLine(line); line = TakeLine(text)) {
                whole += TrimRight(line);
                whole.back() = ' ';
            }
            whole += line;
            line = whole;
        }
        line = line.substr(0, CommentStart(line));
        if (const std::string_view keyword = NextToken(line); !keyword.empty())
            return TWavefrontLine{keyword, Trim(line), start};
    }
    return std::nullopt;
}

/// A word of the file, for a message: empty unless it is short, and of plain characters.
inline std::string ShortForMessage(std::string_view word)
{
    const bool plain = word.size() <= 20 && std::ranges::all_of(word, [](char c) { return c >= '!' && c <= '~'; });
    return plain ? std::string(word) : std::string();
}

/// The keywords that are not read, each kind once whatever its letter case, in the order in which they first come.
/// The first few are named; the others, and those too long or too strange to name, are counted.
struct TUnreadKeywords {
    static constexpr size_t Named = 10;
    /// As first written.
    std::vector<std::string> Keywords;
    /// In lower case.
    TStringSet Kinds;

    void Add(std::string_view keyword)
    {
        if (Kinds.insert(LowerCase(keyword)).second)
            Keywords.emplace_back(keyword);
    }

    void Add(const TUnreadKeywords& other)
    {
        for (const std::string& keyword : other.Keywords)
            Add(keyword);
    }

    /// One warning for each keyword named, and one that counts the rest.
    void Say(std::string_view category) const
    {
        size_t named = 0;
        for (const std::string& keyword : Keywords)
            if (const std::string shown = ShortForMessage(keyword); !shown.empty() && named < Named) {
                WritelnWarning(category, "\"{}\" is not read", shown);
                ++named;
            }
        if (const size_t others = Keywords.size() - named; others > 0)
            WritelnWarning(category, "Lines of {} other keyword{} are not read either", others, others == 1 ? "" : "s");
    }
};

/// Runs `read()`; an error of ours that it raises is raised again with the number of the line of `text` at
/// `position`, and what else it adds to the message.
template <class TRead>
void ReadWavefrontLineAt(std::string_view text, const char* position, std::string_view where, TRead read)
{
    try {
        read();
    } catch (EError& error) {
        const TTextPosition place = TextPositionAt(text, static_cast<size_t>(position - text.data()));
        error.SetMessage(FormatDot("Error at line {}{}: {}", place.ShownLine(), where, error.Message()));
        throw;
    }
}

/// Calls `handle(line)` with each line of a whole text that holds more than a comment, in order, giving back the pages
/// of a mapped text that it has passed.
void ForEachWavefrontLine(std::string_view text, auto handle)
{
    TPassedPages passed(text);
    text = PrefixRemove(Utf8ByteOrderMark, text);
    TJoinedLines joined;
    while (const std::optional<TWavefrontLine> line = TakeWavefrontLine(text, joined)) {
        handle(*line);
        passed.Pass(text.data());
    }
}

} // namespace tarn
