#pragma once

#include "images/CompositeImage.h"
#include "images/GPUCompressedImage.h"
#include "images/Image.h"

// Uploads of single levels to the texture that is bound to `target`: GL_TEXTURE_2D or a side of a cube map.
// Each returns the number of bytes it sent.

namespace tarn {

int64_t TarnTexImage2D(uint32_t target, uint32_t level, const TTarnImage& image);
/// The same, resampled if the image is not of that size.
int64_t TarnTexImage2D(uint32_t target, uint32_t level, const TTarnImage& image, uint32_t width, uint32_t height);

/// Sends one layer of the image. Raises ECannotLoadCompressedTexture.
int64_t glCompressedTextureImage2D(uint32_t target, uint32_t level, const TGPUCompressedImage& image,
                                   uint32_t layer = 0);

/// All levels, for a context that cannot generate them.
int64_t TarnBuild2DMipmaps(uint32_t target, const TTarnImage& image);

/// Whether the composite, which may be null, has mipmaps for that type of texture. Warns of those that cannot be used.
bool HasMipmapsFromComposite(const TCompositeImage* composite, TCompositeType type);

/// Ends the bound texture's chain of levels where the composite's ends, or where a base of `baseSize` has shrunk to one
/// pixel. Returns the number of levels.
uint32_t LimitMipmapLevels(uint32_t target, const TCompositeImage& composite, uint32_t baseSize);

} // namespace tarn
