/*
 * Turns the bytes of a DDS file into the layout and images of a composite. The checked header
 * gives the layout; its pixel format record, with the DX10 record where there is one, gives a
 * single encoding shared by all the images. One byte reader is passed along and moves forward
 * only, so header, encoding and images must be read in that order. The images lie one cube side
 * after another, each side with its levels from largest to smallest.
 */
#include "base/Log.h"
#include "images/composite/Dds.h"
#include "images/composite/DdsEncoding.h"

namespace tarn {
namespace {

using namespace dds;

/// So many halvings bring any size down to 1.
constexpr uint32_t MaxMipmapsCount = 32;

THeader ReadHeader(TByteReader& in)
{
    Check(in.ReadBytes(Magic.size()) == Magic,
          "DDS file beginning (magic number) invalid, maybe this is not really a DDS file");

    const auto header = in.Read<THeader>();
    Check(header.Size == sizeof(THeader), "DDS header size incorrect");
    Check(header.Flags & DDSD_CAPS, "Missing DDSD_CAPS");
    Check(header.Flags & DDSD_HEIGHT, "Missing DDSD_HEIGHT");
    Check(header.Flags & DDSD_WIDTH, "Missing DDSD_WIDTH");
    Check(header.Flags & DDSD_PIXELFORMAT, "Missing DDSD_PIXELFORMAT");
    return header;
}

// Without DDSCAPS_MIPMAP the stored count is ignored and the file has one level. With it, a
// missing flag or a count of 0 or above 32 is an error, which also bounds the loop over levels in
// ReadImages.
uint32_t MipmapsCountOf(const THeader& header)
{
    if (!(header.Caps & DDSCAPS_MIPMAP))
        return 1;

    Check(header.Flags & DDSD_MIPMAPCOUNT,
          "Missing DDSD_MIPMAPCOUNT, but caps indicate that this DDS image has mipmaps");
    Check(header.Caps & DDSCAPS_COMPLEX, "Missing DDSCAPS_COMPLEX, but caps indicate that this DDS image has mipmaps");
    Check(header.MipMapCount != 0, "Specified mipmaps, but mipmap count is zero");
    Check(header.MipMapCount <= MaxMipmapsCount, "Mipmap count is larger than any image size allows");
    return header.MipMapCount;
}

TCompositeLayout LayoutOf(const THeader& header)
{
    TCompositeLayout layout;
    layout.Width = header.Width;
    layout.Height = header.Height;
    layout.Depth = 1;
    layout.MipmapsCount = MipmapsCountOf(header);
    layout.Mipmaps = layout.MipmapsCount > 1;

    if (header.Caps2 & DDSCAPS2_CUBEMAP) {
        Check(!(header.Caps2 & DDSCAPS2_VOLUME),
              "DDS capabilities indicate CUBEMAP and VOLUME texture at the same time");
        layout.CompositeType = TCompositeType::ctCubeMap;
        // Flag i belongs to position i of StoredCubeMapSides: Caps2 with 0x400 and 0x1000 set
        // gives the sides at positions 0 and 2.
        for (int i = 0; i < CubeMapSidesCount; ++i)
            layout.CubeMapSides.Set(StoredCubeMapSides[i], header.Caps2 & CubeMapSideFlag(i));
        Check(!layout.CubeMapSides.IsEmpty(), "DDS file is a cube map, but all six sides of the cube are missing");
    } else if (header.Caps2 & DDSCAPS2_VOLUME) {
        Check(header.Flags & DDSD_DEPTH, "Missing DDSD_DEPTH, but DDS is a VOLUME texture");
        layout.CompositeType = TCompositeType::ctVolume;
        layout.Depth = header.Depth;
    }

    if (layout.CompositeType != TCompositeType::ctTexture && !(header.Caps & DDSCAPS_COMPLEX))
        WritelnWarning("DDS image",
                       "Missing DDSCAPS_COMPLEX, but caps indicate that this DDS image has cube map or volume");
    return layout;
}

TEncoding ReadEncoding(TByteReader& in, const TPixelFormatRecord& format)
{
    Check(format.Size == sizeof(TPixelFormatRecord), "Incorrect size of DDS pixel format record");

    const bool extended = (format.Flags & DDPF_FOURCC) && BytesOf(format.FourCC) == "DX10";
    if (!extended)
        return {format, 0};

    // The first picture of an array comes first, whole.
    const auto header = in.Read<THeaderDX10>();
    if (header.ArraySize > 1)
        WritelnWarning("DDS", "The file is an array of {} pictures: only the first is shown", header.ArraySize);
    return {format, header.DxgiFormat};
}

/// Tools disagree on what the size means for the other compressions, and for PVRTC with mipmaps.
void CheckLinearSize(const THeader& header, const TCompositeLayout& layout, TTextureCompression compression)
{
    const bool isPvrtc =
        compression >= TTextureCompression::tcPvrtc1_4bpp_RGB && compression <= TTextureCompression::tcPvrtc2_2bpp;
    const uint32_t stated = header.Flags & DDSD_LINEARSIZE ? header.PitchOrLinearSize : 0;
    if (stated == 0 || stated == 0xFFFFFFFF || !(IsS3TC(compression) || (isPvrtc && !layout.Mipmaps)))
        return;

    // For a 64x64 DXT1 picture this is 16 x 16 blocks of 8 bytes, 2048 in all. A mismatch only
    // warns.
    const uint64_t computed = StoredBlocksSize(compression, {layout.Width, layout.Height, layout.Depth});
    if (stated != computed)
        WritelnWarning(
            "DDS",
            "Incorrect size for GPU compressed texture (DDS says {}, calculated should be {}, compression is {})",
            stated, computed, TextureCompressionToString(compression));
}

void ReadImages(TByteReader& in, std::string_view url, TCompositeImage& composite)
{
    const THeader header = ReadHeader(in);
    static_cast<TCompositeLayout&>(composite) = LayoutOf(header);
    const TEncoding encoding = ReadEncoding(in, header.PixelFormat);

    // MipmapsCount keeps the count of the file even when the mipmaps prove unusable, because the
    // loop below needs it to step over the levels that are not kept.
    composite.Mipmaps = composite.Mipmaps && CheckMipmapsUsable("DDS", composite.Width, composite.Height);
    if (encoding.Compression())
        CheckLinearSize(header, composite, *encoding.Compression());

    const uint32_t pitch = header.Flags & DDSD_PITCH ? header.PitchOrLinearSize : 0;
    // Outside a cube map no side is set, so the count of 0 is raised to 1.
    const int sides = std::max(std::popcount(composite.CubeMapSides.Bits()), 1);
    for (int side = 0; side < sides; ++side) {
        TImageSize size(composite.Width, composite.Height, composite.Depth);
        for (uint32_t level = 0; level < composite.MipmapsCount; ++level, size = NextMipmapSize(size)) {
            if (level == 0 || composite.Mipmaps) {
                // The stated pitch belongs to the largest level; the smaller ones get 0, which
                // means rows without gaps.
                composite.Images.push_back(encoding.ReadImage(in, size, level == 0 ? pitch : 0));
                composite.Images.back()->SetUrl(std::string(url) + "[subimage]");
            } else if (side + 1 < sides) {
                // Skipping serves only to reach the next side, so the last side needs no bytes
                // after its first level. With six sides of three levels and unusable mipmaps, 6
                // images are read and 10 skipped.
                encoding.SkipImage(in, size);
            }
        }
    }
}

} // namespace

void ReadDDS(std::string_view data, std::string_view url, TCompositeImage& composite)
{
    TByteReader in(data);
    WithFormatErrors<EInvalidDDS>("Wrong DDS file: ", [&] { ReadImages(in, url, composite); });
}

} // namespace tarn
