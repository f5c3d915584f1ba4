/*
 * Holds text as parsed lines and measures, wraps or prints them. LineWidths, Wrap and Print each
 * walk all pieces in order through a TPrintState of their own, which starts without any tag in
 * force and restores the family at the end. So a piece is measured in the same style in which it
 * is drawn.
 */
#include "fonts/richtext/RichText.h"

#include "base/text/Unicode.h"
#include "fonts/FontFamily.h"
#include "fonts/TextLayout.h"
#include "fonts/richtext/Markup.h"
#include "fonts/richtext/PrintState.h"

#include <algorithm>
#include <cmath>

namespace tarn {
namespace {

/// As much of the text as the limit, if there is one, still allows; the limit is lowered by that.
std::string_view TakeAllowed(std::string_view text, int& maxChars)
{
    // A negative limit means no limit, and stays as it is.
    if (maxChars < 0)
        return text;

    const std::string_view allowed = StringCopy(text, 0, maxChars);
    // With a limit of 5, "abc" leaves 2, "defg" is then cut to "de", and later pieces give
    // nothing.
    maxChars -= int(StringLength(allowed));
    return allowed;
}

} // namespace

TRichText::TRichText(TTarnAbstractFont& font, std::span<const std::string> lines, bool html)
    : FFont(dynamic_cast<TTarnFontFamily*>(&font))
{
    // A plain font is put into a family owned by this object, so that the rest of the code deals
    // with families only. A family that was passed in is used directly, and its style and size
    // change during each pass.
    if (!FFont) {
        FOwnedFont = std::make_unique<TTarnFontFamily>();
        FOwnedFont->SetRegular(&font);
        FFont = FOwnedFont.get();
    }

    for (const std::string& line : lines) {
        // Each string adds at least one line, and a tag left open in one string still holds in the
        // next.
        if (html)
            AddTextWithHtml(FLines, line);
        else
            FLines.emplace_back().emplace_back(line);
    }
}

TRichText::TRichText(TTarnAbstractFont& font, std::string_view text, bool html) : TRichText(font, TextLines(text), html)
{}

// Defined here because the header only declares TTarnFontFamily, and unique_ptr needs the complete
// type to delete it.
TRichText::~TRichText() = default;

const std::vector<float>& TRichText::LineWidths() const
{
    // A differing count means that the lines have not been measured since they were set or
    // wrapped.
    if (FLineWidths.size() != FLines.size()) {
        FLineWidths.assign(FLines.size(), 0);
        TPrintState state(*FFont);
        for (size_t i = 0; i < FLines.size(); ++i)
            for (const TTextProperty& piece : FLines[i])
                FLineWidths[i] += FFont->TextWidth(state.Process(piece));
    }
    return FLineWidths;
}

float TRichText::Width() const
{
    // The maximum of an empty range is undefined, hence the test.
    return FLines.empty() ? 0 : std::ranges::max(LineWidths());
}

size_t TRichText::DisplayChars() const
{
    size_t count = 0;
    for (const TTextLine& line : FLines)
        for (const TTextProperty& piece : line)
            if (const auto* text = std::get_if<std::string>(&piece))
                count += StringLength(*text);
    return count;
}

void TRichText::Wrap(float maxWidth)
{
    // Rounded up, so a maximum of 99.2 breaks lines as 100 does.
    const float limit = std::ceil(maxWidth);
    TPrintState state(*FFont);
    std::vector<TTextLine> wrapped;

    for (const TTextLine& line : FLines) {
        wrapped.emplace_back();
        // Reset for each line and not for each piece, because the pieces of a line stand side by
        // side.
        float width = 0;

        for (const TTextProperty& piece : line) {
            std::string_view rest = state.Process(piece);
            // Commands give no text; they are copied so that later passes over the wrapped lines
            // still apply them.
            if (rest.empty()) {
                wrapped.back().push_back(piece);
                continue;
            }

            while (const std::optional<TLineBreak> lineBreak = FFont->FindLineBreak(rest, width, limit)) {
                // What lies between End and Next, the white space at the break, goes into neither
                // line.
                wrapped.back().emplace_back(std::string(rest.substr(0, lineBreak->End)));
                rest.remove_prefix(lineBreak->Next);
                wrapped.emplace_back();
                width = 0;
            }
            wrapped.back().emplace_back(std::string(rest));
        }
    }

    FLines = std::move(wrapped);
    FLineWidths.clear();
}

bool TRichText::IsHidden(const TTextLine& line, float baseline, const TPrintState& state) const
{
    // Generous, for accents and for the other styles of the family. Asking for the height would leave the family
    // with the metrics of whichever style is on.
    const float reach = 2 * state.LargestSize(line);
    return FFont->IsClipped(baseline - reach, baseline + reach);
}

void TRichText::Print(float x, float y, const TTarnColor& color, float lineSpacing, THorizontalPosition textAlignment,
                      int maxDisplayChars) const
{
    // Text aligned to the left is drawn without measuring its lines first.
    const float* widths = textAlignment == THorizontalPosition::hpLeft ? nullptr : LineWidths().data();

    TPrintState state(*FFont, color);
    // Taken before any tag is applied, so all lines are the same distance apart, whatever sizes
    // they contain.
    const float lineStep = FFont->Height() + lineSpacing;

    for (size_t i = 0; i < FLines.size(); ++i) {
        // With three lines, a step of 24 and y = 10 the baselines are 58, 34 and 10.
        const float baseline = (FLines.size() - i - 1) * lineStep + y;
        // Must come before the pieces of the line are processed, as it looks ahead from the state
        // at the line's start.
        const bool hidden = IsHidden(FLines[i], baseline, state);
        float pen = widths ? x - OffsetFromLeft(textAlignment, widths[i]) : x;

        for (const TTextProperty& piece : FLines[i]) {
            // Done for hidden lines too: their tags affect later lines, and their characters count
            // towards the limit.
            const std::string_view text = TakeAllowed(state.Process(piece), maxDisplayChars);
            if (hidden || text.empty())
                continue;
            FFont->Print(pen, baseline, state.Color(), text);
            pen += FFont->TextWidth(text);
        }
    }
}

} // namespace tarn
