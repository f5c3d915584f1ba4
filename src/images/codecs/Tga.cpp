/*
 * Reads and writes TGA pictures. DecodeTga relies on the bit depths and palette that IsTga has
 * checked and does not check them again. It reads the palette, unpacks run lengths if there are
 * any, and then converts plain rows of stored pixels into the image, turning them as the
 * descriptor asks. The encoder writes unpacked rows from the top down, as gray or as blue, green,
 * red and perhaps alpha.
 */
#include "base/Lists.h"
#include "base/stream/ByteReader.h"
#include "base/stream/OutputStream.h"
#include "images/codecs/Codecs.h"
#include "images/codecs/Raster.h"

namespace tarn {
namespace {

// Values of the image type without the run-length flag, so type 10 is 8 + 2, packed colour. The
// cast in Kind() can also yield values that are not listed.
enum class TKind : uint8_t { Indexed = 1, Color = 2, Gray = 3 };
constexpr uint8_t RunLengthFlag = 8;

constexpr uint8_t AlphaBitsMask = 0x0F;
constexpr uint8_t RightToLeftFlag = 0x10;
constexpr uint8_t TopDownFlag = 0x20;

// Packed, because it is copied to and from the file as 18 bytes; with padding, FirstPaletteIndex
// would move from offset 3 to 4.
struct [[gnu::packed]] TTgaHeader {
    uint8_t IdLength;
    uint8_t HasPalette;
    uint8_t ImageType;
    uint16_t FirstPaletteIndex;
    uint16_t PaletteLength;
    uint8_t PaletteBits;
    uint16_t OriginX;
    uint16_t OriginY;
    uint16_t Width;
    uint16_t Height;
    uint8_t PixelBits;
    uint8_t Descriptor;

