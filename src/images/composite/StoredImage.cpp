/*
 * Moves uncompressed rows and compressed blocks from a byte reader into new images, and computes
 * how many bytes such data takes in a file. Sizes that cannot be computed end in PossibleSize as
 * an EReadError, before an image is made for them. Small helpers for mipmap sizes and channel
 * order complete the set.
 */
#include "images/composite/StoredImage.h"

#include "base/Log.h"

namespace tarn {
namespace {

uint64_t PossibleSize(std::optional<uint64_t> size)
{
    if (!size)
        throw EReadError("The image is larger than any file");
    return *size;
}

} // namespace

// Halves each dimension, rounding down but never below 1: 5 x 2 x 1 becomes 2 x 1 x 1.
TImageSize NextMipmapSize(const TImageSize& size)
{
    return TImageSize::Generate([&](int i) { return std::max(size[i] / 2, 1u); });
}

bool CheckMipmapsUsable(std::string_view formatName, uint32_t width, uint32_t height)
{
    if (IsPowerOf2(width) && IsPowerOf2(height))
        return true;

    WritelnWarning("",
                   "{} image has mipmaps, but width or height are not a power of 2: {} x {}. We will ignore these "
                   "mipmaps, since we cannot determine their size",
                   formatName, width, height);
    return false;
}

uint64_t TStoredRows::DataSize(const TImageSize& size) const
{
    // The padding of the last row is counted too; ReadStoredRows takes it off again when it checks
    // what must be there.
    return PossibleSize(CheckedProduct({RowSize + Padding, size.Y, size.Z}));
}

std::unique_ptr<TTarnImage> ReadStoredRows(TByteReader& in, TTarnImageClass imageClass, const TImageSize& size,
                                           const TStoredRows& rows)
{
    return ReadStoredRows(in, imageClass, size, rows, [](std::string_view fileRow, uint8_t* imageRow) {
        // Copies RowSize bytes, so the caller must give a RowSize that fits in one row of the
        // image class.
        std::memcpy(imageRow, fileRow.data(), fileRow.size());
    });
}

void SwapRedAndBlue(TTarnImage& image)
{
    const std::span<uint8_t> bytes = image.Bytes();
    // Swaps bytes 0 and 2 of each pixel and leaves the others, such as alpha, in place. A pixel
    // must have at least three bytes.
    for (size_t red = 0, step = image.PixelSize(); red < bytes.size(); red += step)
        std::swap(bytes[red], bytes[red + 2]);
}

uint64_t StoredBlocksSize(TTextureCompression compression, const TImageSize& size)
{
    return PossibleSize(CompressedDataSize(compression, size.X, size.Y, size.Z));
}

std::unique_ptr<TGPUCompressedImage> ReadStoredBlocks(TByteReader& in, TTextureCompression compression,
                                                      const TImageSize& size)
{
    // The blocks are taken before the image is made, so a size that StoredBlocksSize rejects never
    // leads to an allocation.
    const std::string_view blocks = in.ReadBytes(StoredBlocksSize(compression, size));
    auto image = std::make_unique<TGPUCompressedImage>(size.X, size.Y, size.Z, compression);
    blocks.copy(reinterpret_cast<char*>(image->RawPixels()), blocks.size());
    return image;
}

} // namespace tarn
