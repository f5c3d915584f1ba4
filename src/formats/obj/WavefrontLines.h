#pragma once

#include "base/Errors.h"
#include "base/os/PassedPages.h"
#include "base/stream/TextReader.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "base/text/TextPosition.h"
#include "base/text/Unicode.h"

#include <forward_list>
#include <optional>
#include <string>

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

/// Whether a line, without its line end, goes on in the next one, as it ends in a backslash that is not in a comment.
/// White space after the backslash, which no one sees, does not matter.
inline bool GoesOnInNextLine(std::string_view line)
{
    line = TrimRight(line);
    return line.ends_with('\\') && line.find('#') == std::string_view::npos;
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
        line = STruncateHash(line);
        if (const std::string_view keyword = NextToken(line); !keyword.empty())
            return TWavefrontLine{keyword, Trim(line), start};
    }
    return std::nullopt;
}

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
