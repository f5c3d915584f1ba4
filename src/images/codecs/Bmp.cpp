/*
 * Reads and writes BMP files. The reader parses the headers, channel masks and palette first,
 * which leaves the stream at the pixels, and then picks a row reader by compression and bit depth.
 * The row readers share ReadRow for the stored bytes and TargetRow for the place in the image. The
 * writer emits 24 bits per pixel, or 32 with masks when the image has alpha.
 */
#include "base/Scalar.h"
#include "base/stream/ByteReader.h"
#include "base/stream/OutputStream.h"
#include "images/codecs/Codecs.h"
#include "images/codecs/Raster.h"

namespace tarn {
namespace {

constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t CoreHeaderSize = 12;
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t AlphaHeaderSize = 56;
constexpr uint32_t V4HeaderSize = 108;

// Read straight from the file, so it can hold a number that has no name here. ReadMasks rejects
// those.
enum class TCompression : uint32_t { None = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

/// Red, green, blue and alpha.
using TMasks = std::array<uint32_t, 4>;
constexpr TMasks Masks16 = {0x7C00, 0x03E0, 0x001F, 0};
constexpr TMasks Masks32 = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

// Rows are padded to a multiple of 4 bytes. A width of 3 at 24 bits has 72 bits: (72 + 31) / 32 =
// 3 words, so 12 bytes.
constexpr uint64_t RowSize(uint64_t width, int bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

class TBmpReader {
public:
    explicit TBmpReader(std::string_view data) : FIn(data) {}

    std::unique_ptr<TTarnImage> Read()
    {
        ReadHeaders();
        // Run lengths say nothing in advance about the size of the data, so they skip the check of
        // the row sizes below.
        if (FCompression == TCompression::Rle8 || FCompression == TCompression::Rle4)
            return ReadRunLengths();

        // Checks the data before any image is allocated. The last row is left out, as its padding
        // may be missing; ReadRow checks it.
        FIn.Require(FHeight - 1, RowSize(FWidth, FBits));
        switch (FBits) {
        case 1:
        case 2:
        case 4:
        case 8: return ReadIndexed();
        case 24: return ReadBgr();
        case 16: return ReadMasked<uint16_t>(NewExpandedImage("R5G5B5", FWidth, FHeight));
        case 32: return ReadMasked<uint32_t>(NewByteImage(4, FWidth, FHeight));
        default: throw EInvalidImageFormat("{} bits per pixel are not supported", FBits);
        }
    }

private:
    void ReadHeaders()
    {
        // Skips the signature, the file size and the reserved fields.
        FIn.Seek(10);
        const auto pixelsOffset = FIn.Read<uint32_t>();
        const auto headerSize = FIn.Read<uint32_t>();
        const bool isCore = headerSize == CoreHeaderSize;

        // The core header has unsigned 16-bit sizes, the later ones signed 32-bit sizes. They are
        // kept in 64 bits so that the absolute value of the lowest int32 does not overflow.
        const int64_t width = isCore ? FIn.Read<uint16_t>() : FIn.Read<int32_t>();
        const int64_t height = isCore ? FIn.Read<uint16_t>() : FIn.Read<int32_t>();
        CheckClaimedSize(width, std::abs(height), FIn.Size(), 128);
        FWidth = width;
        FHeight = std::abs(height);
        // A negative height means that the rows are stored from the top down.
        FTopDown = height < 0;

        FIn.Skip(2);
        FBits = FIn.Read<uint16_t>();
        if (headerSize >= InfoHeaderSize)
            FCompression = FIn.Read<TCompression>();
        // Needs the bit depth and the compression, and may move the stream, which is why the
        // palette and the pixels are each sought by position afterwards.
        ReadMasks(headerSize);

        if (FBits <= 8) {
            FIn.Seek(uint64_t{FileHeaderSize} + headerSize);
            ReadPalette(isCore ? 3 : 4, pixelsOffset);
        }
        FIn.Seek(pixelsOffset);
    }

    void ReadMasks(uint32_t headerSize)
    {
        FMasks = FBits == 16 ? Masks16 : Masks32;
        if (FCompression == TCompression::BitFields || FCompression == TCompression::AlphaBitFields) {
            // A plain 40-byte header with BitFields is followed by three masks only. Reading a
            // fourth would take other data for an alpha mask.
            const bool hasAlpha = headerSize >= AlphaHeaderSize || FCompression == TCompression::AlphaBitFields;
            // The masks begin at byte 54, both where they follow a 40-byte header and where they
            // are part of a longer one.
            FIn.Seek(FileHeaderSize + InfoHeaderSize);
            FMasks = {FIn.Read<uint32_t>(), FIn.Read<uint32_t>(), FIn.Read<uint32_t>(),
                      hasAlpha ? FIn.Read<uint32_t>() : 0};
        } else if (FCompression > TCompression::Rle4) {
            throw EInvalidImageFormat("compression {} is not supported", static_cast<uint32_t>(FCompression));
        }
    }

    void ReadPalette(size_t entrySize, size_t end)
    {
        // The palette may be shorter than the bit depth allows, so it also ends where the pixels
        // begin. An entry is stored as blue, green, red, and for all but core headers a fourth
        // byte that is ignored.
        for (int i = 0; i < 1 << FBits && FIn.Position() + entrySize <= end; ++i) {
            const std::string_view bgr = FIn.ReadBytes(entrySize);
            FPalette[i] = {uint8_t(bgr[2]), uint8_t(bgr[1]), uint8_t(bgr[0])};
        }
    }

    /// Some programs leave the padding off the last row.
    std::string_view ReadRow()
    {
        // Only the bytes that hold pixels are required: for 3 pixels of 24 bits that is 9 of the
        // 12, and the read then takes as much of the padding as there is.
        FIn.Require(DivRoundUp(uint64_t{FWidth} * FBits, 8));
        return FIn.ReadBytes(std::min<uint64_t>(RowSize(FWidth, FBits), FIn.Remaining()));
    }

    template <class T>
    T* TargetRow(TTarnImage& image, uint32_t storedRow) const
    {
        // In a bottom-up file of 4 rows, stored row 0 is row 3 from the top.
        return RowFromTop<T>(image, FTopDown ? storedRow : FHeight - 1 - storedRow);
    }

    std::unique_ptr<TTarnImage> ReadIndexed()
    {
        auto image = NewExpandedImage("Index8", FWidth, FHeight);
        for (uint32_t y = 0; y < FHeight; ++y) {
            const std::string_view row = ReadRow();
            TRgba* pixels = TargetRow<TRgba>(*image, y);
            for (uint32_t x = 0; x < FWidth; ++x)
                pixels[x] = FPalette[PackedSample(row, x, FBits)];
        }
        return image;
    }

    std::unique_ptr<TTarnImage> ReadBgr()
    {
        auto image = NewByteImage(3, FWidth, FHeight);
        for (uint32_t y = 0; y < FHeight; ++y) {
            const char* bgr = ReadRow().data();
            uint8_t* rgb = TargetRow<uint8_t>(*image, y);
            for (uint32_t x = 0; x < FWidth; ++x, bgr += 3)
                rgb = std::reverse_copy(bgr, bgr + 3, rgb);
        }
        return image;
    }

    uint8_t Channel(uint32_t pixel, int channel) const
    {
        const uint32_t mask = FMasks[channel];
        if (mask == 0)
            return 0;
        // Moves the masked bits down to bit 0 and scales them by the largest value they can have.
        // The green mask 0x03E0 gives a shift of 5 and a maximum of 31. A mask of 8 bits needs no
        // scaling.
        const int shift = std::countr_zero(mask);
        const uint32_t value = (pixel & mask) >> shift;
        return mask >> shift == 255 ? value : ScaleToByte(value, mask >> shift);
    }

    template <class TStored>
    std::unique_ptr<TTarnImage> ReadMasked(std::unique_ptr<TTarnImage> image)
    {
        uint32_t alphaBits = 0;
        for (uint32_t y = 0; y < FHeight; ++y) {
            const char* row = ReadRow().data();
            TRgba* pixels = TargetRow<TRgba>(*image, y);
            for (size_t x = 0; x < FWidth; ++x) {
                const auto pixel = LoadValue<TStored>(row + x * sizeof(TStored));
                pixels[x] = {Channel(pixel, 0), Channel(pixel, 1), Channel(pixel, 2), Channel(pixel, 3)};
                // Collects the alpha bits of all pixels, so that zero at the end means that none
                // of them was set.
                alphaBits |= pixel & FMasks[3];
            }
        }

        // Without bit fields the fourth byte is either alpha or padding, and only its values tell which.
        if (FMasks[3] == 0 || (alphaBits == 0 && FCompression == TCompression::None))
            for (TRgba& pixel : AllPixels(*image))
                pixel.A = 255;
        return image;
    }

    std::span<TRgba> AllPixels(TTarnImage& image) const
    {
        // The span starts at the bottom row, which comes first in memory, and covers the whole
        // image.
        return {RowFromTop<TRgba>(image, FHeight - 1), size_t{FWidth} * FHeight};
    }

    std::unique_ptr<TTarnImage> ReadRunLengths()
    {
        enum : uint8_t { EndOfRow, EndOfPicture, Jump };
        const int bits = FCompression == TCompression::Rle8 ? 8 : 4;

        auto image = NewExpandedImage("Index8", FWidth, FHeight);
        // Pixels that the runs jump over or never reach keep the first palette colour.
        std::ranges::fill(AllPixels(*image), FPalette[0]);

        for (uint64_t x = 0, y = 0; y < FHeight;) {
            // A run repeats the samples of its one byte.
            const auto paint = [&](std::string_view samples, size_t count) {
                TRgba* pixels = TargetRow<TRgba>(*image, y);
                // Samples beyond the right edge are dropped. The modulo makes the one byte of a
                // run repeat: with 4 bits it alternates between two samples, with 8 bits it is
                // always the same one.
                for (size_t i = 0; i < count && x < FWidth; ++i)
                    pixels[x++] = FPalette[PackedSample(samples, i % (samples.size() * 8 / bits), bits)];
            };

            if (const auto runLength = FIn.Read<uint8_t>()) {
                paint(FIn.ReadBytes(1), runLength);
            } else if (const auto code = FIn.Read<uint8_t>(); code == EndOfRow) {
                x = 0;
                ++y;
            } else if (code == EndOfPicture) {
                break;
            } else if (code == Jump) {
                // Moves right and down from the current position. A jump below the last row ends
                // the loop.
                x += FIn.Read<uint8_t>();
                y += FIn.Read<uint8_t>();
            } else {
                // Other codes count literal samples, padded to 16 bits. Five samples of 8 bits are
                // 40 bits, so 3 words or 6 bytes; five of 4 bits take 4 bytes.
                paint(FIn.ReadBytes(DivRoundUp(code * bits, 16) * 2), code);
            }
        }
        return image;
    }

    TByteReader FIn;
    uint32_t FWidth = 0;
    uint32_t FHeight = 0;
    bool FTopDown = false;
    int FBits = 0;
    TCompression FCompression = TCompression::None;
    TMasks FMasks{};
    TPalette FPalette;
};

void WriteHeaders(const TTarnImage& image, int bits, TOutputStream& stream)
{
    constexpr int32_t PixelsPerMeter = 2835;
    const bool hasAlpha = bits == 32;
    const uint32_t headerSize = hasAlpha ? V4HeaderSize : InfoHeaderSize;
    const uint32_t pixelsOffset = FileHeaderSize + headerSize;
    // Computed in 64 bits, because the file size has to fit the 32-bit field of the header.
    const uint64_t pixelsSize = RowSize(image.Width(), bits) * image.Height();
    if (pixelsOffset + pixelsSize > std::numeric_limits<uint32_t>::max())
        CheckSaveSize(image, 0, "BMP");

    stream.Write("BM");
    stream.WriteLE(std::array<uint32_t, 3>{uint32_t(pixelsOffset + pixelsSize), 0, pixelsOffset});
    stream.WriteLE(std::array<uint32_t, 3>{headerSize, image.Width(), image.Height()});
    stream.WriteLE(std::array<uint16_t, 2>{1, uint16_t(bits)});
    stream.WriteLE(hasAlpha ? TCompression::BitFields : TCompression::None);
    stream.WriteLE(std::array<uint32_t, 5>{uint32_t(pixelsSize), PixelsPerMeter, PixelsPerMeter, 0, 0});
    if (hasAlpha) {
        stream.WriteLE(Masks32);
        // The colour space "sRGB", which needs neither end points nor gamma.
        stream.Write("BGRs");
        // Fills up the header: 40 bytes of common fields, 16 of masks and 4 of colour space leave
        // 48 of the 108.
        stream.WriteLE(std::array<uint32_t, 12>{});
    }
}

} // namespace

bool IsBmp(std::string_view data)
{
    return data.starts_with("BM");
}

std::unique_ptr<TTarnImage> DecodeBmp(std::string_view data)
{
    return TBmpReader(data).Read();
}

void EncodeBmp(const TTarnImage& image, TOutputStream& stream)
{
    const size_t pixelSize = image.HasAlpha() ? 4 : 3;
    WriteHeaders(image, pixelSize * 8, stream);

    const std::string padding(RowSize(image.Width(), pixelSize * 8) - image.Width() * pixelSize, '\0');
    // The height is written as a positive number, so the rows go out from the bottom up. Testing
    // before the decrement lets the unsigned counter end after row 0.
    for (uint32_t y = image.Height(); y-- > 0;) {
        // Blue comes first in the file, which also fits the masks in the header. Without alpha the
        // fourth byte is cut off.
        for (const TRgba pixel : RgbaRowFromTop(image, y))
            stream.Write(BytesOf(std::array{pixel.B, pixel.G, pixel.R, pixel.A}).substr(0, pixelSize));
        stream.Write(padding);
    }
}

} // namespace tarn
