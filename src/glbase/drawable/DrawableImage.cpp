/*
 * Draws images as textured quads, and renders into them. The Draw methods end in DrawParts, which
 * turns rectangles into corners in one queue shared by the images; the queue is drawn when another
 * image comes, when batching ends, or at once outside of batching. BatchingFlush reads the image's
 * state at that time, so the state must not change while quads wait. The texture is made on first
 * need from FImage, which stays the source after a context closes. RenderToImageBegin and
 * RenderToImageEnd redirect drawing into that texture and may nest.
 */
#include "glbase/drawable/DrawableImage.h"

#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/Immortal.h"
#include "base/time/FrameProfiler.h"
#include "glbase/GLFeatures.h"
#include "glbase/Primitives2D.h"
#include "glbase/RenderContext.h"
#include "glbase/drawable/ImageQuads.h"
#include "glbase/drawable/NineSlices.h"
#include "glbase/framebuffer/RenderToTexture.h"
#include "glbase/textures/ImageGLFormat.h"
#include "glbase/textures/LoadTexture.h"
#include "glbase/textures/TextureContents.h"
#include "images/ImageFiles.h"
#include "math/Directions.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

/// The quads that wait to be drawn, all of one image. Outside of batching they wait only until the end of the call.
struct TBatch {
    // Counts the unmatched calls of BatchingBegin. Clear leaves it alone, since a flush in the
    // middle of batching must not end the batching.
    int Level = 0;
    TDrawableImage* Image = nullptr;
    std::vector<TQuadCorner> Corners;

    void Clear()
    {
        Image = nullptr;
        Corners.clear();
    }
};

TBatch& Batch()
{
    return Immortal<TBatch>();
}

TTextureFilter FilterOf(const TDrawableImage& image)
{
    if (image.SmoothScaling())
        return {TMinificationFilter::minLinear, TMagnificationFilter::magLinear};
    return {TMinificationFilter::minNearest, TMagnificationFilter::magNearest};
}

TTextureWrap2D WrapOf(const TDrawableImage& image)
{
    const auto mode = [](bool repeat) -> uint32_t { return repeat ? GL_REPEAT : GLFeatures->CLAMP_TO_EDGE; };
    return {mode(image.RepeatS()), mode(image.RepeatT())};
}

/// Keeps what is stretched, the middle and the length of the sides, from sampling the slices next to it.
TFloatRectangle InsetFromCorners(const TFloatRectangle& middle, const TVector4& corners, bool smoothScaling)
{
    // Half the length is the most that a side gives up, so opposite sides can meet but not cross.
    // With smooth scaling, a middle from 8 to 24 shrinks to 8.51 to 23.49; one 0.6 long gives up
    // 0.3 at either side. A side without a corner has no neighbouring slice and keeps its place.
    const auto growth = [&](float corner, float length) {
        return corner > 0 ? -std::min(smoothScaling ? 0.51f : 0.01f, length / 2) : 0;
    };
    return middle.GrowTop(growth(corners.X, middle.Height))
        .GrowRight(growth(corners.Y, middle.Width))
        .GrowBottom(growth(corners.Z, middle.Height))
        .GrowLeft(growth(corners.W, middle.Width));
}

} // namespace

struct TDrawableImage::TRenderTarget {
    TRenderTarget(uint32_t width, uint32_t height, uint32_t texture) : Framebuffer(width, height)
    {
        Framebuffer.SetTexture(texture, GL_TEXTURE_2D);
        Framebuffer.GLContextOpen();
    }

    TGLRenderToTexture Framebuffer;
    /// Rendering into the image may begin again inside, as DrawFrom does; only the outermost pair binds and restores.
    int Depth = 0;
    // Filled just when the outermost begin sets the viewport. RenderToImageEnd empties them, so a
    // later pair that leaves the viewport alone restores nothing old.
    std::optional<TRectangle> ViewportToRestore;
    std::optional<TMatrix4> ProjectionToRestore;
};

std::string TDrawableImageRenderStatistics::ToString() const
{
    return FormatDot("Draw calls: {}, Image draws: {}", DrawCalls, ImageDraws);
}

TDrawableImage::TDrawableImage(TImageRef image, bool smoothScaling)
    : FSmoothScaling(smoothScaling), FContextClose(ApplicationProperties().OnGLContextCloseObject.Subscribe(
                                         Bind<&TDrawableImage::GLContextClose>(this)))
{
    Load(std::move(image));
}

