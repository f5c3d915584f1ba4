#pragma once

#include <cstdint>
#include <memory>

namespace tarn {

class TGPUCompressedImage;
class TTarnImage;

/// Fills the image from level 0 of a 2D texture, which it leaves bound. A texture of another size is resampled.
void SaveTextureContents(TTarnImage& image, uint32_t texture);

/// Has the driver decode the image. Raises ECannotDecompressTexture.
std::unique_ptr<TTarnImage> GLDecompressTexture(const TGPUCompressedImage& image);

} // namespace tarn
