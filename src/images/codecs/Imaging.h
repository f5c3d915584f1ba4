#pragma once

#include "images/EncodedImage.h"
#include "images/ImageFormats.h"

// The one door to the codecs of BMP, GIF, JPEG, PCX, PNM, PSD, RGBE, TGA and XPM, and of PNG without libpng.

namespace tarn {

/// The content tells the format, so a file with the extension of another one still loads. Raises EImageLoadError.
std::unique_ptr<TEncodedImage> Load_Imaging(std::string_view data);

/// What the format cannot hold (alpha, colours, precision) is lost. Raises EImageSaveError.
void Save_Imaging(const TEncodedImage& image, TOutputStream& stream, TImageFormat format);

} // namespace tarn
