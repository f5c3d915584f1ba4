#pragma once

#include "base/text/Unicode.h"
#include "fonts/AbstractFont.h"

namespace tarn {

/// Every character is a square of the font's size, 10 at first. Each print is noted as "text@x,y".
class TRecordingFont : public TTarnAbstractFont {
public:
    TRecordingFont() { SetSize(10); }

    bool FontLoaded() const override { return true; }
    float TextWidth(std::string_view text) const override { return StringLength(text) * Size(); }
    float TextHeight(std::string_view) const override { return Size() + 2 * Outline(); }
    float TextHeightBase(std::string_view) const override { return Size(); }
    TVector2 TextMove(std::string_view text) const override { return {TextWidth(text), 0}; }

    void Print(float x, float y, const TTarnColor& color, std::string_view text) override
    {
        FPrinted.push_back(FormatDot("{}@{},{}", text, x, y));
        Colors.push_back(color);
    }

    /// The prints since the last call, with "|" between them.
    std::string Take() { return GlueStrings(std::exchange(FPrinted, {}), "|"); }

    std::vector<TTarnColor> Colors;

private:
    TTarnStringList FPrinted;
};

} // namespace tarn