TDrawableImage::TDrawableImage(uint32_t width, uint32_t height, TTarnImageClass storageClass, bool smoothScaling)
    : TDrawableImage(CreateImage(storageClass, width, height), smoothScaling)
{}

TDrawableImage::TDrawableImage(std::string_view url, bool smoothScaling) : TDrawableImage(url, {}, smoothScaling) {}

TDrawableImage::TDrawableImage(std::string_view url, TImageClasses loadAsClass, bool smoothScaling)
    : TDrawableImage(LoadEncodedImage(url, loadAsClass), smoothScaling)
{
    FUrl = url;
}

TDrawableImage::TDrawableImage(std::string_view url, TImageClasses loadAsClass, uint32_t resizeToX, uint32_t resizeToY,
                               TResizeInterpolation interpolation)
    : TDrawableImage(LoadImage(url, loadAsClass, resizeToX, resizeToY, interpolation), true)
{
    FUrl = url;
}

TDrawableImage::~TDrawableImage()
{
    // The batch holds a plain pointer to this image, so its quads are drawn before the image goes.
    BatchingFlushIfNeeded();
}

void TDrawableImage::SetImage(TImageRef image)
{
    if (image.Get() != FImage.Get())
        Load(std::move(image));
    else
        FImage = std::move(image);
}

void TDrawableImage::Load(TImageRef image)
{
    // Waiting quads were meant for the old contents and size. The upload comes before the fields
    // change, so if it raises, the old image and size are kept.
    BatchingFlushIfNeeded();
    if (image && ApplicationProperties().IsGLContextOpen())
        Upload(*image);

    FWidth = image ? image->Width() : 0;
    FHeight = image ? image->Height() : 0;
    FImageAlpha = image ? image->AlphaChannel() : TAlphaChannel::acNone;
    FTextureHasOnlyAlpha = image && ImageHasOnlyAlpha(*image);
    FImage = std::move(image);
}

void TDrawableImage::SetUrl(std::string url)
{
    if (url == FUrl)
        return;

    // FUrl changes after the load, so a URL that failed to load can be tried again.
    Load(url.empty() ? nullptr : LoadEncodedImage(url));
    FUrl = std::move(url);
}

void TDrawableImage::Upload(const TEncodedImage& image)
{
    // Loading into the same texture name keeps a framebuffer that has it attached usable.
    if (FTexture)
        LoadGLGeneratedTexture(FTexture, image, FilterOf(*this), WrapOf(*this), nullptr, true);
    else
        FTexture = LoadGLTexture(image, FilterOf(*this), WrapOf(*this), nullptr, true);
}

void TDrawableImage::PrepareResources()
{
    // Makes the texture when Load ran without an open context or when a context has closed since.
    // It starts from FImage again, so anything rendered into the earlier texture is lost.
    if (!FTexture && FImage && ApplicationProperties().IsGLContextOpen())
        Upload(*FImage);
}

void TDrawableImage::GLContextClose()
{
    // Quads that still wait are dropped, not drawn. The framebuffer goes before the texture
    // attached to it.
    if (Batch().Image == this)
        Batch().Clear();
    RenderToImageFree();
    FTexture.Reset();
}

// Reads the texture, not FImage, so that what was rendered into the image is included.
std::unique_ptr<TTarnImage> TDrawableImage::GetContents(TTarnImageClass imageClass)
{
    PrepareResources();
    if (!FTexture || !FImage)
        throw ECannotSaveTextureContents("TDrawableImage texture was not created for some reason");

    // OpenGL does not convert between gray and colours as images do, so those are read as they are stored.
    const TTarnImageClass storedClass = AsCompressed(*FImage) ? TTarnImageClass::RGBAlpha : FImage->Class();
    // Fewer than 3 components on either side means gray: RGB asked for as one-component gray has a
    // minimum of 1, so it is read as RGB and converted below. RGB asked for as RGBA has 3 and is
    // read directly as RGBA.
    const bool hasGray = std::min(ImageClassComponentsCount(storedClass), ImageClassComponentsCount(imageClass)) < 3;

    auto contents = CreateImage(hasGray ? storedClass : imageClass, FWidth, FHeight);
    if (contents->Class() == FImage->Class())
        contents->AssignProperties(static_cast<const TTarnImage&>(*FImage));
    SaveTextureContents(*contents, FTexture);
    if (contents->Class() == imageClass)
        return contents;
    return ConvertedTextureImage(*contents, imageClass);
}

