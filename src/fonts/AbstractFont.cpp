/*
 * Implements what fonts share on top of the measuring and printing methods that a derived font
 * supplies. Line height, cap height and descender are measured on sample texts and cached for one
 * size; changes to the samples, the outline or the shapes drop the cache. Text is broken greedily,
 * character by character. The printing methods settle where a line or block goes, then call the
 * virtual Print, or leave markup and wrapped text to TRichText. Y grows upwards, so blocks are
 * laid out from their last line.
 */
#include "fonts/AbstractFont.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/component/Property.h"
#include "base/text/Unicode.h"
#include "fonts/TextLayout.h"
#include "fonts/richtext/RichText.h"
#include "glbase/GLUtils.h"
#include "glbase/RenderContext.h"

#include <algorithm>

namespace tarn {
namespace {

// Has letters that rise to full height and letters that hang below the baseline, so that the line
// height covers both. These samples serve both the constructor and the property defaults, which
// must agree.
constexpr const char* DefaultMeasureHeight = "AOHIypq";
constexpr const char* DefaultMeasureCapHeight = "HI";
// The first letter has a descender, the second has none; MeasureDescender relies on this order.
constexpr const char* DefaultMeasureDescenderHeight = "ya";

/// The left-bottom corner of a box that is aligned inside the rectangle.
TVector2 PlaceInside(const TFloatRectangle& rect, const TVector2& size, THorizontalPosition horizontal,
                     TVerticalPosition vertical)
{
    // The box starts at the origin, so the aligned coordinates are its new corner: a box 30 wide
    // at the right of a rectangle from 0 to 100 gets X = 70.
    const TFloatRectangle box(0, 0, size.X, size.Y);
    return {box.AlignCore(horizontal, rect, horizontal), box.AlignCore(vertical, rect, vertical)};
}

} // namespace

const TComponentClass& TTarnAbstractFont::StaticClass()
{
    using T = TTarnAbstractFont;
    // Built on the first call and shared by later ones. The samples are written through their
    // setters, so that a new value also drops the cached metrics.
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::MeasureHeight, &T::SetMeasureHeight>("MeasureHeight").WithDefault(DefaultMeasureHeight),
        Property<&T::MeasureCapHeight, &T::SetMeasureCapHeight>("MeasureCapHeight")
            .WithDefault(DefaultMeasureCapHeight),
        Property<&T::MeasureDescenderHeight, &T::SetMeasureDescenderHeight>("MeasureDescenderHeight")
            .WithDefault(DefaultMeasureDescenderHeight),
    });
    return description;
}

// The samples are set directly, as there are no metrics to forget yet. The subscription calls
// GLContextClose virtually, so a derived font's own version runs when a context closes.
TTarnAbstractFont::TTarnAbstractFont()
    : FMeasureHeight(DefaultMeasureHeight), FMeasureCapHeight(DefaultMeasureCapHeight),
      FMeasureDescenderHeight(DefaultMeasureDescenderHeight),
      FContextClose(
          ApplicationProperties().OnGLContextCloseObject.Subscribe(Bind<&TTarnAbstractFont::GLContextClose>(this)))
{}

TTarnAbstractFont::~TTarnAbstractFont()
{
    // Observers may still withdraw their size listeners.
    BeginDestruction();

    // This is a warning because an exception leaving a destructor would end the program.
    if (!FPropertiesStack.empty())
        WritelnWarning("TTarnAbstractFont.FPropertiesStack not empty, possibly internal error: Push/PopProperties "
                       "calls not balanced, or we break because of exception in the middle of rendering");
}

void TTarnAbstractFont::SetOutline(uint32_t value)
{
    // The cache is keyed by size alone, so a different outline has to drop it. An equal value
    // keeps it.
    if (std::exchange(FOutline, value) != value)
        ForgetMetrics();
}

void TTarnAbstractFont::PushProperties()
{
    FPropertiesStack.push_back({FSize, FOutline, OutlineColor, OutlineHighQuality, TargetImage});
}

