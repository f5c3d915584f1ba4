#pragma once

#include "images/EncodedImage.h"
#include "images/ImageErrors.h"

// PNG goes through libpng, which is opened on first use, and through a slower codec where the system lacks it.

namespace tarn {

class TOutputStream;

struct EInvalidPNG : EInvalidImageFormat {
    using EInvalidImageFormat::EInvalidImageFormat;
};

struct ELibPngNotAvailable : EError {
    using EError::EError;
};

struct EPngTransformError : EError {
    using EError::EError;
};

/// Whether a libpng that we can use, and the zlib that it needs, are installed.
bool TarnPngInitialized();
bool TarnZLibInitialized();

/// As "1.6.39". Raises ELibPngNotAvailable.
std::string CurrentLibpngVersion();

/// Decodes straight into the allowed class that loses the least. Samples of 16 bits become floats, or bytes when no
/// float class is allowed.
std::unique_ptr<TEncodedImage> LoadPNG(std::string_view data, TImageClasses allowedClasses);

/// For the classes with byte samples.
void SavePNG(const TEncodedImage& image, TOutputStream& stream);
void SavePNG_LibPng(const TEncodedImage& image, TOutputStream& stream, bool interlaced);

/// The byte class that has the channels that libpng gives for the file. None for what is no PNG.
std::optional<TEncodedImageClass> InternalDetectClassPNG(std::string_view data);

} // namespace tarn
