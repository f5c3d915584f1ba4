/*
 * Creates uncompressed images by class, sizes them, judges their alpha and compares their pixels.
 * The loops rely on pixels lying without gaps: alpha detection walks all layers as one run, and
 * IsEqual compares one block of bytes. Comparing parts needs a separate step for each row, after a
 * check that both rectangles lie inside their images.
 */
#include "images/Image.h"

#include "images/ImageErrors.h"
#include "images/pixels/PixelFormat.h"

#include <cstring>

namespace tarn {
namespace {

/// Tests the last sample of each pixel.
template <class TFormat>
TAlphaChannel DetectAlphaChannel(const TTarnImage& image, uint8_t tolerance)
{
    // Float samples are brought to the byte scale so that one tolerance serves both: 0.5 becomes
    // 127.5.
    constexpr int ToByteScale = TFormat::IsFloat ? 255 : 1;

    const auto* pixel = TFormat::Row(image, 0);
    for (size_t left = image.PixelsCount(); left > 0; --left, pixel += TFormat::Components) {
        const auto alpha = pixel[TFormat::Components - 1] * ToByteScale;
        // With a tolerance of 5, byte values from 6 to 249 count as blending, and one such pixel
        // settles the answer. An image without pixels falls through to acTest.
        if (alpha > tolerance && alpha < 255 - tolerance)
            return TAlphaChannel::acBlending;
    }
    return TAlphaChannel::acTest;
}

bool HoldsPart(const TTarnImage& image, const TRectangle& part)
{
    // The sums are made in 64 bits: in 32 bits, Left 10 plus Width 4294967290 would wrap to 4 and
    // seem to fit.
    return part.Left >= 0 && part.Bottom >= 0 && int64_t{part.Left} + part.Width <= image.Width() &&
           int64_t{part.Bottom} + part.Height <= image.Height();
}

} // namespace

std::unique_ptr<TTarnImage> CreateImage(TTarnImageClass imageClass, uint32_t width, uint32_t height, uint32_t depth)
{
    // Without a default label, compilers can warn when a new class has no case here.
    switch (imageClass) {
    case TTarnImageClass::Grayscale: return std::make_unique<TGrayscaleImage>(width, height, depth);
    case TTarnImageClass::GrayscaleAlpha: return std::make_unique<TGrayscaleAlphaImage>(width, height, depth);
    case TTarnImageClass::RGB: return std::make_unique<TRGBImage>(width, height, depth);
    case TTarnImageClass::RGBAlpha: return std::make_unique<TRGBAlphaImage>(width, height, depth);
    case TTarnImageClass::GrayscaleFloat: return std::make_unique<TGrayscaleFloatImage>(width, height, depth);
    case TTarnImageClass::GrayscaleAlphaFloat: return std::make_unique<TGrayscaleAlphaFloatImage>(width, height, depth);
    case TTarnImageClass::RGBFloat: return std::make_unique<TRGBFloatImage>(width, height, depth);
    case TTarnImageClass::RGBAlphaFloat: return std::make_unique<TRGBAlphaFloatImage>(width, height, depth);
    case TTarnImageClass::GPUCompressed: break;
    }
    throw EInternalError("{} is not a class of uncompressed images", ImageClassName(imageClass));
}

void TTarnImage::SetSize(uint32_t width, uint32_t height, uint32_t depth)
{
    // The sizes are compared one by one, so going from 2 x 3 to 3 x 2 also gives new, zeroed
    // pixels, although the byte count is the same.
    if (width != Width() || height != Height() || depth != Depth())
        Allocate(width, height, depth, CheckedProduct({width, height, depth, uint64_t(PixelSize())}));
}

TAlphaChannel TTarnImage::AlphaChannel(uint8_t alphaTolerance) const
{
    if (!HasAlpha())
        return TAlphaChannel::acNone;
    return VisitPixelFormat(*this,
                            [&]<class TFormat>(TFormat) { return DetectAlphaChannel<TFormat>(*this, alphaTolerance); });
}

bool TTarnImage::IsEqual(const TTarnImage& image) const
{
    // Equal class and sizes mean equal byte counts, so this order keeps std::equal from reading
    // past the end of the second image.
    return Class() == image.Class() && Dimensions() == image.Dimensions() &&
           std::equal(RawPixels(), RawPixels() + Size(), image.RawPixels());
}

bool TTarnImage::ArePartsEqual(const TRectangle& part, const TTarnImage& image, const TRectangle& imagePart) const
{
    if (Class() != image.Class() || part.Width != imagePart.Width || part.Height != imagePart.Height ||
        !HoldsPart(*this, part) || !HoldsPart(image, imagePart))
        return false;
    // Two parts without area are equal, even in images without pixels, so this comes before the
    // test for empty ones.
    if (part.Width == 0 || part.Height == 0)
        return true;
    // Both parts have an area and fit, so an image can be empty here only through a depth of 0,
    // which leaves no first layer to read.
    if (IsEmpty() || image.IsEmpty())
        return false;

    // The rows of a part are not adjacent in memory unless it spans the full width, so each is
    // compared alone.
    for (int y = 0; y < int(part.Height); ++y)
        if (std::memcmp(PixelPtr(part.Left, part.Bottom + y), image.PixelPtr(imagePart.Left, imagePart.Bottom + y),
                        size_t{part.Width} * PixelSize()) != 0)
            return false;
    return true;
}

bool TTarnImage::ArePartsEqual(const TTarnImage& image, const TRectangle& imagePart) const
{
    return ArePartsEqual(Rect(), image, imagePart);
}

bool TTarnImage::ArePartsEqual(const TRectangle& part, const TTarnImage& image) const
{
    return ArePartsEqual(part, image, image.Rect());
}

uint8_t TGrayscaleImage::GrayscaleColorWhenTreatedAsAlpha() const
{
    return GrayscaleValue(FColorWhenTreatedAsAlpha);
}

TAlphaChannel TGrayscaleImage::AlphaChannel(uint8_t alphaTolerance) const
{
    // This class has one component, so HasAlpha is false and the inherited method would answer
    // acNone. When treated as alpha, the gray sample is also the last sample, the one that
    // DetectAlphaChannel tests.
    return FTreatAsAlpha ? DetectAlphaChannel<TPixelFormat<uint8_t, 1>>(*this, alphaTolerance) : TAlphaChannel::acNone;
}

void TGrayscaleImage::AssignProperties(const TTarnImage& source)
{
    // A source of another class has no such settings, and ours then stay as they are.
    if (const auto* gray = dynamic_cast<const TGrayscaleImage*>(&source)) {
        FTreatAsAlpha = gray->FTreatAsAlpha;
        FColorWhenTreatedAsAlpha = gray->FColorWhenTreatedAsAlpha;
    }
}

} // namespace tarn