void TTarnAbstractFont::PopProperties()
{
    if (FPropertiesStack.empty())
        throw EError("Cannot do TTarnAbstractFont.PopProperties, stack empty. Every PopProperties should match "
                     "previous PushProperties");

    // Copied, since pop_back destroys the element.
    const TSavedProperties saved = FPropertiesStack.back();
    FPropertiesStack.pop_back();

    // The setters are used so that an override of SetSize takes part, and so that the metrics are
    // dropped if the outline differs.
    SetSize(saved.Size);
    SetOutline(saved.Outline);
    OutlineColor = saved.OutlineColor;
    OutlineHighQuality = saved.OutlineHighQuality;
    TargetImage = saved.TargetImage;
}

void TTarnAbstractFont::FontSizesChanged()
{
    // Dropped first, so that a listener that measures gets the new heights.
    ForgetMetrics();
    FFontSizeNotifications.ExecuteAll(*this);
}

void TTarnAbstractFont::SetMeasureHeight(std::string value)
{
    FMeasureHeight = std::move(value);
    ForgetMetrics();
}

void TTarnAbstractFont::SetMeasureCapHeight(std::string value)
{
    FMeasureCapHeight = std::move(value);
    ForgetMetrics();
}

void TTarnAbstractFont::SetMeasureDescenderHeight(std::string value)
{
    FMeasureDescenderHeight = std::move(value);
    ForgetMetrics();
}

const TFontMetrics& TTarnAbstractFont::Metrics() const
{
    const float size = EffectiveSize();
    // Comparing here spares SetSize from dropping the cache, and also notices an effective size
    // that changed elsewhere, as when it is taken from another font. Going from 20 to 30 and back
    // without asking for a height in between measures nothing. An empty FMeasuredSize differs from
    // any size.
    if (FMeasuredSize != size) {
        FMetrics = Measure();
        FMeasuredSize = size;
    }
    return FMetrics;
}

TFontMetrics TTarnAbstractFont::Measure() const
{
    return {TextHeight(FMeasureHeight), TextHeightBase(FMeasureCapHeight), MeasureDescender()};
}

float TTarnAbstractFont::MeasureDescender() const
{
    const std::string_view sample = FMeasureDescenderHeight;
    const size_t length = StringLength(sample);
    // The difference of the two heights is the part below the baseline: with 14 for "y" and 10 for
    // "a" it is 4. A pair in the opposite order gives 0 instead of a negative descender.
    if (length == 2)
        return std::max(0.0f, TextHeight(StringCopy(sample, 0, 1)) - TextHeight(StringEnding(sample, 1)));

    // An empty sample is a valid way to have no descender, so it gives no warning.
    if (length != 0)
        WritelnWarning("", "MeasureDescenderHeight must have 0 or 2 Unicode characters, but has {}: \"{}\"", length,
                       sample);
    return 0;
}

float TTarnAbstractFont::MaxTextWidth(std::span<const std::string> lines, bool html)
{
    if (html)
        return TRichText(*this, lines, html).Width();

    // An empty list has a width of 0.
    float widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, TextWidth(line));
    return widest;
}

std::optional<TLineBreak> TTarnAbstractFont::FindLineBreak(std::string_view text, float& lineWidth,
                                                           float maxLineWidth) const
{
    // With characters 10 wide and a maximum of 35, "ab cd" reaches 40 at "c" and returns {2, 3}:
    // the line is "ab" and the next starts at "cd". "abcdef" has no white space and returns {3,
    // 3}, cutting before "d". lineWidth may start above 0 when the line already holds other text.
    std::optional<TLineBreak> atWhiteSpace;
    for (size_t position = 0; position < text.size();) {
        const std::string_view character = StringCopy(text.substr(position), 0, 1);
        const float width = lineWidth + TextWidth(character);
        // The first character is accepted even if it is wider than the maximum; otherwise a break
        // could come at 0 and a caller would not get any further.
        if (position > 0 && width > maxLineWidth)
            return atWhiteSpace.value_or(TLineBreak{position, position});

        if (WhiteSpaces.Contains(character[0]))
            atWhiteSpace = {position, position + 1};
        // Without a break, the caller is left with the width up to the end of this text and can go
        // on from there.
        lineWidth = width;
        position += character.size();
    }
    return std::nullopt;
}

