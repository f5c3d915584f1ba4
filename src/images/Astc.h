#pragma once

#include "images/GPUCompressedImage.h"
#include "images/ImageErrors.h"

namespace tarn {

struct EInvalidASTC : EInvalidImageFormat {
    using EInvalidImageFormat::EInvalidImageFormat;
};

/// Reads the blocks of an ASTC file as they are.
std::unique_ptr<TGPUCompressedImage> LoadASTC(std::string_view data);

} // namespace tarn
