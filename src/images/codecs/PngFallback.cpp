/*
 * Decodes and encodes PNG through the stb headers, whose functions are compiled as statics into
 * this unit. Decoding reads the header first and checks the claimed size, then loads 8-bit or
 * 16-bit samples and copies them row by row into a new image. Encoding passes the image's own
 * memory to stb and writes the returned buffer to the stream. Buffers that stb allocates are
 * released by scope guards, so an exception on the way does not leak them.
 */
#include "base/Guards.h"
#include "base/stream/OutputStream.h"
#include "images/codecs/Codecs.h"
#include "images/codecs/Raster.h"

#pragma GCC diagnostic ignored "-Wunused-function"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace tarn {
namespace {

// Reports the reason that stb recorded last, so call it directly after the stb call that failed.
[[noreturn]] void ThrowDecodeError()
{
    throw EInvalidImageFormat(stbi_failure_reason() ? stbi_failure_reason() : "the data is damaged");
}

template <class TSample>
std::unique_ptr<TTarnImage> Decode(std::span<const stbi_uc> data,
                                   TSample* (*load)(const stbi_uc*, int, int*, int*, int*, int))
{
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 0 asks for the channels as the file has them, so channels can be 1 to 4 and also
    // sets the class of the image.
    TSample* samples = load(data.data(), data.size(), &width, &height, &channels, 0);
    if (!samples)
        ThrowDecodeError();
    const TScopeExit release([&] { stbi_image_free(samples); });

    constexpr bool IsWide = sizeof(TSample) > 1;
    auto image = (IsWide ? NewFloatImage : NewByteImage)(channels, width, height);
    const size_t rowSamples = size_t(width) * channels;
    for (int y = 0; y < height; ++y) {
        const std::span row(samples + y * rowSamples, rowSamples);
        if constexpr (IsWide)
            std::ranges::transform(row, RowFromTop<float>(*image, y), [](TSample sample) { return sample / 65535.0f; });
        else
            std::ranges::copy(row, RowFromTop(*image, y));
    }
    return image;
}

} // namespace

std::unique_ptr<TTarnImage> DecodePngFallback(std::string_view data)
{
    // Deflate packs 1032 bytes into one at best.
    constexpr int MaxPixelsPerByte = 1032 * 8;

    // stb takes the length as an int, so longer data is cut at INT_MAX rather than passed as a
    // negative number.
    const std::span bytes(reinterpret_cast<const stbi_uc*>(data.data()), std::min<size_t>(data.size(), INT_MAX));
    int width = 0;
    int height = 0;
    if (!stbi_info_from_memory(bytes.data(), bytes.size(), &width, &height, nullptr))
        ThrowDecodeError();
    // A pixel may take a single bit, so one byte of file can stand for at most 1032 * 8 = 8256
    // pixels.
    CheckClaimedSize(width, height, data.size(), MaxPixelsPerByte);

    // The 8-bit loader would reduce 16-bit samples to bytes, so wide files take the other loader
    // and become floats.
    if (stbi_is_16_bit_from_memory(bytes.data(), bytes.size()))
        return Decode(bytes, stbi_load_16_from_memory);
    return Decode(bytes, stbi_load_from_memory);
}

void EncodePngFallback(const TTarnImage& image, TOutputStream& stream)
{
    // The encoder counts bytes in an int.
    CheckSaveSize(image, 16384, "PNG without libpng");

    int size = 0;
    // Rows lie bottom-up in memory: encoding starts at the top row, and the negative stride steps
    // back through memory to each lower one.
    unsigned char* bytes = stbi_write_png_to_mem(RowFromTop(image, 0), -static_cast<int>(image.RowSize()),
                                                 image.Width(), image.Height(), image.ColorComponentsCount(), &size);
    if (!bytes)
        throw std::bad_alloc();
    const TScopeExit release([&] { STBIW_FREE(bytes); });
    stream.Write(BytesOf(std::span(bytes, size)));
}

} // namespace tarn
