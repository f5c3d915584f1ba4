/*
 * Writes a composite as a DDS file: the magic, one header, then the images in the order given. The
 * layout fills the general part of the header and the first image alone fills the pixel format, so
 * all images must share its class or compression. Their order must be the one the reader expects,
 * all levels of one cube side before the next side.
 */
#include "base/stream/OutputStream.h"
#include "images/composite/Dds.h"
#include "images/composite/DdsHeader.h"

namespace tarn {
namespace {

using namespace dds;

THeader HeaderOf(const TCompositeLayout& layout)
{
    // Fields that are not set below, the reserved ones among them, are written as zeros.
    THeader header{};
    header.Size = sizeof(THeader);
    header.Flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    header.Width = layout.Width;
    header.Height = layout.Height;
    header.PixelFormat.Size = sizeof(TPixelFormatRecord);

    if (layout.Mipmaps) {
        header.Flags |= DDSD_MIPMAPCOUNT;
        // Both flags go together: ReadDDS rejects mipmaps without DDSCAPS_COMPLEX.
        header.Caps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
        header.MipMapCount = layout.MipmapsCount;
    }

    if (layout.CompositeType == TCompositeType::ctCubeMap) {
        header.Caps |= DDSCAPS_COMPLEX;
        header.Caps2 = DDSCAPS2_CUBEMAP;
        for (int i = 0; i < CubeMapSidesCount; ++i)
            if (layout.CubeMapSides.Contains(StoredCubeMapSides[i]))
                header.Caps2 |= CubeMapSideFlag(i);
    } else if (layout.CompositeType == TCompositeType::ctVolume) {
        header.Flags |= DDSD_DEPTH;
        header.Caps |= DDSCAPS_COMPLEX;
        header.Caps2 = DDSCAPS2_VOLUME;
        header.Depth = layout.Depth;
    }
    return header;
}

void DescribePixels(const TTarnImage& image, THeader& header)
{
    if (!ByteImageClasses.Contains(image.Class()))
        throw EError("Unable to save image class {} to DDS image", image.ClassName());

    header.Flags |= DDSD_PITCH;
    // Needs the width that HeaderOf has set. Rows are written without gaps, so 5 RGB pixels give a
    // pitch of 15.
    header.PitchOrLinearSize = image.PixelSize() * header.Width;

    const bool inColor = image.ColorComponentsCount() >= 3;
    TPixelFormatRecord& format = header.PixelFormat;
    format.Flags = inColor ? DDPF_RGB : DDPF_LUMINANCE;
    format.RGBBitCount = 8 * image.PixelSize();
    // The masks put red in the lowest byte, which comes first in the file. For gray all three
    // colors share that byte, and alpha, if present, takes the byte after it.
    format.RedMask = 0xFF;
    format.GreenMask = inColor ? 0xFF00 : 0xFF;
    format.BlueMask = inColor ? 0xFF0000 : 0xFF;
    if (image.HasAlpha()) {
        format.Flags |= DDPF_ALPHAPIXELS;
        format.AlphaMask = inColor ? 0xFF000000 : 0xFF00;
    }
}

void DescribeBlocks(const TGPUCompressedImage& image, THeader& header)
{
    // The search goes by compression, not by code, so tcDxt1_RGB finds the second "DXT1" entry.
    // Read back, it becomes tcDxt1_RGBA, the first one.
    const auto code = std::find_if(std::begin(CompressionCodes), std::end(CompressionCodes),
                                   [&](const auto& known) { return known.Compression == image.Compression(); });
    if (code == std::end(CompressionCodes))
        throw EImageSaveError("When saving DDS: Cannot save to DDS with compression {}",
                              TextureCompressionToString(image.Compression()));

    header.Flags |= DDSD_LINEARSIZE;
    header.PitchOrLinearSize = image.Size();
    header.PixelFormat.Flags = DDPF_FOURCC;
    code->FourCC.copy(header.PixelFormat.FourCC.data(), header.PixelFormat.FourCC.size());
}

void WriteTopRowFirst(const TEncodedImage& image, TOutputStream& stream)
{
    if (image.IsEmpty())
        return;

    if (const auto* pixels = dynamic_cast<const TTarnImage*>(&image)) {
        for (uint32_t z = 0; z < image.Depth(); ++z)
            for (int y = image.Height() - 1; y >= 0; --y)
                stream.Write(BytesOf(std::span(pixels->RowPtr(y, z), pixels->RowSize())));
    } else {
        // The caller's image is const, so a copy is flipped.
        const auto flipped = image.CreateCopy();
        flipped->FlipVertical();
        stream.Write(BytesOf(flipped->Bytes()));
    }
}

} // namespace

void WriteDDS(const TCompositeLayout& layout, TImagesToSave images, TOutputStream& stream)
{
    if (images.empty())
        throw EListError("Cannot save to DDS format, no images");

    // The header is complete before the first write, so an unsupported class or compression throws
    // with nothing yet in the stream.
    THeader header = HeaderOf(layout);
    if (const auto* compressed = dynamic_cast<const TGPUCompressedImage*>(images.front()))
        DescribeBlocks(*compressed, header);
    else
        DescribePixels(static_cast<const TTarnImage&>(*images.front()), header);

    stream.Write(Magic);
    stream.WriteLE(header);
    for (const TEncodedImage* image : images)
        WriteTopRowFirst(*image, stream);
}

} // namespace tarn
