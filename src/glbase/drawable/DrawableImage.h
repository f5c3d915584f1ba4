#pragma once

#include "base/ListenerList.h"
#include "base/MaybeOwned.h"
#include "glbase/GLName.h"
#include "glbase/RenderEnums.h"
#include "images/Image.h"

namespace tarn {

class TGLSLProgram;

/// An image given as a unique_ptr is owned; one given as a plain pointer must outlive its use.
using TImageRef = TMaybeOwned<const TEncodedImage>;

struct TDrawableImageRenderStatistics {
    /// Those that reached OpenGL.
    int DrawCalls = 0;
    int ImageDraws = 0;

    std::string ToString() const;
};

/// An image held as a texture, to be drawn in 2D. It may be made before a context opens, and outlive it.
///
/// Screen rectangles are in pixels of the viewport, image rectangles in pixels of the image; both count from the
/// bottom-left corner.
class TDrawableImage {
public:
    explicit TDrawableImage(TImageRef image = {}, bool smoothScaling = true);
    /// An image whose contents are yet to be rendered.
    TDrawableImage(uint32_t width, uint32_t height, TTarnImageClass storageClass, bool smoothScaling);

    /// These raise what loading an image raises. An empty set allows every class.
    TDrawableImage(std::string_view url, bool smoothScaling);
    TDrawableImage(std::string_view url, TImageClasses loadAsClass, bool smoothScaling);
    TDrawableImage(std::string_view url, TImageClasses loadAsClass, uint32_t resizeToX, uint32_t resizeToY,
                   TResizeInterpolation interpolation);

    TDrawableImage(const TDrawableImage&) = delete;
    TDrawableImage& operator=(const TDrawableImage&) = delete;
    ~TDrawableImage();

    // The image.

    /// May be null.
    const TEncodedImage* Image() const { return FImage.Get(); }
    bool OwnsImage() const { return FImage.Owns(); }
    void SetImage(TImageRef image);
    /// Unlike SetImage, takes the pixels anew from the image that is here already.
    void Load(TImageRef image);

    const std::string& Url() const { return FUrl; }
    void SetUrl(std::string url);

    uint32_t Width() const { return FWidth; }
    uint32_t Height() const { return FHeight; }
    TRectangle Rect() const { return {0, 0, FWidth, FHeight}; }
    TFloatRectangle FloatRect() const { return TFloatRectangle(0, 0, FWidth, FHeight); }

    /// Makes the texture now, if a context is open, rather than at the first draw.
    void PrepareResources();
    /// 0 until it is made.
    uint32_t Texture() const { return FTexture; }
    /// Reads the texture back. Raises ECannotSaveTextureContents.
    std::unique_ptr<TTarnImage> GetContents(TTarnImageClass imageClass);

    // How it is drawn.

    /// Multiplies the image.
    const TTarnColor& Color() const { return FColor; }
    void SetColor(const TTarnColor& color) { Change(FColor, color); }

    TAutoAlphaChannel Alpha() const { return FAlpha; }
    void SetAlpha(TAutoAlphaChannel alpha) { Change(FAlpha, alpha); }
    /// What acAuto comes to, for this image and colour.
    TAlphaChannel FinalAlpha() const;

    TBlendingSourceFactor BlendingSourceFactor() const { return FBlendingSourceFactor; }
    void SetBlendingSourceFactor(TBlendingSourceFactor factor) { Change(FBlendingSourceFactor, factor); }
    TBlendingDestinationFactor BlendingDestinationFactor() const { return FBlendingDestinationFactor; }
    void SetBlendingDestinationFactor(TBlendingDestinationFactor factor) { Change(FBlendingDestinationFactor, factor); }
    const TTarnColor& BlendingConstantColor() const { return FBlendingConstantColor; }
    void SetBlendingConstantColor(const TTarnColor& color) { Change(FBlendingConstantColor, color); }

    /// In radians, counter-clockwise.
    float Rotation() const { return FRotation; }
    void SetRotation(float angle) { Change(FRotation, angle); }
    /// In fractions of the screen rectangle.
    const TVector2& RotationCenter() const { return FRotationCenter; }
    void SetRotationCenter(const TVector2& center) { Change(FRotationCenter, center); }

    /// Leaves out the texture coordinates (s, t) at which ClipLine . (s, t, 1) is negative. Needs shaders.
    bool Clip() const { return FClip; }
    void SetClip(bool clip) { Change(FClip, clip); }
    const TVector3& ClipLine() const { return FClipLine; }
    void SetClipLine(const TVector3& line) { Change(FClipLine, line); }

