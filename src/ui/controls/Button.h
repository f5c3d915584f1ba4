/*
 * Declares a push button that can size itself to its caption and image. Setters that bear on the
 * size pass chRectangle to Change, which also drops the cached sizes, while those that bear only
 * on looks pass chRender. Input handlers keep the running click in FClick, apart from the pressed
 * state that is drawn, because a toggle button may be clicked without looking pressed.
 */
#pragma once

#include "glbase/drawable/ImagePersistent.h"
#include "ui/text/UserInterfaceFont.h"

namespace tarn {

// Enough for declaring GetTextToRender, but code that calls it needs the full type from
// RichText.h.
class TRichText;

/// Where the image stands, seen from the caption.
enum class TTarnButtonImageLayout { ilTop, ilBottom, ilLeft, ilRight };

/// A push button with a caption and an image.
class TTarnButton : public TTarnUserInterfaceFont {
    TARN_COMPONENT

    TTarnButton();

    // Clicking.

    TUiNotifyEvent OnClick;
    virtual void DoClick();

    bool Enabled() const { return FEnabled; }
    // Disabling does not end a click that is under way; Release checks the state again before it
    // calls DoClick.
    void SetEnabled(bool value) { Change(FEnabled, value, chRender); }
    bool Pressed() const { return FPressed; }
    // Clicking does not go through here: Press and EndClick change FPressed themselves, so an
    // override sees only the calls of others.
    virtual void SetPressed(bool value) { Change(FPressed, value, chRender); }
    /// Leaves Pressed to the application.
    bool Toggle() const { return FToggle; }
    // Announces nothing, since the switch matters only when a click starts or ends.
    void SetToggle(bool value) { FToggle = value; }
    /// Gives up a press that turns into a drag, so that a parent can scroll.
    bool EnableParentDragging() const { return FEnableParentDragging; }
    void SetEnableParentDragging(bool value) { FEnableParentDragging = value; }

    // The caption, which may have several lines but is never wrapped.

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value) { Change(FCaption, value, chRectangle); }
    // Lets TranslateProperties replace the caption. Turn it off for text that must stay the same
    // in every language, such as a name.
    bool CaptionTranslate = true;
    bool Html() const { return FHtml; }
    void SetHtml(bool value) { Change(FHtml, value, chRectangle); }
    float LineSpacing() const { return FLineSpacing; }
    void SetLineSpacing(float value) { Change(FLineSpacing, value, chRectangle); }
    /// Of the lines among themselves.
    THorizontalPosition TextAlignment() const { return FTextAlignment; }
    // Moves the lines only within the measured text block, so the cached sizes stay valid. It has
    // no effect on a plain single line.
    void SetTextAlignment(THorizontalPosition value) { Change(FTextAlignment, value, chRender); }
    TRichText GetTextToRender() const;

    // The image.

    TTarnImagePersistent& Image() { return FImage; }
    float ImageScale() const { return FImageScale; }
    // Also scales the minimum image size: a MinImageWidth of 32 at an ImageScale of 2 reserves 64
    // units.
    void SetImageScale(float value) { Change(FImageScale, value, chRectangle); }
    TTarnButtonImageLayout ImageLayout() const { return FImageLayout; }
    void SetImageLayout(TTarnButtonImageLayout value) { Change(FImageLayout, value, chRectangle); }
    /// Between the image and the caption.
    float ImageMargin() const { return FImageMargin; }
    void SetImageMargin(float value) { Change(FImageMargin, value, chRectangle); }
    /// Room that is kept even for a smaller image or for none, in pixels of the image.
    float MinImageWidth() const { return FMinImageWidth; }
    void SetMinImageWidth(float value) { Change(FMinImageWidth, value, chRectangle); }
    float MinImageHeight() const { return FMinImageHeight; }
    void SetMinImageHeight(float value) { Change(FMinImageHeight, value, chRectangle); }

    // Size and placement of the content.

