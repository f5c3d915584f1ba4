#pragma once

#include "fonts/richtext/TextLine.h"

#include <string_view>

namespace tarn {

class TTarnFontFamily;

/// One pass over rich text: it applies the tags to the family, and leaves the family as it found it.
class TPrintState {
public:
    explicit TPrintState(TTarnFontFamily& font, const TTarnColor& color = Black);
    TPrintState(const TPrintState&) = delete;
    ~TPrintState();

    const TTarnColor& Color() const { return FColor; }

    /// Returns the piece's text, or applies its command and returns no text. A closing tag that matches nothing gives
    /// a warning.
    std::string_view Process(const TTextProperty& piece);

    /// The largest size that the family may take from here to the end of the line: tags may set a size, and closing
    /// ones may bring back any that was set before.
    float LargestSize(const TTextLine& line) const;

private:
    struct TFontState {
        TTarnColor Color;
        float Size;
        /// Of the sizes saved here and below, so that the largest is known however many tags are left open.
        float LargestSaved;
    };

    void Apply(const TTextPropertyCommand& command);
    void PushFontState();
    void PopFontState();

    TTarnFontFamily& FFont;
    const bool FRestoreBold;
    const bool FRestoreItalic;
    const float FRestoreSize;

    TTarnColor FColor;
    float FDefaultSize = 0;
    std::vector<TFontState> FFontStack;
    /// How many tags are open.
    size_t FBold = 0;
    size_t FItalic = 0;
};

} // namespace tarn
