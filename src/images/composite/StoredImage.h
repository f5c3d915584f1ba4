#pragma once

#include "base/Errors.h"
#include "base/stream/ByteReader.h"
#include "images/GPUCompressedImage.h"
#include "images/Image.h"

// What the readers of DDS, KTX and ASTC files share.

namespace tarn {

/// The images to be written, which their composite or the caller owns.
using TImagesToSave = std::span<const TEncodedImage* const>;

/// Width, height and depth.
using TImageSize = TVector3Cardinal;

TImageSize NextMipmapSize(const TImageSize& size);

/// Whether the sizes of the mipmaps can be told; warns when they cannot.
bool CheckMipmapsUsable(std::string_view formatName, uint32_t width, uint32_t height);

/// How the rows of an uncompressed image lie in a file.
struct TStoredRows {
    /// In bytes.
    uint64_t RowSize = 0, Padding = 0;
    bool TopRowFirst = false;
    bool LastSliceFirst = false;

    /// Raises EReadError if no file could be that long.
    uint64_t DataSize(const TImageSize& size) const;
};

/// Makes an image only once its data is known to be there, and lets `readRow(fileRow, imageRow)` fill each row.
std::unique_ptr<TTarnImage> ReadStoredRows(TByteReader& in, TTarnImageClass imageClass, const TImageSize& size,
                                           const TStoredRows& rows, auto readRow)
{
    // Nobody needs the padding of the very last row.
    const uint64_t dataSize = rows.DataSize(size);
    in.Require(dataSize - std::min(dataSize, rows.Padding));

    auto image = CreateImage(imageClass, size.X, size.Y, size.Z);
    if (image->IsEmpty())
        return image;

    for (uint32_t z = 0; z < size.Z; ++z)
        for (uint32_t y = 0; y < size.Y; ++y) {
            readRow(in.ReadBytes(rows.RowSize),
                    image->RowPtr(rows.TopRowFirst ? size.Y - 1 - y : y, rows.LastSliceFirst ? size.Z - 1 - z : z));
            in.Skip(std::min<uint64_t>(rows.Padding, in.Remaining()));
        }
    return image;
}

/// For rows that hold the pixels of the class as they are.
std::unique_ptr<TTarnImage> ReadStoredRows(TByteReader& in, TTarnImageClass imageClass, const TImageSize& size,
                                           const TStoredRows& rows);

/// For an image with byte samples.
void SwapRedAndBlue(TTarnImage& image);

/// Raises EReadError if no file could be that long.
uint64_t StoredBlocksSize(TTextureCompression compression, const TImageSize& size);

std::unique_ptr<TGPUCompressedImage> ReadStoredBlocks(TByteReader& in, TTextureCompression compression,
                                                      const TImageSize& size);

/// Runs a reader, and gives a failed check or the end of the data the error class of the format.
template <class EInvalid>
auto WithFormatErrors(std::string_view checkPrefix, auto read)
{
    try {
        return read();
    } catch (const ECheckFailed& error) {
        throw EInvalid("{}{}", checkPrefix, error.Message());
    } catch (const EReadError& error) {
        throw EInvalid("Read error: {}", error.Message());
    }
}

} // namespace tarn
