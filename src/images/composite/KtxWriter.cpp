/*
 * Writes one image to a KTX stream: a header, one key/value pair that tells the orientation, then
 * the data of a single level. WriteKTX rejects an empty list and then calls WriteHeader before
 * WriteLevel, since the stream is written strictly front to back. The byte counts are worked out
 * ahead of the data they describe, so they must use the same PaddingAfter as WritePadded does.
 */
#include "base/Log.h"
#include "base/stream/OutputStream.h"
#include "images/composite/Ktx.h"
#include "images/composite/KtxHeader.h"

namespace tarn {
namespace {

using namespace ktx;

// Compressed images are told apart by their C++ type and get zeros for the values that only
// describe single pixels. The others are looked up by class in PixelLayouts, and a class missing
// there raises EInvalidCompositeImage.
TGLFormat GLFormatOf(const TEncodedImage& image)
{
    if (const auto* compressed = dynamic_cast<const TGPUCompressedImage*>(&image))
        return {0, 1, 0, TextureCompressionToOpenGL(compressed->Compression()), image.HasAlpha() ? gl::RGBA : gl::RGB};

    for (const TPixelLayout& layout : PixelLayouts)
        if (layout.Class == image.Class())
            return layout.GL();
    throw EInvalidCompositeImage("Cannot save to KTX format, unsupported image class {}", image.ClassName());
}

void WritePadded(std::string_view bytes, TOutputStream& stream)
{
    stream.Write(bytes);
    // Takes as many zero bytes as the padding needs, three at most: 9 bytes are followed by 3.
    stream.Write({"\0\0\0", PaddingAfter(bytes.size())});
}

void WriteHeader(const TEncodedImage& image, TOutputStream& stream)
{
    // The zero bytes are added as separate characters, because a literal converted to a string
    // would end at the first one.
    const std::string orientation = std::string(OrientationKey) + '\0' + "S=r,T=u" + '\0';

    THeader header{};
    header.Endianness = NativeEndianness;
    header.GL = GLFormatOf(image);
    header.PixelWidth = image.Width();
    // KTX marks an unused dimension with 0, so a 16 x 1 x 1 image gets height 0 and depth 0.
    // WriteLevel still multiplies by the real sizes.
    header.PixelHeight = image.Height() == 1 ? 0 : image.Height();
    header.PixelDepth = image.Depth() == 1 ? 0 : image.Depth();
    header.NumberOfFaces = 1;
    header.NumberOfMipmapLevels = 1;
    // Counts the length field, the pair and its padding, whereas the length field itself leaves
    // the padding out.
    header.BytesOfKeyValueData = sizeof(uint32_t) + orientation.size() + PaddingAfter(orientation.size());

    stream.Write(Identifier);
    stream.WriteLE(header);
    stream.WriteLE<uint32_t>(orientation.size());
    WritePadded(orientation, stream);
}

void WriteLevel(const TEncodedImage& image, TOutputStream& stream)
{
    const std::string_view bytes = BytesOf(image.Bytes());
    const auto* pixels = dynamic_cast<const TTarnImage*>(&image);
    // Compressed data has no pixel rows; a row size of 0 needs no padding and sends it down the
    // single write below.
    const size_t rowSize = pixels ? pixels->RowSize() : 0;
    const uint64_t padding = PaddingAfter(rowSize);
    // An RGB image of 3 x 2 x 1 has rows of 9 bytes and 3 of padding, so the level takes 18 + 3 *
    // 2 = 24 bytes.
    stream.WriteLE<uint32_t>(bytes.size() + padding * image.Height() * image.Depth());

    LogSpeed(image, padding == 0 ? "SAVE: FAST" : "SAVE: SLOW (needs to add row padding)");
    if (padding == 0)
        return stream.Write(bytes);
    for (size_t offset = 0; offset < bytes.size(); offset += rowSize)
        WritePadded(bytes.substr(offset, rowSize), stream);
}

} // namespace

void WriteKTX(TImagesToSave images, TOutputStream& stream)
{
    if (images.empty())
        throw EInvalidCompositeImage("Cannot save to KTX format, no images (TCompositeImage.Images.Count = 0)");
    if (images.size() > 1)
        WritelnWarning("Saving to KTX more than 1 image not supported yet, only the 1st image in "
                       "TCompositeImage.Images will be saved");

    WriteHeader(*images.front(), stream);
    WriteLevel(*images.front(), stream);
}

} // namespace tarn
