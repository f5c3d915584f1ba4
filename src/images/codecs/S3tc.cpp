/*
 * Unpacks S3 compressed textures on the CPU into RGBA bytes. One reader runs through the blocks of
 * 4 x 4 pixels, left to right and block row by block row, so every block must be read whole even
 * where the image covers only part of it. A block has 8 bytes of colour, with 8 bytes of alpha
 * before them in the formats other than DXT1. Colours are picked by small indexes from a table
 * built between two stored ends.
 */
#include "images/codecs/S3tc.h"

#include "base/stream/ByteReader.h"
#include "images/GPUCompressedImage.h"
#include "images/codecs/Raster.h"

namespace tarn {
namespace {

constexpr uint32_t BlockSide = 4;
using TBlock = std::array<TRgba, BlockSide * BlockSide>;

/// The value at `step` of `steps` on the way between two others.
uint8_t Between(int from, int to, int step, int steps)
{
    // Adding half of `steps` rounds to the nearest value: one step of three from 0 to 255 is (255
    // + 1) / 3 = 85.
    return (from * (steps - step) + to * step + steps / 2) / steps;
}

TRgba Between(TRgba from, TRgba to, int step, int steps)
{
    return {Between(from.R, to.R, step, steps), Between(from.G, to.G, step, steps), Between(from.B, to.B, step, steps)};
}

TRgba FromRgb565(uint16_t color)
{
    return {ScaleToByte(color >> 11, 31), ScaleToByte(color >> 5 & 63, 63), ScaleToByte(color & 31, 31)};
}

TBlock ReadColors(TByteReader& in, TTextureCompression compression)
{
    const auto ends = in.Read<std::array<uint16_t, 2>>();
    const TRgba first = FromRgb565(ends[0]);
    const TRgba last = FromRgb565(ends[1]);

    std::array colors = {first, last, Between(first, last, 1, 3), Between(first, last, 2, 3)};
    // In DXT1 the order of the two raw ends selects the table: when the first is not greater,
    // there is one middle colour, and index 3 is black, clear in the RGBA variant. The comparison
    // relies on the DXT1 values coming first in the enum.
    if (compression <= TTextureCompression::tcDxt1_RGBA && ends[0] <= ends[1]) {
        colors[2] = Between(first, last, 1, 2);
        colors[3] = {0, 0, 0, uint8_t(compression == TTextureCompression::tcDxt1_RGB ? 255 : 0)};
    }

    TBlock block;
    const auto indexes = in.Read<uint32_t>();
    // Two bits per pixel, lowest first: pixel 5 uses bits 10 and 11.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = colors[indexes >> 2 * i & 3];
    return block;
}

uint8_t InterpolatedAlpha(uint64_t alphas, size_t pixel)
{
    // The two ends fill the low 16 bits, followed by sixteen indexes of 3 bits; that of pixel 15
    // takes bits 61 to 63.
    const int first = alphas & 255;
    const int last = alphas >> 8 & 255;
    const int index = alphas >> (16 + 3 * pixel) & 7;
    if (index < 2)
        return index == 0 ? first : last;
    // With ends 255 and 0, index 2 gives (255 * 6 + 3) / 7 = 219. If the first end is not greater,
    // only four values lie between, and indexes 6 and 7 mean 0 and 255.
    if (first > last)
        return Between(first, last, index - 1, 7);
    if (index < 6)
        return Between(first, last, index - 1, 5);
    return index == 6 ? 0 : 255;
}

TBlock ReadBlock(TByteReader& in, TTextureCompression compression)
{
    if (compression <= TTextureCompression::tcDxt1_RGBA)
        return ReadColors(in, compression);

    const auto alphas = in.Read<uint64_t>();
    TBlock block = ReadColors(in, compression);
    for (size_t i = 0; i < block.size(); ++i)
        block[i].A = compression == TTextureCompression::tcDxt3 ? ScaleToByte(alphas >> 4 * i & 15, 15)
                                                                : InterpolatedAlpha(alphas, i);
    return block;
}

} // namespace

std::unique_ptr<TTarnImage> DecodeS3tc(const TGPUCompressedImage& image)
{
    auto decoded = NewByteImage(4, image.Width(), image.Height());
    TByteReader in(BytesOf(image.Bytes()));
    for (uint32_t y = 0; y < image.Height(); y += BlockSide) {
        for (uint32_t x = 0; x < image.Width(); x += BlockSide) {
            const TBlock block = ReadBlock(in, image.Compression());
            // Blocks at the edges are clipped: an image 6 wide takes two columns from its second
            // block.
            for (uint32_t row = 0; row < std::min(BlockSide, image.Height() - y); ++row)
                std::memcpy(decoded->PixelPtr(x, y + row), &block[row * BlockSide],
                            std::min(BlockSide, image.Width() - x) * sizeof(TRgba));
        }
    }
    return decoded;
}

} // namespace tarn
