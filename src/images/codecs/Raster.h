#pragma once

#include "images/Image.h"
#include "images/ImageErrors.h"

#include <array>
#include <utility>
#include <vector>

// What the codecs share: images seen as files store them, as rows of 1 to 4 channels from the top down.

namespace tarn {

struct TRgba {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    uint8_t A = 255;
};

/// Any byte is a valid index; the entries that a file leaves out are black.
using TPalette = std::array<TRgba, 256>;

/// The channels are gray; gray and alpha; RGB; or RGB and alpha. The pixels are zero.
std::unique_ptr<TTarnImage> NewByteImage(int channels, uint32_t width, uint32_t height);
std::unique_ptr<TTarnImage> NewFloatImage(int channels, uint32_t width, uint32_t height);

/// An RGBA image for pixels that the file holds in a format of which there is no image class.
std::unique_ptr<TTarnImage> NewExpandedImage(std::string_view storedFormat, uint32_t width, uint32_t height);

bool HasFloatSamples(const TTarnImage& image);

/// The first layer of a float image, with as many channels of one byte each.
std::unique_ptr<TTarnImage> WithByteSamples(const TTarnImage& image);

template <class T = uint8_t>
const T* RowFromTop(const TTarnImage& image, uint32_t y)
{
    return reinterpret_cast<const T*>(image.RowPtr(image.Height() - 1 - y));
}

template <class T = uint8_t>
T* RowFromTop(TTarnImage& image, uint32_t y)
{
    return const_cast<T*>(RowFromTop<T>(std::as_const(image), y));
}

/// A row of an image with byte samples, as RGBA.
std::vector<TRgba> RgbaRowFromTop(const TTarnImage& image, uint32_t y);

/// A row of any image, as red, green and blue in turn.
std::vector<float> FloatRgbRowFromTop(const TTarnImage& image, uint32_t y);

/// Sample `index` of a row that packs 1, 2, 4 or 8 bits for each, the leftmost in the highest bits.
inline uint8_t PackedSample(std::string_view row, size_t index, int bits)
{
    const size_t bit = index * bits;
    return (static_cast<uint8_t>(row[bit / 8]) >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
}

/// A sample in 0..maxValue brought to 0..255.
constexpr uint8_t ScaleToByte(uint64_t value, uint64_t maxValue)
{
    return static_cast<uint8_t>((value * 255 + maxValue / 2) / maxValue);
}

/// Raises EInvalidImageFormat unless a file of `dataSize` bytes can hold a picture of the size that it claims, when
/// its compression packs at most `maxPixelsPerByte`. Decoders call it before they allocate.
void CheckClaimedSize(int64_t width, int64_t height, size_t dataSize, uint64_t maxPixelsPerByte);

/// Raises EImageSaveError when a side of the image is longer than the format can store.
void CheckSaveSize(const TTarnImage& image, uint32_t maxSide, std::string_view formatName);

} // namespace tarn
