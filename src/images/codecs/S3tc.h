#pragma once

#include <memory>

namespace tarn {

class TGPUCompressedImage;
class TTarnImage;

/// The first layer of a DXT1, DXT3 or DXT5 image as RGBA pixels, without the help of a GPU.
std::unique_ptr<TTarnImage> DecodeS3tc(const TGPUCompressedImage& image);

} // namespace tarn
