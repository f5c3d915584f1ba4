#pragma once

#include "base/Errors.h"
#include "base/os/PassedPages.h"
#include "base/stream/TextReader.h"
#include "base/text/Format.h"
#include "base/text/TextPosition.h"
#include "base/text/Unicode.h"

#include <optional>

namespace tarn {

struct EInvalidOBJFile : EError {
    using EError::EError;
};

/// A line of an OBJ or MTL text that holds more than a comment: its first token, and the rest trimmed.
struct TWavefrontLine {
    std::string_view Keyword;
    std::string_view Arguments;
};

/// Removes the lines up to and including the next one that holds more than a comment from the front of `text`, and
/// gives that one; nothing when the text ends first. Every OBJ and MTL line is read by this.
inline std::optional<TWavefrontLine> TakeWavefrontLine(std::string_view& text)
{
    while (!text.empty()) {
        std::string_view line = STruncateHash(TakeLine(text));
        if (const std::string_view keyword = NextToken(line); !keyword.empty())
            return TWavefrontLine{keyword, Trim(line)};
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

/// Calls `handle(keyword, arguments)` for each line of a whole text that holds more than a comment, in order,
/// giving back the pages of a mapped text that it has passed.
void ForEachWavefrontLine(std::string_view text, auto handle)
{
    TPassedPages passed(text);
    text = PrefixRemove(Utf8ByteOrderMark, text);
    while (const std::optional<TWavefrontLine> line = TakeWavefrontLine(text)) {
        handle(line->Keyword, line->Arguments);
        passed.Pass(text.data());
    }
}

} // namespace tarn
