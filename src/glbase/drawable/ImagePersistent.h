#pragma once

#include "base/url/FileMonitor.h"
#include "glbase/drawable/DrawableImage.h"
#include "math/persistent/Border.h"

namespace tarn {

enum class TProtectedSidesScaling {
    /// By ScaleCorners.
    pssDefault,
    /// As much as the image's height is scaled.
    pssMatchHeight
};

/// The image of a control, with the way to draw it. It is a member of its owner, which publishes it with
/// SubComponentProperty. The settings that TDrawableImage has too mean the same as there.
class TTarnImagePersistent : public TTarnComponent {
    TARN_COMPONENT

    TTarnImagePersistent();
    ~TTarnImagePersistent() override;

    /// Called after each change.
    std::function<void(TTarnImagePersistent& sender)> OnChange;
    /// Whether a visual editor shows lines along the protected sides.
    bool InternalVisualizeProtectedSides = true;

    // Where the image comes from.

    const std::string& Url() const { return FUrl; }
    /// When loading fails, the error passes and nothing has changed. In a visual editor it is a warning instead, and
    /// the image becomes empty.
    void SetUrl(std::string url);
    void ReloadUrl();
    /// 2 for "icon@2x.png": how many of the image's pixels stand for one.
    float ScaleFromUrl() const { return FScaleFromUrl; }

    /// Whether all users of the URL share one drawable image.
    bool Cache() const { return FCache; }
    void SetCache(bool cache);

    const TEncodedImage* Image() const { return FDrawableImage->Image(); }
    bool OwnsImage() const { return FDrawableImage->OwnsImage(); }
    /// Never changes an image that is shared.
    void SetImage(TImageRef image);
    /// Call it after changing the pixels of Image().
    void ImageChanged();

    TDrawableImage& DrawableImage() const { return *FDrawableImage; }
    bool OwnsDrawableImage() const { return FDrawableImage.Owns() || FDrawableImageFromCache; }
    /// Raises EError for null.
    void SetDrawableImage(TMaybeOwned<TDrawableImage> image);

    /// In pixels, of the region if there is one.
    uint32_t Width() const;
    uint32_t Height() const;
    bool Empty() const { return Width() == 0 || Height() == 0; }

    // How it is drawn.

    /// The part of the image to use; all of it when this is empty.
    const TFloatRectangle& Region() const { return FRegion; }
    void SetRegion(const TFloatRectangle& region);

    /// The edges, in pixels of the image, that do not stretch. With any of them the image is not flipped.
    TBorder& ProtectedSides() { return FProtectedSides; }
    const TBorder& ProtectedSides() const { return FProtectedSides; }
    TProtectedSidesScaling ProtectedSidesScaling() const { return FProtectedSidesScaling; }
    void SetProtectedSidesScaling(TProtectedSidesScaling scaling) { Change(FProtectedSidesScaling, scaling); }
    float ScaleCorners() const { return FScaleCorners; }
    void SetScaleCorners(float scale) { Change(FScaleCorners, scale); }

    bool FlipHorizontal() const { return FFlipHorizontal; }
    void SetFlipHorizontal(bool flip) { Change(FFlipHorizontal, flip); }
    bool FlipVertical() const { return FFlipVertical; }
    void SetFlipVertical(bool flip) { Change(FFlipVertical, flip); }

    bool SmoothScaling() const { return FSmoothScaling; }
    void SetSmoothScaling(bool smooth);
    const TTarnColor& Color() const { return FColor; }
    void SetColor(const TTarnColor& color) { Change(FColor, color); }
    TAutoAlphaChannel AlphaChannel() const { return FAlphaChannel; }
    void SetAlphaChannel(TAutoAlphaChannel alpha) { Change(FAlphaChannel, alpha); }
    float Rotation() const { return FRotation; }
    void SetRotation(float angle) { Change(FRotation, angle); }
    const TVector2& RotationCenter() const { return FRotationCenter; }
    void SetRotationCenter(const TVector2& center) { Change(FRotationCenter, center); }
    bool Clip() const { return FClip; }
    void SetClip(bool clip) { Change(FClip, clip); }
    const TVector3& ClipLine() const { return FClipLine; }
    void SetClipLine(const TVector3& line) { Change(FClipLine, line); }
    TGLSLProgram* CustomShader() const { return FCustomShader; }
    void SetCustomShader(TGLSLProgram* program) { Change(FCustomShader, program); }

    void Draw(const TFloatRectangle& screenRect);

    /// Between these two no change is reported. The end puts Color and ScaleCorners back.
    void DrawUiBegin(float scaleCorners);
    void DrawUiEnd();

private:
    struct TSavedState {
        std::function<void(TTarnImagePersistent&)> OnChange;
        TTarnColor Color;
        float ScaleCorners = 1;
    };

    template <class T>
    void Change(T& setting, const T& value)
    {
        if (std::exchange(setting, value) != value)
            DoChange();
    }

    void DoChange();
    /// False when it only warned of a failure.
    bool LoadDrawableImage(const std::string& url, bool cache, bool rereadShared);
    void ReplaceDrawableImage(TMaybeOwned<TDrawableImage> image, bool fromCache = false);
    void ClearDrawableImage();
    void ApplySettings(const TFloatRectangle& screenRect);

    std::string FUrl;
    TUrlMonitoring FUrlMonitoring;
    float FScaleFromUrl = 1;
    bool FCache = true;
    TMaybeOwned<TDrawableImage> FDrawableImage;
    bool FDrawableImageFromCache = false;

    TFloatRectangle FRegion = TFloatRectangle::Empty();
    TBorder FProtectedSides;
    TProtectedSidesScaling FProtectedSidesScaling = TProtectedSidesScaling::pssDefault;
    float FScaleCorners = 1;
    bool FFlipHorizontal = false;
    bool FFlipVertical = false;
    bool FSmoothScaling = true;
    TTarnColor FColor = White;
    TAutoAlphaChannel FAlphaChannel = TAutoAlphaChannel::acAuto;
    float FRotation = 0;
    TVector2 FRotationCenter{0.5f, 0.5f};
    bool FClip = false;
    TVector3 FClipLine;
    TGLSLProgram* FCustomShader = nullptr;

    TSavedState FSaved;
};

} // namespace tarn