void TTarnAbstractFont::BreakLines(std::string_view unbroken, TTarnStringList& broken, float maxLineWidth) const
{
    BreakLines(TextLines(unbroken), broken, maxLineWidth);
}

void TTarnAbstractFont::BreakLines(std::span<const std::string> unbroken, TTarnStringList& broken,
                                   float maxLineWidth) const
{
    for (std::string_view rest : unbroken) {
        // Each break must have a Next above 0, as this class's FindLineBreak ensures, or the rest
        // would not shrink and the loop would not end. An override has to keep to that. The width
        // starts from 0 again for each new line.
        for (float width = 0; const auto lineBreak = FindLineBreak(rest, width, maxLineWidth); width = 0) {
            broken.emplace_back(rest.substr(0, lineBreak->End));
            rest.remove_prefix(lineBreak->Next);
        }
        // The remainder is added even when empty, which keeps blank lines.
        broken.emplace_back(rest);
    }
}

void TTarnAbstractFont::BreakLines(TTarnStringList& lines, float maxLineWidth, size_t firstToBreak) const
{
    if (firstToBreak >= lines.size())
        return;

    // A copy is needed because the pieces are appended to the same list that they come from, which
    // may move its strings.
    const TTarnStringList unbroken(lines.begin() + firstToBreak, lines.end());
    lines.resize(firstToBreak);
    BreakLines(unbroken, lines, maxLineWidth);
}

void TTarnAbstractFont::Print(const TVector2& position, const TTarnColor& color, std::string_view text)
{
    Print(position.X, position.Y, color, text);
}

void TTarnAbstractFont::Print(const TVector2Integer& position, const TTarnColor& color, std::string_view text)
{
    Print(position.X, position.Y, color, text);
}

void TTarnAbstractFont::Print(float x, float y, std::string_view text)
{
    Print(x, y, CurrentColor, text);
}

void TTarnAbstractFont::Print(std::string_view text)
{
    Print(WindowPos, CurrentColor, text);
}

void TTarnAbstractFont::PrintAndMove(std::string_view text)
{
    Print(text);
    const TVector2 move = TextMove(text);
    // WindowPos holds whole pixels, so the move is rounded at each call, and the differences add
    // up over a text printed in many pieces.
    WindowPos += TVector2Integer(Round<int32_t>(move.X), Round<int32_t>(move.Y));
}

void TTarnAbstractFont::PrintRect(const TFloatRectangle& rect, const TTarnColor& color, std::string_view text,
                                  THorizontalPosition horizontal, TVerticalPosition vertical)
{
    Print(PlaceInside(rect, TextSize(text), horizontal, vertical), color, text);
}

void TTarnAbstractFont::PrintRect(const TRectangle& rect, const TTarnColor& color, std::string_view text,
                                  THorizontalPosition horizontal, TVerticalPosition vertical)
{
    PrintRect(FloatRectangle(rect), color, text, horizontal, vertical);
}

void TTarnAbstractFont::PrintRectMultiline(const TFloatRectangle& rect, const TTarnColor& color, std::string_view text,
                                           THorizontalPosition horizontal, TVerticalPosition vertical, bool html,
                                           int lineSpacing, THorizontalPosition textAlignment)
{
    const TTarnStringList lines = TextLines(text);
    if (lines.empty())
        return;

    const TVector2 size(MaxTextWidth(lines, html), lines.size() * (lineSpacing + Height()) - lineSpacing);
    const TVector2 corner = PlaceInside(rect, size, horizontal, vertical);
    PrintStrings(corner.X + OffsetFromLeft(textAlignment, size.X), corner.Y, color, lines, html, lineSpacing,
                 textAlignment);
}

