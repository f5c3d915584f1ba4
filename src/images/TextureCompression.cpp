/*
 * Describes the GPU texture compressions in a constant table and computes how many bytes
 * compressed data takes. Lookups by enumerator index the table directly, while lookups by name or
 * OpenGL code search it and turn the position found back into an enumerator. Sizes are counted in
 * whole blocks, except for PVRTC1, which has its own rule. Nothing here changes state.
 */
#include "images/TextureCompression.h"

#include "base/Errors.h"
#include "base/Scalar.h"
#include "base/text/Strings.h"

namespace tarn {
namespace {

using enum TAlphaChannel;

// Row order must be that of TTextureCompression, since both directions of lookup cast between
// index and enumerator. The numbers after the OpenGL code are block width, block height and bytes
// per block; the flag after the alpha channel is RequiresPowerOf2.
constexpr TTextureCompressionInfo Compressions[] = {
    {"DXT1_RGB", 0x83F0, 4, 4, 8, acNone, false, ".dds"},
    {"DXT1_RGBA", 0x83F1, 4, 4, 8, acTest, false, ".dds"},
    {"DXT3", 0x83F2, 4, 4, 16, acBlending, false, ".dds"},
    {"DXT5", 0x83F3, 4, 4, 16, acBlending, false, ".dds"},
    {"PVRTC1_4bpp_RGB", 0x8C00, 4, 4, 8, acNone, true, ".dds"},
    {"PVRTC1_2bpp_RGB", 0x8C01, 8, 4, 8, acNone, true, ".dds"},
    {"PVRTC1_4bpp_RGBA", 0x8C02, 4, 4, 8, acBlending, true, ".dds"},
    {"PVRTC1_2bpp_RGBA", 0x8C03, 8, 4, 8, acBlending, true, ".dds"},
    {"PVRTC2_4bpp", 0x9138, 4, 4, 8, acBlending, false, ".dds"},
    {"PVRTC2_2bpp", 0x9137, 8, 4, 8, acBlending, false, ".dds"},
    {"ATITC_RGB", 0x8C92, 4, 4, 8, acNone, false, ".dds"},
    {"ATITC_RGBA_ExplicitAlpha", 0x8C93, 4, 4, 16, acBlending, false, ".dds"},
    {"ATITC_RGBA_InterpolatedAlpha", 0x87EE, 4, 4, 16, acBlending, false, ".dds"},
    {"ETC1", 0x8D64, 4, 4, 8, acNone, true, ".ktx"},
    {"ASTC_4x4_RGBA", 0x93B0, 4, 4, 16, acBlending, false, ".ktx"},
    {"ASTC_5x4_RGBA", 0x93B1, 5, 4, 16, acBlending, false, ".ktx"},
    {"ASTC_5x5_RGBA", 0x93B2, 5, 5, 16, acBlending, false, ".ktx"},
    {"ASTC_6x5_RGBA", 0x93B3, 6, 5, 16, acBlending, false, ".ktx"},
    {"ASTC_6x6_RGBA", 0x93B4, 6, 6, 16, acBlending, false, ".ktx"},
    {"ASTC_8x5_RGBA", 0x93B5, 8, 5, 16, acBlending, false, ".ktx"},
    {"ASTC_8x6_RGBA", 0x93B6, 8, 6, 16, acBlending, false, ".ktx"},
    {"ASTC_8x8_RGBA", 0x93B7, 8, 8, 16, acBlending, false, ".ktx"},
    {"ASTC_10x5_RGBA", 0x93B8, 10, 5, 16, acBlending, false, ".ktx"},
    {"ASTC_10x6_RGBA", 0x93B9, 10, 6, 16, acBlending, false, ".ktx"},
    {"ASTC_10x8_RGBA", 0x93BA, 10, 8, 16, acBlending, false, ".ktx"},
    {"ASTC_10x10_RGBA", 0x93BB, 10, 10, 16, acBlending, false, ".ktx"},
    {"ASTC_12x10_RGBA", 0x93BC, 12, 10, 16, acBlending, false, ".ktx"},
    {"ASTC_12x12_RGBA", 0x93BD, 12, 12, 16, acBlending, false, ".ktx"},
    {"ASTC_4x4_SRGB8_ALPHA8", 0x93D0, 4, 4, 16, acBlending, false, ".ktx"},
    {"ASTC_5x4_SRGB8_ALPHA8", 0x93D1, 5, 4, 16, acBlending, false, ".ktx"},
    {"ASTC_5x5_SRGB8_ALPHA8", 0x93D2, 5, 5, 16, acBlending, false, ".ktx"},
    {"ASTC_6x5_SRGB8_ALPHA8", 0x93D3, 6, 5, 16, acBlending, false, ".ktx"},
    {"ASTC_6x6_SRGB8_ALPHA8", 0x93D4, 6, 6, 16, acBlending, false, ".ktx"},
    {"ASTC_8x5_SRGB8_ALPHA8", 0x93D5, 8, 5, 16, acBlending, false, ".ktx"},
    {"ASTC_8x6_SRGB8_ALPHA8", 0x93D6, 8, 6, 16, acBlending, false, ".ktx"},
    {"ASTC_8x8_SRGB8_ALPHA8", 0x93D7, 8, 8, 16, acBlending, false, ".ktx"},
    {"ASTC_10x5_SRGB8_ALPHA8", 0x93D8, 10, 5, 16, acBlending, false, ".ktx"},
    {"ASTC_10x6_SRGB8_ALPHA8", 0x93D9, 10, 6, 16, acBlending, false, ".ktx"},
    {"ASTC_10x8_SRGB8_ALPHA8", 0x93DA, 10, 8, 16, acBlending, false, ".ktx"},
    {"ASTC_10x10_SRGB8_ALPHA8", 0x93DB, 10, 10, 16, acBlending, false, ".ktx"},
    {"ASTC_12x10_SRGB8_ALPHA8", 0x93DC, 12, 10, 16, acBlending, false, ".ktx"},
    {"ASTC_12x12_SRGB8_ALPHA8", 0x93DD, 12, 12, 16, acBlending, false, ".ktx"},
};
// Catches a missing or surplus row, but not two rows in the wrong order.
static_assert(std::size(Compressions) == TextureCompressionsCount);

// Returns the first row that satisfies the predicate. The distance from the start of the table is
// the enumerator's value.
std::optional<TTextureCompression> FindCompression(auto matches)
{
    const auto found = std::find_if(std::begin(Compressions), std::end(Compressions), matches);
    if (found == std::end(Compressions))
        return std::nullopt;
    return static_cast<TTextureCompression>(found - Compressions);
}

// The range test relies on the four PVRTC1 enumerators standing together, from 4bpp_RGB to
// 2bpp_RGBA.
bool IsPvrtc1(TTextureCompression compression)
{
    return compression >= TTextureCompression::tcPvrtc1_4bpp_RGB &&
           compression <= TTextureCompression::tcPvrtc1_2bpp_RGBA;
}

/// This format counts bits for each pixel, not whole blocks, and takes at least two blocks each way.
std::optional<uint64_t> Pvrtc1DataSize(const TTextureCompressionInfo& info, uint32_t width, uint32_t height,
                                       uint32_t depth)
{
    // Divides without remainder for the PVRTC1 rows: 8 * 8 / (4 * 4) = 4 bits, and 8 * 8 / (8 * 4)
    // = 2 bits.
    const uint32_t bitsPerPixel = info.BlockBytes * 8 / (info.BlockWidth * info.BlockHeight);
    // Small sizes are raised to 8x8 pixels at 4 bits or 16x8 at 2 bits. Beyond that, sizes are not
    // rounded to blocks: 10x10 at 4 bits is 400 bits, so 50 bytes, where whole blocks would make 3
    // * 3 * 8 = 72.
    const auto bits = CheckedProduct(
        {depth, std::max(width, 2 * info.BlockWidth), std::max(height, 2 * info.BlockHeight), bitsPerPixel});
    if (!bits)
        return std::nullopt;
    // The lower bound is four blocks, 32 bytes. One layer of the raised sizes already has 256
    // bits, which is the same 32 bytes, so the bound decides only when the depth is 0.
    return std::max<uint64_t>(4 * info.BlockBytes, DivRoundUp(*bits, 8));
}

} // namespace

const TTextureCompressionInfo& TextureCompressionInfo(TTextureCompression compression)
{
    return Compressions[static_cast<int>(compression)];
}

std::string_view TextureCompressionToString(TTextureCompression compression)
{
    return TextureCompressionInfo(compression).Name;
}

// An unknown name is an error here, whereas OpenGLToTextureCompression reports an unknown code
// with an empty result that the caller must check.
TTextureCompression StringToTextureCompression(std::string_view name)
{
    if (const auto compression = FindCompression([&](const auto& info) { return SameText(info.Name, name); }))
        return *compression;
    throw EError("Invalid texture compression name \"{}\"", name);
}

uint32_t TextureCompressionToOpenGL(TTextureCompression compression)
{
    return TextureCompressionInfo(compression).OpenGLFormat;
}

std::optional<TTextureCompression> OpenGLToTextureCompression(uint32_t glFormat)
{
    // The codes in the table are all different, so at most one row can match.
    return FindCompression([&](const auto& info) { return info.OpenGLFormat == glFormat; });
}

std::optional<uint64_t> CompressedDataSize(TTextureCompression compression, uint32_t width, uint32_t height,
                                           uint32_t depth)
{
    const TTextureCompressionInfo& info = TextureCompressionInfo(compression);
    if (IsPvrtc1(compression))
        return Pvrtc1DataSize(info, width, height, depth);
    // A partly covered block counts in full: a DXT1 image of 5x5 pixels and depth 1 takes 2 * 2 *
    // 1 * 8 = 32 bytes. Depth is multiplied as it is, since blocks are flat. The checked product
    // gives an empty result on overflow instead of a size that is too small.
    return CheckedProduct(
        {DivRoundUp(width, info.BlockWidth), DivRoundUp(height, info.BlockHeight), depth, info.BlockBytes});
}

} // namespace tarn