TAlphaChannel TDrawableImage::FinalAlpha() const
{
    switch (FAlpha) {
    case TAutoAlphaChannel::acNone: return TAlphaChannel::acNone;
    case TAutoAlphaChannel::acTest: return TAlphaChannel::acTest;
    case TAutoAlphaChannel::acBlending: return TAlphaChannel::acBlending;
    // An opacity below 1 needs blending even for an image without alpha: with W at 0.5 and
    // FImageAlpha acNone, the result is acBlending.
    default: return FColor.W < 1 ? TAlphaChannel::acBlending : FImageAlpha;
    }
}

void TDrawableImage::ChangeSampling(bool& setting, bool value)
{
    if (setting == value)
        return;

    Change(setting, value);
    if (FTexture) {
        glBindTexture(GL_TEXTURE_2D, FTexture);
        SetTextureFilter(GL_TEXTURE_2D, FilterOf(*this));
        SetTextureWrap(GL_TEXTURE_2D, WrapOf(*this));
    }
}

void TDrawableImage::Draw(const TRectangle& screenRect, const TRectangle& imageRect)
{
    const auto exact = [](const TRectangle& r) { return TFloatRectangle(r.Left, r.Bottom, r.Width, r.Height); };
    Draw(exact(screenRect), exact(imageRect));
}

void TDrawableImage::Draw(const TFloatRectangle& screenRect, const TFloatRectangle& imageRect)
{
    DrawParts({&screenRect, 1}, {&imageRect, 1}, nullptr);
}

void TDrawableImage::Draw(std::span<const TFloatRectangle> screenRects, std::span<const TFloatRectangle> imageRects)
{
    DrawParts(screenRects, imageRects, nullptr);
}

void TDrawableImage::DrawFlipped(const TFloatRectangle& screenRect, bool flipHorizontal, bool flipVertical)
{
    DrawFlipped(screenRect, FloatRect(), flipHorizontal, flipVertical);
}

void TDrawableImage::DrawFlipped(const TFloatRectangle& screenRect, const TFloatRectangle& imageRect,
                                 bool flipHorizontal, bool flipVertical)
{
    // A flip starts at the far edge with a negative size: Left 0, Width 32 becomes Left 32, Width
    // -32, so the corners run from 32 back to 0. Flipping both ways changes the two axes in turn.
    TFloatRectangle flipped = imageRect;
    if (flipHorizontal)
        flipped = {flipped.Right(), flipped.Bottom, -flipped.Width, flipped.Height};
    if (flipVertical)
        flipped = {flipped.Left, flipped.Top(), flipped.Width, -flipped.Height};
    Draw(screenRect, flipped);
}

void TDrawableImage::Draw3x3(const TFloatRectangle& screenRect, const TVector4& corners,
                             const TFloatRectangle& imageRect)
{
    const TFloatRectangle source = imageRect.IsEmpty() ? FloatRect() : imageRect;
    const TVector4 imageCorners = FitCorners(corners, source);

    auto imageSlices = NineSlices(source, imageCorners);
    auto& [leftBottom, rightBottom, rightTop, leftTop, bottom, top, left, right, middle] = imageSlices;
    // The corners keep their exact slices. The sides take the inset of the middle along their
    // stretched length and keep their full thickness.
    middle = InsetFromCorners(middle, imageCorners, FSmoothScaling);
    for (TFloatRectangle* side : {&bottom, &top})
        *side = {middle.Left, side->Bottom, middle.Width, side->Height};
    for (TFloatRectangle* side : {&left, &right})
        *side = {side->Left, middle.Bottom, side->Width, middle.Height};

    // The scaled corners are fitted again, now to the target, which may be too small for them.
    // Passing screenRect turns the nine parts around one centre.
    DrawParts(NineSlices(screenRect, FitCorners(imageCorners * FScaleCorners, screenRect)), imageSlices, &screenRect);
}