void TTarnAbstractFont::PrintRectMultiline(const TRectangle& rect, const TTarnColor& color, std::string_view text,
                                           THorizontalPosition horizontal, TVerticalPosition vertical, bool html,
                                           int lineSpacing, THorizontalPosition textAlignment)
{
    PrintRectMultiline(FloatRectangle(rect), color, text, horizontal, vertical, html, lineSpacing, textAlignment);
}

bool TTarnAbstractFont::IsClipped(float bottom, float top) const
{
    // The scissor belongs to the screen, so it says nothing about printing into an image.
    if (TargetImage || !RenderContext)
        return false;

    const std::optional<TRectangle> scissor = RenderContext->FinalScissor();
    return scissor && !scissor->IsEmpty() && (bottom > scissor->Top() || top < scissor->Bottom);
}

void TTarnAbstractFont::PrintStrings(float x, float y, const TTarnColor& color, std::span<const std::string> lines,
                                     bool html, float lineSpacing, THorizontalPosition textAlignment)
{
    if (html) {
        TRichText(*this, lines, html).Print(x, y, color, lineSpacing, textAlignment);
        return;
    }

    const float height = Height();
    const float descender = DescenderHeight();
    for (size_t i = 0; i < lines.size(); ++i) {
        const float baseline = (lines.size() - i - 1) * (height + lineSpacing) + y;
        // The span reaches from the descenders to a full line height above the baseline, so a line
        // that is partly in view is still printed.
        if (IsClipped(baseline - descender, baseline + height))
            continue;

        // Measuring is skipped for left alignment, where the offset does not depend on the width.
        const float width = textAlignment == THorizontalPosition::hpLeft ? 0 : TextWidth(lines[i]);
        Print(x - OffsetFromLeft(textAlignment, width), baseline, color, lines[i]);
    }
}

void TTarnAbstractFont::PrintStrings(std::span<const std::string> lines, bool html, float lineSpacing, float x, float y)
{
    PrintStrings(x, y, CurrentColor, lines, html, lineSpacing);
}

size_t TTarnAbstractFont::PrintBrokenString(float x, float y, const TTarnColor& color, std::string_view text,
                                            float maxLineWidth, bool positionsFirst, float lineSpacing, bool html)
{
    TRichText richText(*this, text, html);
    richText.Wrap(maxLineWidth);

    // Here y is the first line, but Print expects the last: 3 lines with a step of 25 move y down
    // by 50. Writing 1.0f makes this a subtraction of floats; an unsigned one would wrap for a
    // count of 0.
    if (positionsFirst)
        y -= (richText.Count() - 1.0f) * (Height() + lineSpacing);
    richText.Print(x, y, color, lineSpacing);
    return richText.Count();
}

size_t TTarnAbstractFont::PrintBrokenString(std::string_view text, float maxLineWidth, float x, float y,
                                            bool positionsFirst, float lineSpacing)
{
    return PrintBrokenString(x, y, CurrentColor, text, maxLineWidth, positionsFirst, lineSpacing);
}

size_t TTarnAbstractFont::PrintBrokenString(const TFloatRectangle& rect, const TTarnColor& color, std::string_view text,
                                            float lineSpacing, THorizontalPosition horizontal,
                                            TVerticalPosition vertical, bool html)
{
    TRichText richText(*this, text, html);
    // Wrapping comes first, because it settles the width and the count that place the block.
    richText.Wrap(rect.Width);

    const TVector2 size(richText.Width(), richText.Count() * (lineSpacing + Height()));
    const TVector2 corner = PlaceInside(rect, size, horizontal, vertical);
    richText.Print(corner.X, corner.Y, color, lineSpacing);
    return richText.Count();
}

size_t TTarnAbstractFont::PrintBrokenString(const TRectangle& rect, const TTarnColor& color, std::string_view text,
                                            float lineSpacing, THorizontalPosition horizontal,
                                            TVerticalPosition vertical, bool html)
{
    return PrintBrokenString(FloatRectangle(rect), color, text, lineSpacing, horizontal, vertical, html);
}

} // namespace tarn
