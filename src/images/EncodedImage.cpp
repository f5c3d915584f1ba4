/*
 * Owns the pixel block that the image classes share: Allocate replaces it, SwapPixels exchanges it
 * between two images, and TFreePixels releases it. The pointer, the byte count and the three
 * extents change together, so that they keep describing the same data.
 */
#include "images/EncodedImage.h"

#include "images/ImageErrors.h"

#include <cstdlib>

namespace tarn {

// The block comes from calloc, so it has to go back through free, not delete.
void TEncodedImage::TFreePixels::operator()(uint8_t* pixels) const
{
    std::free(pixels);
}

void TEncodedImage::Allocate(uint32_t width, uint32_t height, uint32_t depth, std::optional<uint64_t> size)
{
    // Pixels are addressed with ints.
    constexpr uint32_t MaxExtent = std::numeric_limits<int>::max();
    constexpr uint64_t MaxSize = uint64_t{1} << 36;
    const bool possible = size && *size <= MaxSize && std::max({width, height, depth}) <= MaxExtent;

    // A large block from calloc costs nothing until it is written.
    std::unique_ptr<uint8_t, TFreePixels> pixels;
    // A size of 0 leaves the pointer null, which is what IsEmpty tests, though some extents may be
    // non-zero.
    if (possible && *size > 0)
        pixels.reset(static_cast<uint8_t*>(std::calloc(*size, 1)));
    if (!possible || (*size > 0 && !pixels))
        throw EImageTooLarge("Image size {} x {} x {} is too large", width, height, depth);

    // The old block is released here, after the new one exists, so both are in memory for a
    // moment.
    FRawPixels = std::move(pixels);
    FSize = *size;
    FWidth = width;
    FHeight = height;
    FDepth = depth;
}

void TEncodedImage::SwapPixels(TEncodedImage& other)
{
    // The class and the URL stay with their objects.
    std::swap(FRawPixels, other.FRawPixels);
    std::swap(FSize, other.FSize);
    std::swap(FWidth, other.FWidth);
    std::swap(FHeight, other.FHeight);
    std::swap(FDepth, other.FDepth);
}

void TEncodedImage::NotImplemented(std::string_view methodName) const
{
    throw EInternalError("{} method not implemented for the image class {}", methodName, ClassName());
}

int TEncodedImage::ShownComponents() const
{
    if (FClass == TEncodedImageClass::GPUCompressed)
        return HasAlpha() ? 4 : 3;
    return ImageClassComponentsCount(FClass);
}

} // namespace tarn