    bool SmoothScaling() const { return FSmoothScaling; }
    void SetSmoothScaling(bool smooth) { ChangeSampling(FSmoothScaling, smooth); }
    bool RepeatS() const { return FRepeatS; }
    void SetRepeatS(bool repeat) { ChangeSampling(FRepeatS, repeat); }
    bool RepeatT() const { return FRepeatT; }
    void SetRepeatT(bool repeat) { ChangeSampling(FRepeatT, repeat); }

    /// Screen pixels for each image pixel of the corners of Draw3x3.
    float ScaleCorners() const { return FScaleCorners; }
    void SetScaleCorners(float scale) { FScaleCorners = scale; }

    /// Not owned. It takes the place of shaders/Image.*.glsl, and must have the same attributes and uniforms.
    TGLSLProgram* CustomShader() const { return FCustomShader; }
    void SetCustomShader(TGLSLProgram* program) { Change(FCustomShader, program); }

    // Drawing. Without a size the image keeps its own; without an image rectangle all of it is drawn.

    void Draw(float x, float y) { Draw(x, y, FWidth, FHeight); }
    void Draw(const TVector2Integer& position) { Draw(position.X, position.Y); }
    void Draw(float x, float y, float width, float height) { Draw(TFloatRectangle(x, y, width, height)); }
    void Draw(const TRectangle& screenRect) { Draw(screenRect, Rect()); }
    void Draw(const TFloatRectangle& screenRect) { Draw(screenRect, FloatRect()); }
    void Draw(const TRectangle& screenRect, const TRectangle& imageRect);
    void Draw(const TFloatRectangle& screenRect, const TFloatRectangle& imageRect);
    /// Many parts in one call; the lists are equally long.
    void Draw(std::span<const TFloatRectangle> screenRects, std::span<const TFloatRectangle> imageRects);

    void DrawFlipped(const TFloatRectangle& screenRect, bool flipHorizontal, bool flipVertical);
    void DrawFlipped(const TFloatRectangle& screenRect, const TFloatRectangle& imageRect, bool flipHorizontal,
                     bool flipVertical);

    /// Stretches the middle and the sides, but not the corners, whose sizes are (top, right, bottom, left).
    void Draw3x3(const TFloatRectangle& screenRect, const TVector4& corners,
                 const TFloatRectangle& imageRect = TFloatRectangle::Empty());

    // Rendering into the texture, which leaves Image() as it is.

    void RenderToImageBegin(bool setAndRestoreViewport = true);
    void RenderToImageEnd();
    /// Frees the framebuffer, which is otherwise kept for the next time.
    void RenderToImageFree();
    void DrawFrom(TDrawableImage& source, const TFloatRectangle& destinationRect, const TFloatRectangle& sourceRect);

    /// Between these two, which nest, consecutive draws of one image become one call of OpenGL.
    static void BatchingBegin();
    static void BatchingEnd();
    /// Draws what is held back. Call it before drawing by other means.
    static void BatchingFlush();

    static inline TDrawableImageRenderStatistics Statistics;

private:
    struct TRenderTarget;

    template <class T>
    void Change(T& setting, const T& value)
    {
        if (setting != value) {
            BatchingFlushIfNeeded();
            setting = value;
        }
    }

    void ChangeSampling(bool& setting, bool value);
    void BatchingFlushIfNeeded() const;
    void Upload(const TEncodedImage& image);
    void GLContextClose();

    /// With `rotateWithin` the parts turn as one, around the rotation centre of that rectangle.
    void DrawParts(std::span<const TFloatRectangle> screenRects, std::span<const TFloatRectangle> imageRects,
                   const TFloatRectangle* rotateWithin);

    TImageRef FImage;
    std::string FUrl;
    uint32_t FWidth = 0;
    uint32_t FHeight = 0;
    TAlphaChannel FImageAlpha = TAlphaChannel::acNone;
    bool FTextureHasOnlyAlpha = false;

    TTarnColor FColor = White;
    TAutoAlphaChannel FAlpha = TAutoAlphaChannel::acAuto;
    TBlendingSourceFactor FBlendingSourceFactor = TBlendingSourceFactor::bsSrcAlpha;
    TBlendingDestinationFactor FBlendingDestinationFactor = TBlendingDestinationFactor::bdOneMinusSrcAlpha;
    TTarnColor FBlendingConstantColor = White;
    float FRotation = 0;
    TVector2 FRotationCenter{0.5f, 0.5f};
    bool FClip = false;
    TVector3 FClipLine;
    bool FSmoothScaling;
    bool FRepeatS = false;
    bool FRepeatT = false;
    float FScaleCorners = 1;
    TGLSLProgram* FCustomShader = nullptr;

    TGLTexture FTexture;
    std::unique_ptr<TRenderTarget> FRenderTarget;
    TSubscription FContextClose;
};

} // namespace tarn
