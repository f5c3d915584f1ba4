#pragma once

#include "base/Errors.h"

namespace tarn {

struct EImagePosOutOfRange : EError {
    using EError::EError;
};

struct EImageLerpError : EError {
    using EError::EError;
};

struct EImageLerpInvalidClasses : EImageLerpError {
    using EImageLerpError::EImageLerpError;
};

struct EImageLerpDifferentSizes : EImageLerpError {
    using EImageLerpError::EImageLerpError;
};

struct EImageAssignmentError : EError {
    using EError::EError;
};

struct EImageDrawError : EError {
    using EError::EError;
};

struct ECannotDecompressTexture : EError {
    using EError::EError;
};

struct EImageLoadError : EError {
    using EError::EError;
};

/// The data is not what its format prescribes.
struct EInvalidImageFormat : EImageLoadError {
    using EImageLoadError::EImageLoadError;
};

/// The image cannot be given in any of the classes that the caller allows.
struct EUnableToLoadImage : EImageLoadError {
    using EImageLoadError::EImageLoadError;
};

/// Sizes whose pixels no memory holds. Such sizes come from files.
struct EImageTooLarge : EImageLoadError {
    using EImageLoadError::EImageLoadError;
};

struct EImageFormatNotSupported : EError {
    using EError::EError;
};

struct EImageSaveError : EError {
    using EError::EError;
};

} // namespace tarn
