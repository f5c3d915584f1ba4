/*
 * Puts an image into the user interface by joining a content object, which holds the picture and
 * its drawing settings, with a control that settles the size. The calls on url, image, colour,
 * region and the like go straight through to the content, and no copy of those values is kept
 * here. Stretching, proportions and the scale read from the url belong to the control itself, and
 * pass through Change with chRectangle because they bear on its rectangle and not only on its
 * look.
 */
#pragma once

#include "glbase/drawable/ImagePersistent.h"
#include "ui/UserInterface.h"

namespace tarn {

/// How a stretched image keeps its proportions: not at all, by covering the control's size, or by fitting in it.
enum class TProportionalScaling { psNone, psEnclose, psFit };

/// Shows an image. The content decides how it is drawn, and the control how large.
class TTarnImageControl : public TTarnUserInterface {
    TARN_COMPONENT

    TTarnImageControl();

    // Changes made through this reference reach the content without passing through the control.
    // The content is a member, so the reference must not outlive the control.
    TTarnImagePersistent& Content() { return FContent; }
    const TTarnImagePersistent& Content() const { return FContent; }

    /// Without it the control has the size of the image.
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value) { Change(FStretch, value, chRectangle); }
    TProportionalScaling ProportionalScaling() const { return FProportionalScaling; }
    // Matters for a stretched image. With one of 200 x 100 in a control of 100 x 100, psFit takes
    // the smaller scale, 0.5, and gives 100 x 50; psEnclose takes the larger, 1, and gives 200 x
    // 100.
    void SetProportionalScaling(TProportionalScaling value) { Change(FProportionalScaling, value, chRectangle); }
    /// Whether "icon@2x.png" counts as half its size.
    bool DetectScaleFromUrl() const { return FDetectScaleFromUrl; }
    // Reported as a change of rectangle because a control that is not stretched takes its size
    // from the image: 64 pixels of an "@2x" file count as 32.
    void SetDetectScaleFromUrl(bool value) { Change(FDetectScaleFromUrl, value, chRectangle); }

    // These are the content's.

    const std::string& Url() const { return FContent.Url(); }
    // The forwarding setters call no Change of the control, so whatever a new image does to the
    // control's size has to start from the content.
    void SetUrl(std::string url) { FContent.SetUrl(std::move(url)); }
    bool Cache() const { return FContent.Cache(); }
    void SetCache(bool value) { FContent.SetCache(value); }
    const TEncodedImage* Image() const { return FContent.Image(); }
    void SetImage(TImageRef image) { FContent.SetImage(std::move(image)); }
    bool OwnsImage() const { return FContent.OwnsImage(); }
    void ImageChanged() { FContent.ImageChanged(); }
    TDrawableImage& DrawableImage() const { return FContent.DrawableImage(); }
    void SetDrawableImage(TMaybeOwned<TDrawableImage> image) { FContent.SetDrawableImage(std::move(image)); }
    bool OwnsDrawableImage() const { return FContent.OwnsDrawableImage(); }

    const TTarnColor& Color() const { return FContent.Color(); }
    void SetColor(const TTarnColor& value) { FContent.SetColor(value); }
    TAutoAlphaChannel AlphaChannel() const { return FContent.AlphaChannel(); }
    void SetAlphaChannel(TAutoAlphaChannel value) { FContent.SetAlphaChannel(value); }
    bool SmoothScaling() const { return FContent.SmoothScaling(); }
    void SetSmoothScaling(bool value) { FContent.SetSmoothScaling(value); }
    bool FlipHorizontal() const { return FContent.FlipHorizontal(); }
    void SetFlipHorizontal(bool value) { FContent.SetFlipHorizontal(value); }
    bool FlipVertical() const { return FContent.FlipVertical(); }
    void SetFlipVertical(bool value) { FContent.SetFlipVertical(value); }
    // There is no setter for this one: callers edit the content's border in place through the
    // reference.
    TBorder& ProtectedSides() { return FContent.ProtectedSides(); }
    const TFloatRectangle& Region() const { return FContent.Region(); }
    void SetRegion(const TFloatRectangle& value) { FContent.SetRegion(value); }
    float Rotation() const { return FContent.Rotation(); }
    void SetRotation(float value) { FContent.SetRotation(value); }
    const TVector2& RotationCenter() const { return FContent.RotationCenter(); }
    void SetRotationCenter(const TVector2& value) { FContent.SetRotationCenter(value); }
    bool Clip() const { return FContent.Clip(); }
    void SetClip(bool value) { FContent.SetClip(value); }
    const TVector3& ClipLine() const { return FContent.ClipLine(); }
    void SetClipLine(const TVector3& value) { FContent.SetClipLine(value); }
    TGLSLProgram* CustomShader() const { return FContent.CustomShader(); }
    // The program is handed on as a plain pointer, and nothing in this call takes ownership of it.
    void SetCustomShader(TGLSLProgram* program) { FContent.SetCustomShader(program); }

    void GLContextOpen() override;
    void Render() override;
    TEditorResize EditorAllowResize() const override;

protected:
    void PreferredSize(float& width, float& height) override;

private:
    TTarnImagePersistent FContent;
    TProportionalScaling FProportionalScaling = TProportionalScaling::psNone;
    bool FStretch = false;
    bool FDetectScaleFromUrl = false;
};

} // namespace tarn
