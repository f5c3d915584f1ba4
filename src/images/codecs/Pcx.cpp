/*
 * Decodes PCX pictures, either indexed with up to 8 bits per pixel or with 3 or 4 planes of 8
 * bits. The header gives the layout, the pixels are unpacked in one go if they are compressed, and
 * what follows them is kept aside, since the full palette lies there. Then the rows are converted
 * one by one: indexes go through the palette, and colour planes are interleaved into samples.
 */
#include "base/stream/ByteReader.h"
#include "images/codecs/Codecs.h"
#include "images/codecs/Raster.h"

namespace tarn {
namespace {

// Read from the file as a block, so the fields must keep their order and sizes and have no padding
// between them.
struct [[gnu::packed]] TPcxHeader {
    uint8_t Signature;
    uint8_t Version;
    uint8_t IsCompressed;
    uint8_t BitsPerSample;
    uint16_t Left;
    uint16_t Top;
    uint16_t Right;
    uint16_t Bottom;
    uint16_t Resolution[2];
    char Palette[48];
    uint8_t Reserved;
    uint8_t Planes;
    uint16_t PlaneRowSize;
    char Rest[60];

    // True for 0 planes as well, which DecodePcx therefore rejects separately.
    bool IsIndexed() const { return BitsPerSample * Planes <= 8; }
};
static_assert(sizeof(TPcxHeader) == 128);

TPalette PaletteFromRgb(std::string_view rgb)
{
    TPalette palette;
    for (size_t i = 0; i < rgb.size() / 3; ++i)
        palette[i] = {uint8_t(rgb[3 * i]), uint8_t(rgb[3 * i + 1]), uint8_t(rgb[3 * i + 2])};
    return palette;
}

/// `rest` is what follows the pixels.
TPalette ReadPalette(std::string_view rest, const TPcxHeader& header)
{
    constexpr size_t FullPaletteSize = 256 * 3;
    constexpr char FullPaletteMark = 12;

    const int indexBits = header.BitsPerSample * header.Planes;
    // Up to 16 colours fit the 48 bytes in the header.
    if (indexBits <= 4) {
        const std::string_view rgb = BytesOf(header.Palette);
        TPalette palette = PaletteFromRgb(rgb);
        // Black and white files need not fill the palette in.
        if (indexBits == 1 && rgb.substr(0, 3) == rgb.substr(3, 3))
            palette = {TRgba{0, 0, 0}, TRgba{255, 255, 255}};
        return palette;
    }

    // The palette is the last 768 bytes, with the mark just before it. Counting from the end lets
    // other bytes lie between pixels and palette.
    if (rest.size() > FullPaletteSize && rest[rest.size() - FullPaletteSize - 1] == FullPaletteMark)
        return PaletteFromRgb(rest.substr(rest.size() - FullPaletteSize));
    // A file that ends with its pixels is gray; one that goes on has lost part of its palette.
    if (!rest.empty())
        throw EInvalidImageFormat("the palette after the pixels is cut short or damaged");

    TPalette grays;
    for (int i = 0; i < 256; ++i)
        grays[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
    return grays;
}

/// Runs may go on from one row into the next.
std::string Unpack(TByteReader& in, size_t size)
{
    constexpr uint8_t RunMark = 0xC0;

    std::string bytes;
    while (bytes.size() < size) {
        const auto code = in.Read<uint8_t>();
        // 0xC5 followed by 7 gives five bytes of 7. A single byte from 0xC0 up has to be stored as
        // a run of one, as in 0xC1 0xFF. The last run may overshoot the size by up to 62 bytes,
        // which the rows never reach.
        if (code >= RunMark)
            bytes.append(code - RunMark, in.Read<char>());
        else
            bytes += static_cast<char>(code);
    }
    return bytes;
}

/// Each plane holds some bits of the index, the first plane the lowest.
void ConvertIndexedRow(TByteReader& in, const TPcxHeader& header, const TPalette& palette, std::span<TRgba> pixels)
{
    const std::string_view row = in.ReadBytes(header.PlaneRowSize * header.Planes);
    for (size_t x = 0; x < pixels.size(); ++x) {
        uint8_t index = 0;
        // With four planes of one bit that hold 1, 0, 1, 0 for a pixel, the index is 1 + 4 = 5.
        for (int plane = 0; plane < header.Planes; ++plane)
            index |= PackedSample(row.substr(plane * header.PlaneRowSize), x, header.BitsPerSample)
                     << plane * header.BitsPerSample;
        pixels[x] = palette[index];
    }
}

// Reads each plane at its full stored width, padding included, so that the next one starts in the
// right place. In a picture of 3 planes, plane 1 of pixel 2 lands in sample 2 * 3 + 1 = 7.
void ConvertColorRow(TByteReader& in, const TPcxHeader& header, size_t width, uint8_t* samples)
{
    for (int plane = 0; plane < header.Planes; ++plane) {
        const std::string_view row = in.ReadBytes(header.PlaneRowSize);
        for (size_t x = 0; x < width; ++x)
            samples[x * header.Planes + plane] = row[x];
    }
}

} // namespace

bool IsPcx(std::string_view data)
{
    // Sample sizes of 1, 2, 4 and 8 bits pass; has_single_bit also turns down 0.
    return data.size() >= 4 && data[0] == 10 && uint8_t(data[1]) <= 5 && uint8_t(data[2]) <= 1 &&
           std::has_single_bit(uint8_t(data[3])) && uint8_t(data[3]) <= 8;
}

std::unique_ptr<TTarnImage> DecodePcx(std::string_view data)
{
    TByteReader in(data);
    const auto header = in.Read<TPcxHeader>();
    // The corners belong to the picture: 0 to 319 is 320 pixels.
    const int width = header.Right - header.Left + 1;
    const int height = header.Bottom - header.Top + 1;
    // A run of two bytes yields at most 63 bytes, 504 pixels of one bit, so 252 pixels per byte
    // are within the limit of 256.
    CheckClaimedSize(width, height, data.size(), 256);

    const bool isColor = header.BitsPerSample == 8 && (header.Planes == 3 || header.Planes == 4);
    if (header.Planes == 0 || !(isColor || header.IsIndexed()))
        throw EInvalidImageFormat("{} planes of {} bits are not supported", header.Planes, header.BitsPerSample);
    // Keeps the row converters within a plane's row: 320 pixels of one bit need 40 bytes.
    if (header.PlaneRowSize * 8 < width * header.BitsPerSample)
        throw EInvalidImageFormat("the rows are too short for {} pixels", width);

    const size_t size = size_t{header.PlaneRowSize} * header.Planes * height;
    std::string unpacked;
    std::string_view rest;
    if (header.IsCompressed) {
        unpacked = Unpack(in, size);
        // Must be taken before the reader is replaced by one over the unpacked bytes. Those are
        // declared outside this block because the reader goes on pointing into them.
        rest = in.Rest();
        in = TByteReader(unpacked);
    } else {
        // substr would raise std::out_of_range for a size past the end, so the length is checked
        // first.
        in.Require(size);
        rest = in.Rest().substr(size);
    }

    auto image = isColor ? NewByteImage(header.Planes, width, height) : NewExpandedImage("Index8", width, height);
    const TPalette palette = isColor ? TPalette{} : ReadPalette(rest, header);
    for (int y = 0; y < height; ++y) {
        if (isColor)
            ConvertColorRow(in, header, width, RowFromTop(*image, y));
        else
            ConvertIndexedRow(in, header, palette, {RowFromTop<TRgba>(*image, y), size_t(width)});
    }
    return image;
}

} // namespace tarn