    TKind Kind() const { return static_cast<TKind>(ImageType & ~RunLengthFlag); }
    // Rounds up to whole bytes, so 15-bit pixels take 2.
    size_t PixelSize() const { return (PixelBits + 7) / 8; }
};

bool IsColorDepth(int bits)
{
    return Contains(std::array{15, 16, 24, 32}, bits);
}

TRgba StoredColor(const char* bytes, size_t size, const TTgaHeader& header)
{
    // Files store blue first. Three-byte colours have no alpha and are opaque.
    if (size > 2)
        return {uint8_t(bytes[2]), uint8_t(bytes[1]), uint8_t(bytes[0]), uint8_t(size == 4 ? bytes[3] : 255)};

    const auto color = LoadValue<uint16_t>(bytes);
    // The top bit of a 16-bit colour counts as alpha only if the descriptor declares exactly one
    // attribute bit; otherwise the colour is opaque whatever that bit holds.
    const bool isClear = (header.Descriptor & AlphaBitsMask) == 1 && color < 0x8000;
    return {ScaleToByte(color >> 10 & 31, 31), ScaleToByte(color >> 5 & 31, 31), ScaleToByte(color & 31, 31),
            uint8_t(isClear ? 0 : 255)};
}

std::vector<TRgba> ReadPalette(TByteReader& in, const TTgaHeader& header)
{
    if (!header.HasPalette)
        return {};

    const size_t entrySize = (header.PaletteBits + 7) / 8;
    // Read even when the pixels are not indexes, as colour and gray files may carry a palette too
    // and the pixels start after it.
    const std::string_view entries = in.ReadBytes(header.PaletteLength * entrySize);
    if (header.Kind() != TKind::Indexed)
        return {};

    // Sized for every index that a pixel can hold, 256 or 65536, so that ConvertRow can look
    // colours up without a range check. Entries that would land beyond the end are dropped.
    std::vector<TRgba> palette(size_t{1} << header.PixelBits);
    for (size_t i = 0; i < header.PaletteLength && header.FirstPaletteIndex + i < palette.size(); ++i)
        palette[header.FirstPaletteIndex + i] = StoredColor(&entries[i * entrySize], entrySize, header);
    return palette;
}

/// Packets may go on from one row into the next.
std::string Unpack(TByteReader& in, size_t size, size_t pixelSize)
{
    std::string pixels;
    pixels.reserve(size);
    while (pixels.size() < size) {
        const auto packet = in.Read<uint8_t>();
        // The low seven bits hold the count minus one: 0x83 repeats the next pixel 4 times, 0x03
        // copies 4 pixels. A last packet that is too long is cut to what still fits, so the result
        // has exactly `size` bytes.
        const size_t count = std::min<size_t>((packet & 0x7F) + 1, (size - pixels.size()) / pixelSize);
        if (packet & 0x80) {
            const std::string_view pixel = in.ReadBytes(pixelSize);
            for (size_t i = 0; i < count; ++i)
                pixels += pixel;
        } else {
            pixels += in.ReadBytes(count * pixelSize);
        }
    }
    return pixels;
}

std::unique_ptr<TTarnImage> NewImage(const TTgaHeader& header)
{
    if (header.Kind() == TKind::Indexed)
        return NewExpandedImage("Index8", header.Width, header.Height);
    if (header.Kind() == TKind::Color && header.PixelSize() == 2)
        return NewExpandedImage("A1R5G5B5", header.Width, header.Height);
    // The stored pixel size doubles as the channel count: 1 and 2 for gray without and with alpha,
    // 3 and 4 for colour.
    return NewByteImage(header.PixelSize(), header.Width, header.Height);
}

void ConvertRow(const char* stored, const TTgaHeader& header, std::span<const TRgba> palette, uint8_t* row,
                size_t channels)
{
    const size_t storedSize = header.PixelSize();
    for (size_t x = 0; x < header.Width; ++x, stored += storedSize) {
        TRgba pixel;
        if (header.Kind() == TKind::Color)
            pixel = StoredColor(stored, storedSize, header);
        else if (header.Kind() == TKind::Indexed)
            pixel = palette[storedSize == 1 ? uint8_t(*stored) : LoadValue<uint16_t>(stored)];

        const size_t column = header.Descriptor & RightToLeftFlag ? header.Width - 1 - x : x;
        // Gray pixels are copied as stored. Others pass through TRgba, whose bytes are in image
        // order, and an image of 3 channels simply leaves out the last.
        const char* samples = header.Kind() == TKind::Gray ? stored : reinterpret_cast<const char*>(&pixel);
        std::copy_n(samples, channels, row + column * channels);
    }
}

} // namespace

bool IsTga(std::string_view data)
{
    // The format has no signature at its start, so a header counts as TGA when its fields fit
    // together.
    if (data.size() < sizeof(TTgaHeader))
        return false;

    const auto header = LoadValue<TTgaHeader>(data.data());
    if (header.HasPalette > 1)
        return false;

    const bool hasOneOrTwoBytes = header.PixelBits == 8 || header.PixelBits == 16;
    switch (header.Kind()) {
    case TKind::Indexed: return hasOneOrTwoBytes && header.HasPalette && IsColorDepth(header.PaletteBits);
    case TKind::Color: return IsColorDepth(header.PixelBits);
    case TKind::Gray: return hasOneOrTwoBytes;
    }
    return false;
}

std::unique_ptr<TTarnImage> DecodeTga(std::string_view data)
{
    TByteReader in(data);
    const auto header = in.Read<TTgaHeader>();
    // A run packet holds at best 128 one-byte pixels in 2 bytes, hence 64 pixels per byte.
    CheckClaimedSize(header.Width, header.Height, data.size(), 64);
    in.Skip(header.IdLength);
    const std::vector<TRgba> palette = ReadPalette(in, header);

    const size_t rowSize = header.Width * header.PixelSize();
    std::string unpacked;
    if (header.ImageType & RunLengthFlag) {
        // The reader is moved onto the unpacked pixels, so `unpacked` has to live as long as `in`.
        // From here on both kinds of file look the same.
        unpacked = Unpack(in, rowSize * header.Height, header.PixelSize());
        in = TByteReader(unpacked);
    }
    in.Require(header.Height, rowSize);

    auto image = NewImage(header);
    for (uint32_t y = 0; y < header.Height; ++y) {
        // Without the flag the first stored row is the bottom one.
        uint8_t* row = RowFromTop(*image, header.Descriptor & TopDownFlag ? y : header.Height - 1 - y);
        ConvertRow(in.ReadBytes(rowSize).data(), header, palette, row, image->PixelSize());
    }

    // Without attribute bits the fourth byte is either alpha or padding, and only its values tell which.
    if (header.Kind() == TKind::Color && header.PixelSize() == 4 && !(header.Descriptor & AlphaBitsMask)) {
        // The last row from the top is the first in memory, so a span that starts there covers the
        // whole image.
        const std::span pixels(RowFromTop<TRgba>(*image, header.Height - 1), image->PixelsCount());
        // If every alpha is 0 it was padding, and the image becomes opaque. A single other value
        // keeps all of them as stored.
        if (std::ranges::all_of(pixels, [](const TRgba& pixel) { return pixel.A == 0; }))
            for (TRgba& pixel : pixels)
                pixel.A = 255;
    }
    return image;
}

void EncodeTga(const TTarnImage& image, TOutputStream& stream)
{
    // The header has 16 bits for each side, so this must precede the casts below.
    CheckSaveSize(image, 0xFFFF, "TGA");

    // Few programs read gray with alpha, so that is written as colour.
    const size_t pixelSize = image.HasAlpha() ? 4 : image.PixelSize();
    // Fields left out are zero: no identifier, no palette, origin 0. The 8 in the descriptor is
    // the number of alpha bits.
    stream.WriteLE(TTgaHeader{.ImageType = uint8_t(pixelSize == 1 ? TKind::Gray : TKind::Color),
                              .Width = uint16_t(image.Width()),
                              .Height = uint16_t(image.Height()),
                              .PixelBits = uint8_t(pixelSize * 8),
                              .Descriptor = uint8_t(TopDownFlag | (image.HasAlpha() ? 8 : 0))});

    // For gray only the first byte, blue, is kept; it equals the gray sample, which RgbaRowFromTop
    // copies into all three colours.
    for (uint32_t y = 0; y < image.Height(); ++y)
        for (const TRgba pixel : RgbaRowFromTop(image, y))
            stream.Write(BytesOf(std::array{pixel.B, pixel.G, pixel.R, pixel.A}).substr(0, pixelSize));
}

} // namespace tarn
