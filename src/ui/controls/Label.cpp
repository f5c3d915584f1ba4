/*
 * Measures and draws lines of text by one of two paths. A label without markup and without a
 * maximum width is measured, and normally printed, straight from its strings by the font;
 * otherwise a TRichText is built on demand, wrapped, and kept for later calls. Changes to text,
 * markup, wrapping width or font drop that cached object, and GetTextToRender builds it again when
 * it is next needed. Sizes are set in units and multiplied by UIScale where they are used.
 */
#include "ui/controls/Label.h"

#include "base/Log.h"
#include "fonts/AbstractFont.h"
#include "fonts/richtext/RichText.h"
#include "ui/controls/ControlHelpers.h"
#include "ui/text/TextEditing.h"

namespace tarn {

const TComponentClass& TTarnLabel::StaticClass()
{
    using T = TTarnLabel;
    using enum THorizontalPosition;
    using enum TVerticalPosition;
    // Built once, at the first call. The defaults repeat the initial values in the header, such as
    // 2 for LineSpacing, so the two must be changed together. Caption is not stored because Text
    // already holds the same lines.
    static const auto description = DescribeComponent<T, TTarnUserInterfaceFont>({
        Property<&T::AutoSize, &T::SetAutoSize>("AutoSize").WithDefault(true).Basic().Layout(),
        Property<&T::Text, &T::SetText>("Text").Basic(),
        Property<&T::Caption, &T::SetCaption>("Caption").NotStored().Basic(),
        Property<&T::PaddingHorizontal, &T::SetPaddingHorizontal>("PaddingHorizontal").WithDefault(0),
        Property<&T::PaddingVertical, &T::SetPaddingVertical>("PaddingVertical").WithDefault(0),
        Property<&T::Padding, &T::SetPadding>("Padding").WithDefault(0),
        Property<&T::LineSpacing, &T::SetLineSpacing>("LineSpacing").WithDefault(2).Basic().Layout(),
        Property<&T::Html, &T::SetHtml>("Html").WithDefault(false).Basic(),
        Property<&T::Frame, &T::SetFrame>("Frame").WithDefault(false),
        Property<&T::MaxWidth, &T::SetMaxWidth>("MaxWidth").WithDefault(0).Basic(),
        Property<&T::Alignment, &T::SetAlignment>("Alignment").WithDefault(hpLeft).Basic().Layout(),
        Property<&T::VerticalAlignment, &T::SetVerticalAlignment>("VerticalAlignment")
            .WithDefault(vpBottom)
            .Basic()
            .Layout(),
        Property<&T::MaxDisplayChars, &T::SetMaxDisplayChars>("MaxDisplayChars").WithDefault(-1),
        Property<&T::CaptionTranslate>("CaptionTranslate").WithDefault(true),
        ThemedColorProperty<&T::Color, &T::SetColor, &T::FDefaultColor>("ColorPersistent").Basic(),
        ColorProperty<&T::FrameColor, &T::SetFrameColor>("FrameColorPersistent", White),
    });
    return description;
}

// FColor copies FDefaultColor, which works because the header declares FDefaultColor first;
// members are initialised in the order of declaration.
TTarnLabel::TTarnLabel() : FDefaultColor(Theme().DefaultLabelWhite ? White : Black), FColor(FDefaultColor) {}

// Defined here and not in the header, where TRichText is only declared: the unique_ptr needs the
// complete type to delete it.
TTarnLabel::~TTarnLabel() = default;

void TTarnLabel::SetCaption(std::string_view caption)
{
    SetText(CaptionToLines(caption));
}

void TTarnLabel::LayoutChanged()
{
    // Dropped before the change is announced, so that whatever measures the label in response gets
    // newly broken lines.
    FRichText.reset();
    VisibleChange(chRectangle);
}

void TTarnLabel::FontChanged()
{
    FRichText.reset();
    TTarnUserInterfaceFont::FontChanged();
}

TVector2 TTarnLabel::ScaledPadding() const
{
    return TVector2(FPaddingHorizontal + FPadding, FPaddingVertical + FPadding) * UIScale();
}

const TRichText& TTarnLabel::GetTextToRender()
{
    // The cached text fits only the font it was measured with, so it is reused only while Font()
    // gives that same object.
    TTarnAbstractFont& font = Font();
    if (FRichText && FRichTextFont.Get() == &font)
        return *FRichText;

    FRichText = std::make_unique<TRichText>(font, FText, FHtml);
    FRichTextFont = &font;
    // The limit includes the padding on both sides: MaxWidth 200 with Padding 10 at scale 2 wraps
    // at 400 - 2 * 20 = 360. When the padding uses up the whole width, the lines stay unwrapped.
    if (const float width = UIScale() * FMaxWidth - 2 * ScaledPadding().X; FMaxWidth != 0 && width > 0)
        FRichText->Wrap(width);
    return *FRichText;
}

int TTarnLabel::DisplayChars()
{
    // This builds the rich text even for a plain label, since the count comes from there. An empty
    // label answers 0 without needing it.
    return FText.empty() ? 0 : static_cast<int>(GetTextToRender().DisplayChars());
}

void TTarnLabel::PreferredSize(float& width, float& height)
{
    TTarnUserInterfaceFont::PreferredSize(width, height);
    if (!FAutoSize)
        return;

    TTarnAbstractFont& font = Font();
    // In a plain label a string is a line. Wrapping or markup can make the count differ from the
    // number of strings, so the rich text is asked then.
    const size_t lines = IsPlain() ? FText.size() : GetTextToRender().Count();
    // The count is unsigned, so 0 - 1 would wrap round to a huge number of gaps.
    const size_t gaps = lines > 0 ? lines - 1 : 0;
    const TVector2 padding = ScaledPadding();

    width = (IsPlain() ? font.MaxTextWidth(FText) : GetTextToRender().Width()) + 2 * padding.X;
    // Three lines of a font 20 high, with spacing 2, padding 5, a descender of 4 and scale 1, take
    // 60 + 2 * 2 + 2 * 5 + 4 = 78. MaxDisplayChars plays no part, so a label keeps its full size
    // while its text is partly shown.
    height = font.Height() * lines + UIScale() * FLineSpacing * gaps + 2 * padding.Y + font.DescenderHeight();
}

float TTarnLabel::TextX(const TFloatRectangle& rect) const
{
    // The result is the point that the alignment refers to: the left end, the middle or the right
    // end of the lines. The print calls must therefore be given the same FAlignment.
    switch (FAlignment) {
    case THorizontalPosition::hpLeft: return rect.Left + ScaledPadding().X;
    case THorizontalPosition::hpMiddle: return rect.Center().X;
    case THorizontalPosition::hpRight: return rect.Right() - ScaledPadding().X;
    }
    throw EInternalError("TTarnLabel.Render: Alignment?");
}

float TTarnLabel::TextY(const TFloatRectangle& rect, size_t lineCount) const
{
    const TTarnAbstractFont& font = Font();
    const float margin = ScaledPadding().Y + font.DescenderHeight();
    // With AutoSize the height comes from the text itself, so the vertical alignment has nothing
    // to distribute and the bottom is used.
    if (FAutoSize || FVerticalAlignment == TVerticalPosition::vpBottom)
        return rect.Bottom + margin;

    // Spacing is counted once for each line here: three lines of 20 with spacing 2 make 66. In a
    // control 100 high, the middle then starts (100 - 66) / 2 = 17 above the bottom.
    const float textHeight = lineCount * (font.Height() + UIScale() * FLineSpacing);
    if (FVerticalAlignment == TVerticalPosition::vpMiddle)
        return rect.Bottom + (rect.Height - textHeight) / 2;
    return rect.Top() - margin - textHeight;
}

void TTarnLabel::Render()
{
    TTarnUserInterfaceFont::Render();
    // Leaves before the frame is drawn too, so an empty label shows no frame.
    if (FText.empty())
        return;

    const TFloatRectangle rect = RenderRect();
    if (FFrame)
        Theme().Draw(rect, ImageType, UIScale(), FFrameColor);

    const float lineSpacing = UIScale() * FLineSpacing;
    // A limit on the characters shown needs TRichText, whose Print takes it, so even a plain label
    // goes the longer way then.
    if (IsPlain() && FMaxDisplayChars == -1) {
        Font().PrintStrings(TextX(rect), TextY(rect, FText.size()), FColor, FText, false, lineSpacing, FAlignment);
        return;
    }

    const TRichText& text = GetTextToRender();
    text.Print(TextX(rect), TextY(rect, text.Count()), FColor, lineSpacing, FAlignment, FMaxDisplayChars);
}

TEditorResize TTarnLabel::EditorAllowResize() const
{
    TEditorResize resize = TTarnUserInterfaceFont::EditorAllowResize();
    if (FAutoSize)
        resize.Forbid(true, true, "Turn off \"TTarnLabel.AutoSize\" to change size.");
    return resize;
}

void TTarnLabel::TranslateProperties(const TTranslatePropertyEvent& translate)
{
    // The lines are translated as one text and split again by SetCaption, so a translation may
    // have another number of lines. An empty caption is not offered for translation.
    if (const std::string caption = Caption(); CaptionTranslate && !caption.empty())
        SetCaption(translate(*this, "Caption", caption));
}

void TTarnLabel::Loaded()
{
    TTarnUserInterfaceFont::Loaded();
    if (FFrame || FFrameColor != White)
        WritelnWarning("TTarnLabel.Frame and FrameColor are deprecated. Instead: Use TTarnLabel.Border, or place "
                       "TTarnLabel under a component like TTarnRectangleControl or TTarnImageControl that defines a "
                       "background.");
}

} // namespace tarn
