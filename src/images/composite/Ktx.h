#pragma once

#include "images/CompositeImage.h"
#include "images/composite/StoredImage.h"

namespace tarn {

/// Logs, for each image that is read or written, what work its layout in the file caused.
inline bool LogKTXSpeed = false;

/// Reads version 1 of the format: sets the sizes and mipmaps of the composite, and appends the images level by level.
/// Of a cube map only the first face is taken. Raises EInvalidKTX.
void ReadKTX(std::string_view data, TCompositeImage& composite);

/// Only the first image is written.
void WriteKTX(TImagesToSave images, TOutputStream& stream);

} // namespace tarn
