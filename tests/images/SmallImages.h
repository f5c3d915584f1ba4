#pragma once

#include "images/Image.h"

#include <vector>

namespace tarn {

/// Samples as numbers, which a failing test prints readably.
using TSamples = std::vector<int>;

/// An image with byte samples, given bottom row first; its height follows from their number.
template <class TImage>
std::unique_ptr<TImage> ImageOf(uint32_t width, const TSamples& samples)
{
    auto image = std::make_unique<TImage>(width, samples.size() / width / sizeof(typename TImage::TPixel));
    std::copy(samples.begin(), samples.end(), image->RawPixels());
    return image;
}

inline TSamples SamplesOf(const TEncodedImage& image)
{
    return {image.Bytes().begin(), image.Bytes().end()};
}

/// Sets the bytes to 1, 2, 3 and so on.
template <class TImage>
std::unique_ptr<TImage> Numbered(std::unique_ptr<TImage> image)
{
    uint8_t number = 0;
    for (uint8_t& byte : image->Bytes())
        byte = ++number;
    return image;
}

} // namespace tarn
