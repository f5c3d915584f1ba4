#pragma once

#include "images/Image.h"

// The sizes that the current context accepts for textures.

namespace tarn {

enum class TTextureSizing {
    tsAny,
    tsRequiredPowerOf2,
    /// A power of two that TextureDownscale applies to.
    tsScalablePowerOf2
};

/// Each step above 1 halves the scalable textures, but not to below the minimum.
inline uint32_t TextureDownscale = 1;
inline uint32_t TextureDownscaleMinSize = 16;

uint32_t ResizeToTextureSize(uint32_t size, TTextureSizing sizing);
std::unique_ptr<TTarnImage> ResizeToTextureSize(const TTarnImage& image, TTextureSizing sizing);
bool IsTextureSized(uint32_t width, uint32_t height, TTextureSizing sizing);
bool IsTextureSized(const TEncodedImage& image, TTextureSizing sizing);

// A context that lacks the kind of texture objects to no size.

bool IsTexture3DSized(const TTarnImage& image);

uint32_t ResizeToCubeMapTextureSize(uint32_t size);
bool IsCubeMapTextureSized(uint32_t size);
bool IsCubeMapTextureSized(const TEncodedImage& image);

/// The width or height that a mipmap level must have.
constexpr uint32_t MipmapLevelSize(uint32_t baseSize, uint32_t level)
{
    return level < 32 ? std::max(1u, baseSize >> level) : 1;
}

} // namespace tarn
