/*
 * Decodes the merged picture of a PSD file into byte samples, or floats for depths above 8 bits.
 * The sections are read strictly in file order, since each begins where the one before it ended.
 * ReadPlanes collects the needed planes, unpacked, in FBytes; Read then builds the pixels one by
 * one through Pixel, which gathers a value from each plane with Sample. Resources are skipped, and
 * the layers section serves only to tell whether the colours were mixed with white.
 */
#include "base/Scalar.h"
#include "base/stream/ByteReader.h"
#include "images/codecs/Codecs.h"
#include "images/codecs/Raster.h"

namespace tarn {
namespace {

enum class TColorMode : uint16_t { Bitmap = 0, Gray = 1, Indexed = 2, Rgb = 3, Cmyk = 4, Duotone = 8 };

/// Gray or RGB, then alpha.
using TSamples = std::array<float, 4>;

// Expands one PackBits row and appends it to bytes. A code of 2 copies the next 3 bytes, -3
// repeats the next byte 4 times, and -128 does nothing.
void UnpackRow(TByteReader packed, size_t rowSize, std::string& bytes)
{
    const size_t end = bytes.size() + rowSize;
    while (bytes.size() < end) {
        // A count of bytes is signed. NOLINTNEXTLINE(bugprone-signed-char-misuse)
        const int code = packed.Read<int8_t>();
        if (code >= 0)
            bytes += packed.ReadBytes(code + 1);
        else if (code > -128)
            bytes.append(1 - code, packed.Read<char>());
    }
    // The last run may go past the row; cutting it keeps every row at RowSize, on which the
    // offsets in Row depend.
    bytes.resize(end);
}

class TPsdReader {
public:
    explicit TPsdReader(std::string_view data) : FIn(data) {}

    std::unique_ptr<TTarnImage> Read()
    {
        ReadHeader();
        FPalette = ReadSection();
        ReadSection(); // Resources
        ReadLayersSection();
        ReadPlanes();

        const bool isFloat = FDepth > 8;
        // Indexed and CMYK pictures come out as RGB, so CMYK with a fifth plane gives 3 + 1 = 4
        // channels.
        const int channels = (FColorPlanes == 1 && FMode != TColorMode::Indexed ? 1 : 3) + HasAlpha();
        auto image = (isFloat ? NewFloatImage : NewByteImage)(channels, FWidth, FHeight);
        for (uint32_t y = 0; y < FHeight; ++y) {
            // Only the pointer that matches the class of the image is written through; it moves on
            // by one pixel per step.
            uint8_t* bytes = RowFromTop(*image, y);
            float* floats = RowFromTop<float>(*image, y);
            for (uint32_t x = 0; x < FWidth; ++x) {
                const TSamples samples = Pixel(x, y, channels);
                if (isFloat)
                    floats = std::copy_n(samples.begin(), channels, floats);
                else
                    bytes = std::transform(samples.begin(), samples.begin() + channels, bytes,
                                           [](float sample) { return Round<uint8_t>(sample * 255); });
            }
        }
        return image;
    }

private:
    // The first plane after the colours is taken as alpha, and planes beyond it are ignored.
    bool HasAlpha() const { return FPlanes > FColorPlanes; }
    // Rows are padded to whole bytes: 10 pixels of 1 bit take 2. Widening first keeps the product
    // from wrapping at 32 bits.
    size_t RowSize() const { return DivRoundUp(size_t{FWidth} * FDepth, 8); }

    // A section is a big-endian 32-bit length followed by that many bytes.
    std::string_view ReadSection() { return FIn.ReadBytes(FIn.ReadBE<uint32_t>()); }

    void ReadHeader()
    {
        FIn.Skip(4);
        if (const auto version = FIn.ReadBE<uint16_t>(); version != 1)
            throw EInvalidImageFormat("version {} is not supported", version);
        FIn.Skip(6);
        FPlanes = FIn.ReadBE<uint16_t>();
        FHeight = FIn.ReadBE<uint32_t>();
        FWidth = FIn.ReadBE<uint32_t>();
        FDepth = FIn.ReadBE<uint16_t>();
        FMode = static_cast<TColorMode>(FIn.ReadBE<uint16_t>());
        CheckClaimedSize(FWidth, FHeight, FIn.Size(), 512);

        FColorPlanes = ColorPlanes();
        const bool isDepthValid = FMode == TColorMode::Bitmap    ? FDepth == 1
                                  : FMode == TColorMode::Indexed ? FDepth == 8
                                                                 : FDepth == 8 || FDepth == 16 || FDepth == 32;
        // Having fewer planes than the mode needs is refused here, because Pixel reads every
        // colour plane without checking.
        if (!isDepthValid || FPlanes < FColorPlanes)
            throw EInvalidImageFormat("{} channels of {} bits do not fit the colour mode", FPlanes, FDepth);
    }