void TDrawableImage::DrawParts(std::span<const TFloatRectangle> screenRects,
                               std::span<const TFloatRectangle> imageRects, const TFloatRectangle* rotateWithin)
{
    if (screenRects.size() != imageRects.size())
        throw EListsDifferentCount("Cannot draw {} parts of an image into {} rectangles", imageRects.size(),
                                   screenRects.size());

    // Counts calls, not parts, and includes those that draw nothing because the image is empty.
    ++Statistics.ImageDraws;
    if (FWidth == 0 || FHeight == 0)
        return;

    TBatch& batch = Batch();
    // The queue holds one image, so the quads of another are drawn first, which also keeps the
    // order of drawing. Alternating between two images therefore costs a draw call at each change.
    if (batch.Image != this)
        BatchingFlush();
    batch.Image = this;

    for (size_t part = 0; part < screenRects.size(); ++part) {
        const TFloatRectangle& screenRect = screenRects[part];
        if (screenRect.Width == 0 || screenRect.Height == 0)
            continue;

        auto positions = RectangleCorners(screenRect);
        if (FRotation != 0) {
            // Without a common frame, each part turns around its own centre. FRotationCenter is a
            // fraction of the frame: (0.5, 0.5) of 100 x 50 at the origin is (50, 25).
            const TFloatRectangle& frame = rotateWithin ? *rotateWithin : screenRect;
            const TVector2 center =
                frame.LeftBottom() + TVector2(FRotationCenter.X * frame.Width, FRotationCenter.Y * frame.Height);
            for (TVector2& position : positions)
                position = RotatePoint2D(position - center, FRotation) + center;
        }

        // Pixels become texture coordinates: pixel 16 of a width of 64 is 0.25.
        const auto pixels = RectangleCorners(imageRects[part]);
        for (size_t i = 0; i < positions.size(); ++i)
            batch.Corners.push_back({positions[i], TVector2(pixels[i].X / FWidth, pixels[i].Y / FHeight)});
    }

    if (batch.Level == 0)
        BatchingFlush();
}

void TDrawableImage::BatchingBegin()
{
    ++Batch().Level;
}

void TDrawableImage::BatchingEnd()
{
    if (Batch().Level == 0)
        throw EError("Calling BatchingEnd without matching BatchingBegin");
    if (--Batch().Level == 0)
        BatchingFlush();
}

void TDrawableImage::BatchingFlush()
{
    TBatch& batch = Batch();
    // Clears on every way out, so quads whose upload raises are not tried again by the next flush.
    const TScopeExit clear = [&batch] { batch.Clear(); };
    if (batch.Corners.empty())
        return;

    const TFrameMetricScope metric(TFrameMetric::fmDrawImage);
    batch.Image->PrepareResources();
    ++Statistics.DrawCalls;
    DrawImageQuads(*batch.Image, batch.Image->FTextureHasOnlyAlpha, batch.Corners);
}

void TDrawableImage::BatchingFlushIfNeeded() const
{
    if (Batch().Image == this)
        BatchingFlush();
}

void TDrawableImage::RenderToImageBegin(bool setAndRestoreViewport)
{
    // The framebuffer takes the name of the texture, so that has to exist first.
    PrepareResources();
    if (FRenderTarget && FRenderTarget->Depth > 0) {
        ++FRenderTarget->Depth;
        return;
    }
    if (!FRenderTarget || FRenderTarget->Framebuffer.Width() != FWidth ||
        FRenderTarget->Framebuffer.Height() != FHeight)
        FRenderTarget = std::make_unique<TRenderTarget>(FWidth, FHeight, FTexture);

    FRenderTarget->Framebuffer.RenderBegin();
    FRenderTarget->Depth = 1;
    if (!setAndRestoreViewport)
        return;

    FRenderTarget->ViewportToRestore = RenderContext->Viewport();
    RenderContext->SetViewport(Rect());

    // The shaders of 2D drawing follow the viewport by themselves.
    if (GLFeatures->EnableFixedFunction) {
        FRenderTarget->ProjectionToRestore = RenderContext->ProjectionMatrix();
        OrthoProjection(FloatRect());
    }
}

void TDrawableImage::RenderToImageEnd()
{
    if (!FRenderTarget || FRenderTarget->Depth == 0)
        return;
    // An inner end leaves the image as the target and just flushes what is batched.
    if (--FRenderTarget->Depth > 0) {
        FlushBatchedDraws();
        return;
    }

    FRenderTarget->Framebuffer.RenderEnd();
    if (const auto viewport = std::exchange(FRenderTarget->ViewportToRestore, std::nullopt))
        RenderContext->SetViewport(*viewport);
    if (const auto projection = std::exchange(FRenderTarget->ProjectionToRestore, std::nullopt))
        RenderContext->SetProjectionMatrix(*projection);
}

void TDrawableImage::RenderToImageFree()
{
    FRenderTarget.reset();
}

void TDrawableImage::DrawFrom(TDrawableImage& source, const TFloatRectangle& destinationRect,
                              const TFloatRectangle& sourceRect)
{
    // Whatever the source's upload may raise, it raises before drawing is redirected.
    source.PrepareResources();

    // Inside an outer pair on this image these calls merely nest, so a series of DrawFrom calls
    // binds the framebuffer once.
    RenderToImageBegin();
    source.Draw(destinationRect, sourceRect);
    RenderToImageEnd();
}

} // namespace tarn
