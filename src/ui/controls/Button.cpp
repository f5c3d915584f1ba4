/*
 * Follows a click from press to release, and measures and draws the caption, the image and the
 * background. Press stores the start in FClick; a release, a long drag or the loss of focus ends
 * it through EndClick, and only a release over the enabled button goes on to DoClick. Measured
 * sizes are cached in FSizes, which Sizes fills on demand and VisibleChange drops. Render places
 * the caption first, because the image is then aligned to the caption.
 */
#include "ui/controls/Button.h"

#include "fonts/AbstractFont.h"
#include "fonts/richtext/RichText.h"
#include "glbase/Primitives2D.h"
#include "ui/Container.h"
#include "ui/Theme.h"
#include "ui/controls/ControlHelpers.h"

namespace tarn {
namespace {

using enum THorizontalPosition;
using enum TVerticalPosition;
using enum TTarnButtonImageLayout;

/// In units. A press that moves further is a drag.
constexpr float DragDistance = 20;

} // namespace

const TComponentClass& TTarnButton::StaticClass()
{
    using T = TTarnButton;
    // Built once, on the first call. The defaults repeat the initial values of the fields in the
    // class, so change both together.
    static const auto description = DescribeComponent<T, TTarnUserInterfaceFont>({
        Property<&T::Enabled, &T::SetEnabled>("Enabled").WithDefault(true).Basic(),
        Property<&T::Pressed, &T::SetPressed>("Pressed").WithDefault(false).Basic(),
        Property<&T::Toggle, &T::SetToggle>("Toggle").WithDefault(false).Basic(),
        Property<&T::EnableParentDragging, &T::SetEnableParentDragging>("EnableParentDragging").WithDefault(false),

        Property<&T::Caption, &T::SetCaption>("Caption").Basic(),
        Property<&T::CaptionTranslate>("CaptionTranslate").WithDefault(true),
        Property<&T::Html, &T::SetHtml>("Html").WithDefault(false).Basic(),
        Property<&T::LineSpacing, &T::SetLineSpacing>("LineSpacing").WithDefault(2).Basic(),
        Property<&T::TextAlignment, &T::SetTextAlignment>("TextAlignment").WithDefault(hpMiddle).Basic(),

        SubComponentProperty<&T::Image>("Image").Basic(),
        Property<&T::ImageScale, &T::SetImageScale>("ImageScale").WithDefault(1).Basic(),
        Property<&T::ImageLayout, &T::SetImageLayout>("ImageLayout").WithDefault(ilLeft).Basic(),
        Property<&T::ImageMargin, &T::SetImageMargin>("ImageMargin").WithDefault(10).Basic(),
        Property<&T::MinImageWidth, &T::SetMinImageWidth>("MinImageWidth").WithDefault(0),
        Property<&T::MinImageHeight, &T::SetMinImageHeight>("MinImageHeight").WithDefault(0),

        Property<&T::AutoSize, &T::SetAutoSize>("AutoSize").WithDefault(true).Basic().Layout(),
        Property<&T::AutoSizeWidth, &T::SetAutoSizeWidth>("AutoSizeWidth").WithDefault(true).Basic().Layout(),
        Property<&T::AutoSizeHeight, &T::SetAutoSizeHeight>("AutoSizeHeight").WithDefault(true).Basic().Layout(),
        Property<&T::MinWidth, &T::SetMinWidth>("MinWidth").WithDefault(0),
        Property<&T::MinHeight, &T::SetMinHeight>("MinHeight").WithDefault(0),
        Property<&T::PaddingHorizontal, &T::SetPaddingHorizontal>("PaddingHorizontal").WithDefault(10).Basic().Layout(),
        Property<&T::PaddingVertical, &T::SetPaddingVertical>("PaddingVertical").WithDefault(10).Basic().Layout(),
        Property<&T::Alignment, &T::SetAlignment>("Alignment").WithDefault(hpMiddle).Basic(),
        Property<&T::VerticalAlignment, &T::SetVerticalAlignment>("VerticalAlignment").WithDefault(vpMiddle).Basic(),

        Property<&T::CustomBackground>("CustomBackground").WithDefault(false),
        SubComponentProperty<&T::CustomBackgroundPressed>("CustomBackgroundPressed"),
        SubComponentProperty<&T::CustomBackgroundDisabled>("CustomBackgroundDisabled"),
        SubComponentProperty<&T::CustomBackgroundFocused>("CustomBackgroundFocused"),
        SubComponentProperty<&T::CustomBackgroundNormal>("CustomBackgroundNormal"),
        ColorProperty<&T::CustomColorPressed, &T::SetCustomColorPressed>("CustomColorPressedPersistent"),
        ColorProperty<&T::CustomColorDisabled, &T::SetCustomColorDisabled>("CustomColorDisabledPersistent"),
        ColorProperty<&T::CustomColorFocused, &T::SetCustomColorFocused>("CustomColorFocusedPersistent"),
        ColorProperty<&T::CustomColorNormal, &T::SetCustomColorNormal>("CustomColorNormalPersistent"),
        ColorProperty<&T::TintPressed>("TintPressedPersistent", White).Basic(),
        ColorProperty<&T::TintDisabled>("TintDisabledPersistent", White).Basic(),
        ColorProperty<&T::TintFocused>("TintFocusedPersistent", White).Basic(),
        ColorProperty<&T::TintNormal>("TintNormalPersistent", White).Basic(),
        Property<&T::CustomTextColorUse>("CustomTextColorUse").WithDefault(false).Basic(),
        ColorProperty<&T::CustomTextColor>("CustomTextColorPersistent", Black).Basic(),
    });
    return description;
}

TTarnButton::TTarnButton()
{
    // The image takes part in the measured size, so its change must go out as chRectangle to drop
    // FSizes. The background images below are stretched over a given rectangle and only need a
    // repaint.
    FImage.OnChange = [this](TTarnImagePersistent&) { VisibleChange(chRectangle); };
    for (TCustomLook* look : {&FPressedLook, &FDisabledLook, &FFocusedLook, &FNormalLook})
        look->Image.OnChange = [this](TTarnImagePersistent&) { VisibleChange(chRender); };
}

// Release calls this for a completed click. An override that does not call it keeps OnClick from
// being raised.
void TTarnButton::DoClick()
{
    CallHandler(OnClick, *this);
}

bool TTarnButton::Press(const TInputPressRelease& event)
{
    if (TTarnUserInterfaceFont::Press(event))
        return true;
    // A disabled button leaves the press to others and never starts a click.
    if (event.EventType != TInputPressReleaseType::itMouseButton || !FEnabled)
        return false;

    // The finger is kept so that the motion or release of another finger does not affect this
    // click.
    FClick = {event.Position, event.FingerIndex};
    // A toggle button keeps its pressed state during the click; the application changes it, for
    // example in OnClick.
    if (!FToggle)
        Change(FPressed, true, chRender);
    return true;
}

bool TTarnButton::Motion(const TInputMotion& event)
{
    if (TTarnUserInterfaceFont::Motion(event))
        return true;
    if (!FClick || FClick->Finger != event.FingerIndex)
        return false;

    // Squares are compared, which saves the root. The limit grows with the scale: at a UIScale of
    // 1.5 it is 30 pixels, so the squared distance must exceed 900.
    const bool dragged = PointsDistanceSqr(FClick->StartPosition, event.Position) > Sqr(DragDistance * UIScale());
    // Without parent dragging the button keeps the motion however far it goes, and the click can
    // still succeed if the pointer returns before the release.
    if (!FEnableParentDragging || !dragged)
        return true;

    // The click is dropped before the capture is given up, so a later Release finds no FClick and
    // cannot call DoClick. Returning false then lets a parent have this motion.
    EndClick();
    if (Container())
        Container()->ReleaseCapture(*this);
    return false;
}

bool TTarnButton::Release(const TInputPressRelease& event)
{
    if (TTarnUserInterfaceFont::Release(event))
        return true;
    if (event.EventType != TInputPressReleaseType::itMouseButton || !FClick || FClick->Finger != event.FingerIndex)
        return false;

    // The click ends first, so that an OnClick handler finds an ordinary button no longer pressed.
    // Nothing of the button is used after DoClick.
    EndClick();
    // The button may have been disabled since the press, or the pointer may have left it. Either
    // way the click ends without DoClick.
    if (FEnabled && CapturesEventsAtPosition(event.Position))
        DoClick();
    return true;
}

// Ends a click without raising OnClick, and does no harm when none is under way. FPressed is
// written directly because the single VisibleChange at the end asks for the repaint in any case.
void TTarnButton::EndClick()
{
    FClick.reset();
    if (!FToggle)
        FPressed = false;
    VisibleChange(chRender);
}

void TTarnButton::Update(float secondsPassed, bool& handleInput)
{
    // FClick may be read only if the button has survived the parent's Update.
    const TObserver<TTarnUserInterface> alive(this);
    TTarnUserInterfaceFont::Update(secondsPassed, handleInput);
    if (!alive)
        return;

    if (FClick)
        handleInput = false;
}

void TTarnButton::SetFocused(bool value)
{
    // Losing the focus abandons a click, so a release that comes later does nothing. It also
    // clears a Pressed that the application set on a button without Toggle.
    if (Focused() && !value)
        EndClick();
    else if (Focused() != value)
        VisibleChange(chRender);
    TTarnUserInterfaceFont::SetFocused(value);
}

void TTarnButton::VisibleChange(TTarnUserInterfaceChanges changes, bool changeInitiatedByChildren)
{
    // The cache goes before the parent is told, so that a call to Sizes during its work measures
    // afresh. A setter whose value MeasureText or MeasureWhole reads must therefore pass
    // chRectangle; chRender alone would leave old sizes in place.
    if (changes.Intersects({chRectangle, chChildren}))
        FSizes.reset();
    TTarnUserInterfaceFont::VisibleChange(changes, changeInitiatedByChildren);
}

bool TTarnButton::IsMultiline() const
{
    // Either line-break character is enough. HTML counts as multiline even on a single line, since
    // it has to go through TRichText.
    return FHtml || FCaption.find_first_of("\r\n") != std::string::npos;
}

bool TTarnButton::ImageIsBeside() const
{
    return FImageLayout == ilLeft || FImageLayout == ilRight;
}

TRichText TTarnButton::GetTextToRender() const
{
    return {Font(), std::string_view(FCaption), FHtml};
}

// Measures only when the cache is empty. The reference holds until the next VisibleChange that
// resets FSizes, so copy what must last longer.
const TTarnButton::TSizes& TTarnButton::Sizes()
{
    if (!FSizes) {
        const TVector2 text = MeasureText();
        FSizes = {text, MeasureWhole(text)};
    }
    return *FSizes;
}

TVector2 TTarnButton::MeasureText() const
{
    const TTarnAbstractFont& font = Font();
    // A plain empty caption still counts as one line high.
    if (!IsMultiline())
        return {font.TextWidth(FCaption), font.Height()};

    const TRichText text = GetTextToRender();
    // Spacing is added for every line, the last included: two lines of height 20 with a spacing of
    // 2 at scale 1 make 44.
    return {text.Width(), text.Count() * (font.Height() + UIScale() * FLineSpacing)};
}

TVector2 TTarnButton::MeasureWhole(const TVector2& textSize) const
{
    const float scale = UIScale();
    TVector2 size = textSize;

    // A minimum in either direction reserves room, margin included, even while there is no image.
    if (!FImage.Empty() || FMinImageWidth != 0 || FMinImageHeight != 0) {
        const TVector2 image = FImageScale * scale *
                               TVector2(std::max<float>(FImage.Width(), FMinImageWidth),
                                        std::max<float>(FImage.Height(), FMinImageHeight));
        const float margin = scale * FImageMargin;
        // Beside the caption the widths add up, above or below it the heights do. A text of 80 x
        // 20 and an image of 32 x 32 with margin 10 make 122 x 32 side by side, and 80 x 62
        // stacked.
        if (ImageIsBeside())
            size = {size.X + image.X + margin, std::max(size.Y, image.Y)};
        else
            size = {std::max(size.X, image.X), size.Y + image.Y + margin};
    }

    // Padding counts on both sides: with the default of 10, 122 x 32 becomes 142 x 52 at scale 1.
    // The minimum is applied afterwards and thus includes the padding.
    size += 2 * scale * TVector2(FPaddingHorizontal, FPaddingVertical);
    return {std::max(size.X, scale * FMinWidth), std::max(size.Y, scale * FMinHeight)};
}

void TTarnButton::PreferredSize(float& width, float& height)
{
    // The parent's result stands in each direction that does not follow the content.
    TTarnUserInterfaceFont::PreferredSize(width, height);
    if (FAutoSize && FAutoSizeWidth)
        width = Sizes().Whole.X;
    if (FAutoSize && FAutoSizeHeight)
        height = Sizes().Whole.Y;
}

void TTarnButton::Render()
{
    TTarnUserInterfaceFont::Render();
    const TFloatRectangle rect = RenderRect();
    if (rect.IsEmpty())
        return;

    RenderBackground(rect);

    // The actual image size, without MinImageWidth and MinImageHeight: those enlarge the button
    // but not the picture.
    const TVector2 imageSize = FImageScale * UIScale() * TVector2(FImage.Width(), FImage.Height());
    const TFloatRectangle caption = PlaceCaption(rect, imageSize);
    if (!FCaption.empty())
        RenderCaption(caption);
    if (!FImage.Empty())
        DrawUiImage(FImage, PlaceImage(rect, imageSize, caption), UIScale());
}

void TTarnButton::RenderBackground(const TFloatRectangle& rect)
{
    const auto draw = [&](TThemeImage themeImage, TCustomLook& look, const TTarnColor& tint) {
        // The normal image comes before the state's own colour, so CustomColorPressed, for one,
        // shows only while both the pressed and the normal image are empty.
        TTarnImagePersistent& image = look.Image.Empty() ? FNormalLook.Image : look.Image;
        if (!CustomBackground)
            Theme().Draw(rect, themeImage, UIScale(), tint);
        else if (!image.Empty())
            DrawUiImage(image, rect, UIScale(), tint);
        else if (look.Color.W != 0)
            DrawRectangle(rect, look.Color * tint);
    };

    // A button disabled in the middle of a click keeps its pressed look until the click ends.
    if (FPressed)
        draw(TThemeImage::tiButtonPressed, FPressedLook, TintPressed);
    else if (!FEnabled)
        draw(TThemeImage::tiButtonDisabled, FDisabledLook, TintDisabled);
    else if (Focused())
        draw(TThemeImage::tiButtonFocused, FFocusedLook, TintFocused);
    else
        draw(TThemeImage::tiButtonNormal, FNormalLook, TintNormal);
}

TFloatRectangle TTarnButton::PlaceCaption(const TFloatRectangle& rect, const TVector2& imageSize)
{
    const float scale = UIScale();
    const float margin = scale * FImageMargin;
    const TVector2 textSize = Sizes().Text;

    // The caption and the image are aligned as one block.
    TVector2 imageRoom;
    // Only one direction gets room. For an image beside the caption the height stays that of the
    // text, because PlaceImage centres the image vertically in the whole button.
    if (!FImage.Empty())
        imageRoom = ImageIsBeside() ? TVector2(imageSize.X + margin, 0) : TVector2(0, imageSize.Y + margin);
    const TFloatRectangle inner = rect.Grow(-scale * FPaddingHorizontal, -scale * FPaddingVertical);
    const TFloatRectangle block(0, 0, textSize.X + imageRoom.X, textSize.Y + imageRoom.Y);

    // The block stands at the origin, so each result is the coordinate of its left or bottom edge.
    // In a button 200 wide with padding 10, a block of 122 in the middle starts at 10 + (180 -
    // 122) / 2 = 39.
    TVector2 position(block.AlignCore(FAlignment, inner, FAlignment),
                      block.AlignCore(FVerticalAlignment, inner, FVerticalAlignment));
    // Y grows upwards, so only an image at the left or the bottom pushes the caption away from the
    // block's origin. In the example above, an image of 32 with margin 10 moves the caption from
    // 39 to 81.
    if (FImageLayout == ilLeft || FImageLayout == ilBottom)
        position += imageRoom;
    // An image above or below moves along with this shift, since it is aligned to the caption.
    if (FVerticalAlignment == vpMiddle)
        position.Y += Font().DescenderHeight();
    return FloatRectangle(position, textSize.X, textSize.Y);
}

TFloatRectangle TTarnButton::PlaceImage(const TFloatRectangle& rect, const TVector2& size,
                                        const TFloatRectangle& caption) const
{
    const TFloatRectangle image = rect.CenterInside(size.X, size.Y);
    // With no caption to stand beside, the image is centred in the whole button, whatever the
    // layout and the alignment.
    if (FCaption.empty())
        return image;

    const float margin = UIScale() * FImageMargin;
    // Each case moves the image along one axis only and leaves it centred on the other. The margin
    // is negative towards the left and the bottom: a caption starting at 81 with margin 10 puts
    // the right edge of a left image at 71.
    switch (FImageLayout) {
    case ilLeft: return image.Align(hpRight, caption, hpLeft, -margin);
    case ilRight: return image.Align(hpLeft, caption, hpRight, margin);
    case ilTop: return image.Align(vpBottom, caption, vpTop, margin);
    case ilBottom: return image.Align(vpTop, caption, vpBottom, -margin);
    }
    return image;
}

void TTarnButton::RenderCaption(const TFloatRectangle& block) const
{
    const TTarnColor& themeColor = FEnabled ? Theme().TextColor : Theme().DisabledTextColor;
    // A custom colour also replaces the theme's colour for disabled text.
    const TTarnColor& color = CustomTextColorUse ? CustomTextColor : themeColor;
    if (!IsMultiline()) {
        Font().Print(block.Left, block.Bottom, color, FCaption);
        return;
    }

    // Gives the point from which the lines are aligned: the left edge, the middle or the right
    // edge of the block. For a block from 81 to 161 with hpMiddle it is 121.
    const float x = TFloatRectangle().AlignCore(hpLeft, block, FTextAlignment);
    GetTextToRender().Print(x, block.Bottom, color, UIScale() * FLineSpacing, FTextAlignment);
}

TEditorResize TTarnButton::EditorAllowResize() const
{
    TEditorResize resize = TTarnUserInterfaceFont::EditorAllowResize();
    // These conditions mirror PreferredSize: a size that follows the content would override what
    // is dragged in the editor. Keep the two in step.
    if (FAutoSize && FAutoSizeWidth)
        resize.Forbid(true, false,
                      R"(Turn off "TTarnButton.AutoSize" or "TTarnButton.AutoSizeWidth" to change width.)");
    if (FAutoSize && FAutoSizeHeight)
        resize.Forbid(false, true,
                      R"(Turn off "TTarnButton.AutoSize" or "TTarnButton.AutoSizeHeight" to change height.)");
    return resize;
}

void TTarnButton::TranslateProperties(const TTranslatePropertyEvent& translate)
{
    // An empty caption is not offered for translation. SetCaption makes the button measure itself
    // again for the new text.
    if (CaptionTranslate && !FCaption.empty())
        SetCaption(translate(*this, "Caption", FCaption));
}

} // namespace tarn