    int ColorPlanes() const
    {
        switch (FMode) {
        case TColorMode::Bitmap:
        case TColorMode::Gray:
        case TColorMode::Indexed:
        case TColorMode::Duotone: return 1;
        case TColorMode::Rgb: return 3;
        case TColorMode::Cmyk: return 4;
        }
        // Reached when the file holds a mode number with no enumerator, as the cast in ReadHeader
        // accepts any value.
        throw EInvalidImageFormat("colour mode {} is not supported", static_cast<int>(FMode));
    }

    /// A negative count of layers says that the extra channel is the transparency of the merged picture, whose colours
    /// are then mixed with white.
    void ReadLayersSection()
    {
        TByteReader layers(ReadSection());
        // The 6 bytes are a 32-bit length and the 16-bit count of layers. The size test has to
        // come first, so that a short or empty section is not read past its end.
        FIsOnWhite = layers.Size() >= 6 && layers.ReadBE<uint32_t>() != 0 && layers.ReadBE<int16_t>() < 0;
    }

    void ReadPlanes()
    {
        const uint64_t usedRows = uint64_t{FHeight} * (FColorPlanes + HasAlpha());
        const auto compression = FIn.ReadBE<uint16_t>();
        if (compression == 0) {
            FIn.Require(usedRows, RowSize());
            FBytes = FIn.ReadBytes(usedRows * RowSize());
        } else if (compression == 1) {
            // The table has a 2-byte size for each row of every plane, unused planes included. It
            // must be consumed whole for the reader to land on the first packed row.
            TByteReader packedSizes(FIn.ReadBytes(uint64_t{FHeight} * FPlanes * 2));
            for (uint64_t row = 0; row < usedRows; ++row)
                UnpackRow(TByteReader(FIn.ReadBytes(packedSizes.ReadBE<uint16_t>())), RowSize(), FBytes);
        } else {
            throw EInvalidImageFormat("compression {} is not supported", compression);
        }

        // Pixel looks up offsets as high as 256 * 2 + 255 = 767, so a shorter palette cannot be
        // used.
        if (FMode == TColorMode::Indexed && FPalette.size() < 3 * 256)
            throw EInvalidImageFormat("the palette is missing");
    }

    // With a height of 100, row 5 of plane 2 is row 205 of FBytes.
    const char* Row(int plane, uint32_t y) const { return &FBytes[(size_t{FHeight} * plane + y) * RowSize()]; }

    // Integer depths are scaled to 0..1, and a set bit at depth 1 is black. 32-bit samples are
    // floats already and are returned unscaled, so they may lie outside that range.
    float Sample(int plane, size_t x, uint32_t y) const
    {
        const char* row = Row(plane, y);
        switch (FDepth) {
        case 1: return PackedSample({row, RowSize()}, x, 1) ? 0 : 1;
        case 8: return uint8_t(row[x]) / 255.0f;
        case 16: return SwapEndian(LoadValue<uint16_t>(row + 2 * x)) / 65535.0f;
        default: return std::bit_cast<float>(SwapEndian(LoadValue<uint32_t>(row + 4 * x)));
        }
    }

    TSamples Pixel(uint32_t x, uint32_t y, int channels) const
    {
        const int colors = channels - HasAlpha();
        const float alpha = HasAlpha() ? Sample(FColorPlanes, x, y) : 1;
        // Inks are stored inverted, 1 meaning none.
        const float brightness = FMode == TColorMode::Cmyk ? Sample(3, x, y) : 1;

        TSamples samples;
        for (int i = 0; i < colors; ++i) {
            // The palette is planar, so index 7 finds its red at 7, green at 263 and blue at 519.
            samples[i] = FMode == TColorMode::Indexed ? uint8_t(FPalette[256 * i + uint8_t(Row(0, y)[x])]) / 255.0f
                                                      : Sample(i, x, y) * brightness;
            // Undoes stored = colour * alpha + (1 - alpha): a stored 0.75 at alpha 0.5 gives (0.75
            // - 0.5) / 0.5 = 0.5. Alpha 0 is left out to avoid dividing by zero, and the max stops
            // results below black.
            if (FIsOnWhite && alpha > 0 && alpha < 1)
                samples[i] = std::max(0.0f, (samples[i] - (1 - alpha)) / alpha);
        }
        // Written even without an alpha plane; there are at most 3 colours, so the index fits, and
        // Read copies only the channels it needs.
        samples[colors] = alpha;
        return samples;
    }

    TByteReader FIn;
    uint32_t FWidth = 0;
    uint32_t FHeight = 0;
    int FDepth = 0;
    int FPlanes = 0;
    int FColorPlanes = 0;
    TColorMode FMode = TColorMode::Rgb;
    bool FIsOnWhite = false;
    /// All reds, then all greens, then all blues.
    std::string_view FPalette;
    /// One whole plane after another.
    std::string FBytes;
};

} // namespace

// Tests the signature alone, so a file with an unsupported version is still recognised here and
// then refused by ReadHeader with a specific message.
bool IsPsd(std::string_view data)
{
    return data.starts_with("8BPS");
}

std::unique_ptr<TTarnImage> DecodePsd(std::string_view data)
{
    return TPsdReader(data).Read();
}

} // namespace tarn