    /// A direction follows the content when both this and its own switch are on.
    bool AutoSize() const { return FAutoSize; }
    // With this on and AutoSizeWidth off, for example, the height follows the content and the
    // width is left to the parent class.
    void SetAutoSize(bool value) { Change(FAutoSize, value, chRectangle); }
    bool AutoSizeWidth() const { return FAutoSizeWidth; }
    void SetAutoSizeWidth(bool value) { Change(FAutoSizeWidth, value, chRectangle); }
    bool AutoSizeHeight() const { return FAutoSizeHeight; }
    void SetAutoSizeHeight(bool value) { Change(FAutoSizeHeight, value, chRectangle); }
    float MinWidth() const { return FMinWidth; }
    // Takes effect through MeasureWhole only, so it does not limit a width that is not sized
    // automatically. The same goes for MinHeight and the height.
    void SetMinWidth(float value) { Change(FMinWidth, value, chRectangle); }
    float MinHeight() const { return FMinHeight; }
    void SetMinHeight(float value) { Change(FMinHeight, value, chRectangle); }

    float PaddingHorizontal() const { return FPaddingHorizontal; }
    // Applies at the left and the right alike, so a change of 5 alters the automatic width by 10
    // units.
    void SetPaddingHorizontal(float value) { Change(FPaddingHorizontal, value, chRectangle); }
    float PaddingVertical() const { return FPaddingVertical; }
    void SetPaddingVertical(float value) { Change(FPaddingVertical, value, chRectangle); }
    THorizontalPosition Alignment() const { return FAlignment; }
    // Places the caption and the image inside the padding; it shows only where the button is
    // larger than its content. A chRender is enough, as no size depends on it.
    void SetAlignment(THorizontalPosition value) { Change(FAlignment, value, chRender); }
    TVerticalPosition VerticalAlignment() const { return FVerticalAlignment; }
    // An image beside the caption does not follow this and stays centred vertically.
    void SetVerticalAlignment(TVerticalPosition value) { Change(FVerticalAlignment, value, chRender); }

    // Looks. Of the states, pressed counts before disabled, and that before focused.

    /// Replaces the theme's background by the state's own image, else by the normal one, else by the state's colour.
    bool CustomBackground = false;
    // Changing the image through the reference asks for a repaint by way of the OnChange handler
    // set in the constructor.
    TTarnImagePersistent& CustomBackgroundPressed() { return FPressedLook.Image; }
    TTarnImagePersistent& CustomBackgroundDisabled() { return FDisabledLook.Image; }
    TTarnImagePersistent& CustomBackgroundFocused() { return FFocusedLook.Image; }
    TTarnImagePersistent& CustomBackgroundNormal() { return FNormalLook.Image; }

    const TTarnColor& CustomColorPressed() const { return FPressedLook.Color; }
    void SetCustomColorPressed(const TTarnColor& value) { Change(FPressedLook.Color, value, chRender); }
    const TTarnColor& CustomColorDisabled() const { return FDisabledLook.Color; }
    void SetCustomColorDisabled(const TTarnColor& value) { Change(FDisabledLook.Color, value, chRender); }
    const TTarnColor& CustomColorFocused() const { return FFocusedLook.Color; }
    void SetCustomColorFocused(const TTarnColor& value) { Change(FFocusedLook.Color, value, chRender); }
    const TTarnColor& CustomColorNormal() const { return FNormalLook.Color; }
    void SetCustomColorNormal(const TTarnColor& value) { Change(FNormalLook.Color, value, chRender); }

    /// These multiply whatever background there is.
    TTarnColor TintPressed = White;
    // Being plain fields, the tints request no repaint when assigned; a new value shows at the
    // next Render.
    TTarnColor TintDisabled = White;
    TTarnColor TintFocused = White;
    TTarnColor TintNormal = White;

    // While this is off, the theme supplies the text colour, with a separate one for a disabled
    // button.
    bool CustomTextColorUse = false;
    TTarnColor CustomTextColor = Black;

