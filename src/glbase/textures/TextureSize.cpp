/*
 * Rounds sizes to what the context accepts. The 2D and cube map checks compare a size with its own
 * rounded value, so check and rounding cannot drift apart. GLFeatures must be set before any of it
 * is called.
 */
#include "glbase/textures/TextureSize.h"

#include "base/Log.h"
#include "base/Scalar.h"
#include "base/url/Uri.h"
#include "glbase/GLFeatures.h"

#include <bit>

namespace tarn {

uint32_t ResizeToTextureSize(uint32_t size, TTextureSizing sizing)
{
    // In 64 bits because the next power of two above 2^31 does not fit in 32.
    uint64_t accepted = size;
    if (sizing != TTextureSizing::tsAny || !GLFeatures->TextureNonPowerOfTwo)
        accepted = std::bit_ceil(accepted);

    // With a downscale of 3 and a minimum of 16, 100 rounds to 128 and drops to 32, while 32 would
    // drop to 8 and is held at 16. Sizes already at or below the minimum are not raised to it. The
    // shift is capped at 63, as a longer one is undefined.
    if (sizing == TTextureSizing::tsScalablePowerOf2 && TextureDownscale > 1 && accepted > TextureDownscaleMinSize)
        accepted = std::max<uint64_t>(accepted >> std::min(TextureDownscale - 1, 63u), TextureDownscaleMinSize);

    return std::min<uint64_t>(accepted, GLFeatures->MaxTextureSize);
}

// Each side is rounded by itself, so the proportions may change.
std::unique_ptr<TTarnImage> ResizeToTextureSize(const TTarnImage& image, TTextureSizing sizing)
{
    const uint32_t width = ResizeToTextureSize(image.Width(), sizing);
    const uint32_t height = ResizeToTextureSize(image.Height(), sizing);
    WritelnLog("Textures", "Resizing 2D texture \"{}\" from {}x{} to {}x{}", UriDisplay(image.Url()), image.Width(),
               image.Height(), width, height);
    return image.MakeResized(width, height);
}

bool IsTextureSized(uint32_t width, uint32_t height, TTextureSizing sizing)
{
    return width == ResizeToTextureSize(width, sizing) && height == ResizeToTextureSize(height, sizing);
}

bool IsTextureSized(const TEncodedImage& image, TTextureSizing sizing)
{
    return IsTextureSized(image.Width(), image.Height(), sizing);
}

bool IsTexture3DSized(const TTarnImage& image)
{
    const auto fits = [](uint32_t size) { return IsPowerOf2(size) && size <= GLFeatures->MaxTexture3DSize; };
    return !GLFeatures->Texture3D || (fits(image.Width()) && fits(image.Height()) && fits(image.Depth()));
}

// Rounds to a power of two even where 2D textures may have other sizes.
uint32_t ResizeToCubeMapTextureSize(uint32_t size)
{
    if (!GLFeatures->TextureCubeMap)
        return size;
    return std::min<uint64_t>(std::bit_ceil(uint64_t{size}), GLFeatures->MaxCubeMapTextureSize);
}

bool IsCubeMapTextureSized(uint32_t size)
{
    return size == ResizeToCubeMapTextureSize(size);
}

bool IsCubeMapTextureSized(const TEncodedImage& image)
{
    return !GLFeatures->TextureCubeMap || (image.Width() == image.Height() && IsCubeMapTextureSized(image.Width()));
}

} // namespace tarn
