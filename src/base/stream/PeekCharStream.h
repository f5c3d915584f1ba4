#pragma once

#include "base/text/Strings.h"
#include "base/text/TextPosition.h"

#include <cstdint>

namespace tarn {

/// A lexer's cursor over a text that someone else owns.
class TPeekCharStream {
public:
    static constexpr int EndOfText = -1;

    explicit TPeekCharStream(std::string_view text) : FText(text), FRest(text) {}

    /// The next byte, 0 to 255, or EndOfText.
    int PeekChar() const { return FRest.empty() ? EndOfText : static_cast<uint8_t>(FRest.front()); }

    int ReadChar()
    {
        const int c = PeekChar();
        FRest.remove_prefix(c != EndOfText);
        return c;
    }

    /// Up to `size` bytes.
    std::string_view Read(size_t size)
    {
        const std::string_view bytes = FRest.substr(0, size);
        FRest.remove_prefix(bytes.size());
        return bytes;
    }

    /// The bytes before the next of `endingChars`, which stays unread, or before the end.
    std::string_view ReadUpto(const TCharSet& endingChars) { return Read(CharsPos(endingChars, FRest)); }

    /// What is not read yet. Removing from its front, as ConsumeFloatDot does, is reading.
    std::string_view& Rest() { return FRest; }
    std::string_view Rest() const { return FRest; }

    size_t Position() const { return FText.size() - FRest.size(); }

    /// Lines are counted only when this is asked, from where it was last asked, so reading pays nothing for them.
    TTextPosition TextPosition() const;

private:
    std::string_view FText;
    std::string_view FRest;
    mutable size_t FCountedUpTo = 0;
    mutable TTextCounter FCounted;
};

} // namespace tarn
