#pragma once

#include "images/ImageClass.h"

#include <cstdint>
#include <memory>

namespace tarn {

class TGPUCompressedImage;
class TTarnImage;

/// Fills the image from level 0 of a 2D texture, which it leaves bound. A texture of another size is resampled.
void SaveTextureContents(TTarnImage& image, uint32_t texture);

/// Unlike TTarnImage::Assign, it takes any class to any other, as OpenGL does with the pixels that it reads.
std::unique_ptr<TTarnImage> ConvertedTextureImage(const TTarnImage& image, TTarnImageClass imageClass);

/// Has the driver decode the image. Raises ECannotDecompressTexture.
std::unique_ptr<TTarnImage> GLDecompressTexture(const TGPUCompressedImage& image);

} // namespace tarn
