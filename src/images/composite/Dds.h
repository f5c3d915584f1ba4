#pragma once

#include "images/CompositeImage.h"
#include "images/composite/StoredImage.h"

namespace tarn {

/// Sets the layout of the composite and appends the images. Raises EInvalidDDS.
void ReadDDS(std::string_view data, std::string_view url, TCompositeImage& composite);

/// The first image decides the pixel format.
void WriteDDS(const TCompositeLayout& layout, TImagesToSave images, TOutputStream& stream);

} // namespace tarn
