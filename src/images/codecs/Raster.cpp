/*
 * Creates images by channel count, hands their rows to encoders in one common pixel layout, and
 * checks sizes on the way in and out. Rows are reached through RowFromTop, which turns y around
 * because row 0 in memory is the bottom one. A decoder first passes the claimed size through
 * CheckClaimedSize and only then creates its image, so that a tiny file cannot demand a huge
 * allocation. Encoders with a limit on sides call CheckSaveSize before they write.
 */
#include "images/codecs/Raster.h"

#include "base/Log.h"
#include "base/Scalar.h"

namespace tarn {

std::unique_ptr<TTarnImage> NewByteImage(int channels, uint32_t width, uint32_t height)
{
    return CreateImage(ByteImageClass(channels), width, height);
}

std::unique_ptr<TTarnImage> NewFloatImage(int channels, uint32_t width, uint32_t height)
{
    return CreateImage(FloatImageClass(channels), width, height);
}

std::unique_ptr<TTarnImage> NewExpandedImage(std::string_view storedFormat, uint32_t width, uint32_t height)
{
    WritelnLog("", "Converting pixel format {} -> {}", storedFormat, "A8R8G8B8");
    return NewByteImage(4, width, height);
}

bool HasFloatSamples(const TTarnImage& image)
{
    return FloatImageClasses.Contains(image.Class());
}

std::unique_ptr<TTarnImage> WithByteSamples(const TTarnImage& image)
{
    auto bytes = NewByteImage(image.ColorComponentsCount(), image.Width(), image.Height());
    const size_t rowSamples = size_t{image.Width()} * image.ColorComponentsCount();
    for (uint32_t y = 0; y < image.Height(); ++y) {
        const float* samples = RowFromTop<float>(image, y);
        std::transform(samples, samples + rowSamples, RowFromTop(*bytes, y),
                       [](float sample) { return Round<uint8_t>(sample * 255.0); });
    }
    return bytes;
}

std::vector<TRgba> RgbaRowFromTop(const TTarnImage& image, uint32_t y)
{
    const int channels = image.ColorComponentsCount();
    // With a step of 0, gray images give sample 0 for red, green and blue alike. An even channel
    // count means that the last sample is alpha; otherwise the default of 255 stays.
    const int colorStep = channels >= 3 ? 1 : 0;
    const bool hasAlpha = channels % 2 == 0;

    std::vector<TRgba> row(image.Width());
    const uint8_t* samples = RowFromTop(image, y);
    for (TRgba& pixel : row) {
        pixel = {samples[0], samples[colorStep], samples[2 * colorStep]};
        if (hasAlpha)
            pixel.A = samples[channels - 1];
        samples += channels;
    }
    return row;
}

std::vector<float> FloatRgbRowFromTop(const TTarnImage& image, uint32_t y)
{
    const int channels = image.ColorComponentsCount();
    const bool isFloat = HasFloatSamples(image);
    const uint8_t* bytes = RowFromTop(image, y);

    std::vector<float> row(size_t{image.Width()} * 3);
    for (size_t i = 0; i < row.size(); ++i) {
        // Entry i is component i % 3 of pixel i / 3. With 4 channels, i = 5 reads sample 1 * 4 + 2
        // = 6, the blue of pixel 1; alpha is never reached.
        const size_t source = i / 3 * channels + (channels >= 3 ? i % 3 : 0);
        row[i] = isFloat ? reinterpret_cast<const float*>(bytes)[source] : bytes[source] / 255.0f;
    }
    return row;
}

void CheckClaimedSize(int64_t width, int64_t height, size_t dataSize, uint64_t maxPixelsPerByte)
{
    // Some formats can leave most of a picture unpainted, so a modest size is always believed.
    constexpr uint64_t HarmlessPixels = 2048 * 2048;
    constexpr int64_t MaxSide = std::numeric_limits<int32_t>::max();

    // The limit on the sides also keeps their product below 2^62, so that the multiplication below
    // cannot overflow int64_t.
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
        throw EInvalidImageFormat("the size {} x {} is not valid", width, height);
    // At 64 pixels per byte, 100000 bytes may claim 6400000 pixels, while 1000 bytes fall back on
    // the floor of 4194304.
    if (static_cast<uint64_t>(width * height) > std::max(HarmlessPixels, dataSize * maxPixelsPerByte))
        throw EInvalidImageFormat("{} bytes cannot hold {} x {} pixels", dataSize, width, height);
}

void CheckSaveSize(const TTarnImage& image, uint32_t maxSide, std::string_view formatName)
{
    if (image.Width() > maxSide || image.Height() > maxSide)
        throw EImageSaveError("An image of {} x {} pixels is too large for {}", image.Width(), image.Height(),
                              formatName);
}

} // namespace tarn
