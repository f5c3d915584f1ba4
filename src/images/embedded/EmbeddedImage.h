#pragma once

#include "images/Image.h"

#include <array>
#include <initializer_list>

namespace tarn {

/// C++ text for the inside of namespace tarn.
struct TImageSourceCode {
    /// For a header that includes images/Image.h.
    std::string Interface;
    /// For a source file that includes images/embedded/EmbeddedImage.h.
    std::string Implementation;
};

/// Appends the packed pixels and a function called `imageName`, which builds the image on its first call and gives
/// the same one ever after. The name must be an identifier.
void SaveToSourceCode(const TTarnImage& image, std::string_view imageName, TImageSourceCode& code);

/// What the generated function calls: fills an image from its packed planes, one for each byte of a pixel.
void UnpackEmbeddedImage(TTarnImage& image, std::string_view imageName,
                         std::initializer_list<std::span<const uint8_t>> packedPlanes);

} // namespace tarn
