#pragma once

#include "fonts/richtext/TextLine.h"
#include "math/Rectangle.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace tarn {

class TPrintState;
class TTarnAbstractFont;
class TTarnFontFamily;

/// Lines of text, ready to be measured, wrapped and printed.
///
/// With `html` the text may hold <b>, <i>, <small>, <font color="#RRGGBB[AA]">, <font size="..."> (1 to 7, a signed
/// step or a percentage), their closing tags, <br>, <p>, comments and the five entities of XML, in any letter case.
/// Bold and italic show only with a font family.
class TRichText {
public:
    /// The font must outlive the text.
    TRichText(TTarnAbstractFont& font, std::span<const std::string> lines, bool html);
    TRichText(TTarnAbstractFont& font, std::string_view text, bool html);
    ~TRichText();

    /// The number of lines.
    size_t Count() const { return FLines.size(); }
    std::span<const TTextLine> Lines() const { return FLines; }

    /// Of the widest line. It is measured once, so it does not follow later changes of the font.
    float Width() const;

    /// How many characters printing shows when there is no limit.
    size_t DisplayChars() const;

    /// Breaks the lines that are too wide, at white space where there is some.
    void Wrap(float maxWidth);

    /// The last line is at `y`. Each has its left end, its middle or its right end at `x`. Only the first
    /// `maxDisplayChars` characters are shown, unless that is -1.
    void Print(float x, float y, const TTarnColor& color, float lineSpacing,
               THorizontalPosition textAlignment = THorizontalPosition::hpLeft, int maxDisplayChars = -1) const;

private:
    const std::vector<float>& LineWidths() const;
    bool IsHidden(const TTextLine& line, float baseline, const TPrintState& state) const;

    /// Wraps a font that is no family.
    std::unique_ptr<TTarnFontFamily> FOwnedFont;
    TTarnFontFamily* FFont;
    std::vector<TTextLine> FLines;
    /// Empty until they are asked for.
    mutable std::vector<float> FLineWidths;
};

} // namespace tarn
