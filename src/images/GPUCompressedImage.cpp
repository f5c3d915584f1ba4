/*
 * Stores GPU blocks of one compression, copies them, flips S3TC data in place and hands
 * decompression to the DecompressTexture hook. A flip takes two passes: the pixel rows inside each
 * block are reversed first, then the rows of blocks within each layer. Neither pass decodes a
 * colour, so the flip loses no quality.
 */
#include "images/GPUCompressedImage.h"

#include "base/Log.h"
#include "images/Image.h"
#include "images/ImageErrors.h"

#include <cstring>

namespace tarn {
namespace {

constexpr uint32_t S3TCBlockHeight = 4;

/// Reverses the first `rows` of the four groups of bits, one for each pixel row, in a little-endian bit field.
template <int RowBits>
void FlipBitRows(uint8_t* field, int rows)
{
    constexpr uint64_t RowMask = (uint64_t{1} << RowBits) - 1;
    // Four rows of 8, 12 or 16 bits take 4, 6 or 8 bytes, so the field fits into 64 bits.
    constexpr size_t FieldSize = RowBits * S3TCBlockHeight / 8;

    uint64_t bits = 0;
    std::memcpy(&bits, field, FieldSize);
    // Four rows swap 0 with 3 and 1 with 2; three rows swap 0 with 2; one row stays.
    for (int low = 0, high = rows - 1; low < high; ++low, --high) {
        // XORing both places with their difference swaps them. For 8-bit rows, 0x04030201 has the
        // difference 0x05 between rows 0 and 3 and becomes 0x01030204; the next turn gives
        // 0x01020304.
        const uint64_t difference = (bits >> low * RowBits ^ bits >> high * RowBits) & RowMask;
        bits ^= difference << low * RowBits | difference << high * RowBits;
    }
    std::memcpy(field, &bits, FieldSize);
}

void FlipS3TCBlock(std::span<uint8_t> block, TTextureCompression compression, int rows)
{
    // The alpha indexes of DXT5 follow two end points; the colour indexes end every kind of block.
    if (compression == TTextureCompression::tcDxt3)
        FlipBitRows<16>(block.data(), rows);
    else if (compression == TTextureCompression::tcDxt5)
        FlipBitRows<12>(block.data() + 2, rows);
    FlipBitRows<8>(block.last(4).data(), rows);
}

void ReverseRows(std::span<uint8_t> layer, size_t rowSize)
{
    // With an odd number of rows the middle one stays in place. The layer must hold at least one
    // row, or the subtraction wraps.
    for (size_t low = 0, high = layer.size() - rowSize; low < high; low += rowSize, high -= rowSize)
        std::swap_ranges(&layer[low], &layer[low + rowSize], &layer[high]);
}

} // namespace

TGPUCompressedImage::TGPUCompressedImage(uint32_t width, uint32_t height, uint32_t depth,
                                         TTextureCompression compression)
    : TEncodedImage(ClassId), FCompression(compression)
{
    Allocate(width, height, depth, CompressedDataSize(compression, width, height, depth));
}

TAlphaChannel TGPUCompressedImage::AlphaChannel(uint8_t) const
{
    // The answer comes from the format, not from the stored blocks, so the tolerance has no
    // effect.
    return TextureCompressionInfo(FCompression).AlphaChannel;
}

std::unique_ptr<TGPUCompressedImage> TGPUCompressedImage::MakeCopy() const
{
    auto copy = std::make_unique<TGPUCompressedImage>(Width(), Height(), Depth(), FCompression);
    std::copy_n(RawPixels(), Size(), copy->RawPixels());
    copy->SetUrl(Url());
    return copy;
}

void TGPUCompressedImage::FlipVertical()
{
    // Leaving on an empty image also keeps the division by Depth() below from seeing a 0.
    if (!IsS3TC(FCompression) || IsEmpty())
        return;
    // At height 6 the second row of blocks holds two rows of pixels and two of padding. Reversing
    // whole blocks would move that padding in among the visible rows.
    if (Height() > S3TCBlockHeight && Height() % S3TCBlockHeight != 0) {
        WritelnWarning("S3TC",
                       "Cannot flip image compressed with S3TC when image height is not a multiple of 4 (or 1, 2, 3). "
                       "Image height is {}",
                       Height());
        return;
    }

    const size_t blockSize = TextureCompressionInfo(FCompression).BlockBytes;
    // At height 8, pixel row 0 goes to row 3 of its block here, and the swap of the block rows
    // below takes it to row 7. Below height 4 just the used rows change places, so the padding
    // stays behind them.
    for (size_t offset = 0; offset < Size(); offset += blockSize)
        FlipS3TCBlock(Bytes().subspan(offset, blockSize), FCompression, std::min(Height(), S3TCBlockHeight));

    const size_t layerSize = Size() / Depth();
    // Heights of 1 to 4 give a single row of blocks, which ReverseRows leaves alone.
    const size_t rowSize = layerSize / DivRoundUp(Height(), S3TCBlockHeight);
    for (size_t offset = 0; offset < Size(); offset += layerSize)
        ReverseRows(Bytes().subspan(offset, layerSize), rowSize);
}

std::unique_ptr<TTarnImage> TGPUCompressedImage::Decompress() const
{
    WritelnLog("",
               "Decompressing GPU-compressed \"{}\", this is usually a waste of time for normal games that should load "
               "textures in format (compressed or not) suitable for current GPU",
               Url());
    // The hook is null until it is set, so it is tested before the call.
    if (!DecompressTexture)
        throw ECannotDecompressTexture("Cannot decompress GPU-compressed texture: no decompressor initialized");
    return DecompressTexture(*this);
}

} // namespace tarn
