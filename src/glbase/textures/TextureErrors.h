/*
 * Keeps failures to load a texture, compressed ones included, apart from failures to save its
 * contents.
 */
#pragma once

#include "base/Errors.h"

namespace tarn {

struct ETextureLoadError : EError {
    using EError::EError;
};

struct ECannotLoadCompressedTexture : ETextureLoadError {
    using ETextureLoadError::ETextureLoadError;
};

struct ECannotSaveTextureContents : EError {
    using EError::EError;
};

} // namespace tarn