    bool Press(const TInputPressRelease& event) override;
    bool Release(const TInputPressRelease& event) override;
    bool Motion(const TInputMotion& event) override;
    void Update(float secondsPassed, bool& handleInput) override;
    void SetFocused(bool value) override;
    // Every change of a property that affects the size must pass through here, as this is the only
    // place that empties FSizes.
    void VisibleChange(TTarnUserInterfaceChanges changes, bool changeInitiatedByChildren = false) override;
    void Render() override;

    TEditorResize EditorAllowResize() const override;
    // The internal text is the caption as written, with its markup when Html is on.
    std::string GetInternalText() const override { return FCaption; }
    void SetInternalText(const std::string& text) override { SetCaption(text); }
    void TranslateProperties(const TTranslatePropertyEvent& translate) override;

protected:
    // Overwrites the parent's width and height only in the directions that follow the content.
    void PreferredSize(float& width, float& height) override;

private:
    // The custom background of one state. The image is preferred, and the colour serves when there
    // is none to draw.
    struct TCustomLook {
        TTarnImagePersistent Image;
        TTarnColor Color;
    };

    // A press that has not ended yet. The start position stays fixed, so Motion measures the
    // distance from the press and not from the last motion.
    struct TClick {
        TVector2 StartPosition;
        TFingerIndex Finger;
    };

    /// In pixels.
    struct TSizes {
        // The caption alone, without padding or image; PlaceCaption aligns by it.
        TVector2 Text;
        // Caption, image room and padding, raised to the minimum size; PreferredSize reports it.
        TVector2 Whole;
    };

    void EndClick();

    bool IsMultiline() const;
    bool ImageIsBeside() const;
    // Not const, because it fills FSizes when that is empty.
    const TSizes& Sizes();
    TVector2 MeasureText() const;
    TVector2 MeasureWhole(const TVector2& textSize) const;

    void RenderBackground(const TFloatRectangle& rect);
    // The result must be passed on to PlaceImage, which sets the image against it.
    TFloatRectangle PlaceCaption(const TFloatRectangle& rect, const TVector2& imageSize);
    TFloatRectangle PlaceImage(const TFloatRectangle& rect, const TVector2& size, const TFloatRectangle& caption) const;
    void RenderCaption(const TFloatRectangle& block) const;

    std::string FCaption;
    TTarnImagePersistent FImage;
    TCustomLook FPressedLook;
    TCustomLook FDisabledLook;
    TCustomLook FFocusedLook;
    TCustomLook FNormalLook;

    // Spacing, margins, padding and minimum sizes are stored unscaled and multiplied by UIScale
    // when used, so a change of scale does not alter them.
    float FLineSpacing = 2;
    float FImageScale = 1;
    float FImageMargin = 10;
    float FMinImageWidth = 0;
    float FMinImageHeight = 0;
    float FMinWidth = 0;
    float FMinHeight = 0;
    float FPaddingHorizontal = 10;
    float FPaddingVertical = 10;
    TTarnButtonImageLayout FImageLayout = TTarnButtonImageLayout::ilLeft;
    THorizontalPosition FTextAlignment = THorizontalPosition::hpMiddle;
    THorizontalPosition FAlignment = THorizontalPosition::hpMiddle;
    TVerticalPosition FVerticalAlignment = TVerticalPosition::vpMiddle;

    bool FEnabled = true;
    // For a button without Toggle this follows the click; with Toggle only SetPressed changes it.
    bool FPressed = false;
    bool FToggle = false;
    bool FEnableParentDragging = false;
    bool FHtml = false;
    bool FAutoSize = true;
    bool FAutoSizeWidth = true;
    bool FAutoSizeHeight = true;

    // Set from Press until EndClick. While it is set, Update clears handleInput.
    std::optional<TClick> FClick;
    // Empty means that the content has to be measured again. Read it through Sizes, never
    // directly.
    std::optional<TSizes> FSizes;
};

} // namespace tarn
