#pragma once

#include "base/text/Numbers.h"
#include "base/text/Strings.h"

#include <memory>

namespace tarn {

/// Removes the next line, with its CR, LF, CR LF or LF CR, from the front of `text`, and gives it without them.
inline std::string_view TakeLine(std::string_view& text)
{
    // Two searches for one character each are quicker than one for either, on the long texts of large models. They look
    // a little way ahead at a time, as a text whose lines end in CR alone has no LF to find before its end.
    std::string_view line;
    for (size_t ahead = 256;; ahead *= 2) {
        const std::string_view window = text.substr(0, ahead);
        const std::string_view untilNewline = window.substr(0, window.find('\n'));
        line = untilNewline.substr(0, untilNewline.find('\r'));
        if (line.size() < window.size() || window.size() == text.size())
            break;
    }
    text.remove_prefix(line.size());

    if (text.starts_with("\r\n") || text.starts_with("\n\r"))
        text.remove_prefix(2);
    else if (!text.empty())
        text.remove_prefix(1);
    return line;
}

/// Reads UTF-8 text by lines or by tokens, without copying. A byte order mark is skipped.
class TTarnTextReader {
public:
    /// The text must outlive the reader and the views that it returns.
    explicit TTarnTextReader(std::string_view text);

    /// Downloads the text, and keeps it as long as the reader lives.
    static TTarnTextReader FromUrl(std::string_view url);

    /// White space that is left is not the end yet.
    bool Eof() const { return FRest.empty(); }
    /// What has not been read.
    std::string_view Rest() const { return FRest; }

    /// The rest of the line, without its CR, LF, CR LF or LF CR.
    std::string_view Readln() { return TakeLine(FRest); }

    /// The next token, or an empty one at the end. The white space after it stays unread.
    std::string_view Read()
    {
        const size_t start = CharsPos(NotWhiteSpaces, FRest);
        if (start == std::string_view::npos)
            return {};
        const std::string_view token = FRest.substr(0, CharsPos(WhiteSpaces, FRest, start)).substr(start);
        FRest.remove_prefix(start + token.size());
        return token;
    }

    /// These raise EConvertError when the next token is no such number, or is missing.
    int32_t ReadInteger() { return StrToInt(Read()); }
    float ReadSingle() { return static_cast<float>(StrToFloatDot(Read())); }

private:
    static constexpr TCharSet NotWhiteSpaces = ~WhiteSpaces;

    std::string_view FRest;
    /// On the heap, so that moving the reader does not move the text.
    std::unique_ptr<const std::string> FDownloaded;
};

} // namespace tarn
