#pragma once

#include "images/TextureCompression.h"

#include <array>
#include <cstdint>
#include <string_view>

// The records and flags of a DDS file.

namespace tarn::dds {

constexpr std::string_view Magic = "DDS ";

constexpr uint32_t DDSD_CAPS = 0x1;
constexpr uint32_t DDSD_HEIGHT = 0x2;
constexpr uint32_t DDSD_WIDTH = 0x4;
constexpr uint32_t DDSD_PITCH = 0x8;
constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDSD_LINEARSIZE = 0x80000;
constexpr uint32_t DDSD_DEPTH = 0x800000;

constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_PALETTEINDEXED8 = 0x20;
constexpr uint32_t DDPF_RGB = 0x40;
constexpr uint32_t DDPF_LUMINANCE = 0x20000;

constexpr uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr uint32_t DDSCAPS_MIPMAP = 0x400000;

constexpr uint32_t DDSCAPS2_CUBEMAP = 0x200;
constexpr uint32_t DDSCAPS2_VOLUME = 0x200000;

/// The bit of Caps2 for a position in StoredCubeMapSides.
constexpr uint32_t CubeMapSideFlag(int position)
{
    return 0x400 << position;
}

struct TPixelFormatRecord {
    uint32_t Size;
    uint32_t Flags;
    std::array<char, 4> FourCC;
    uint32_t RGBBitCount;
    uint32_t RedMask, GreenMask, BlueMask, AlphaMask;
};
static_assert(sizeof(TPixelFormatRecord) == 32);

struct THeader {
    uint32_t Size;
    uint32_t Flags;
    uint32_t Height, Width;
    uint32_t PitchOrLinearSize;
    uint32_t Depth;
    uint32_t MipMapCount;
    uint32_t Reserved1[11];
    TPixelFormatRecord PixelFormat;
    uint32_t Caps, Caps2;
    uint32_t Reserved2[3];
};
static_assert(sizeof(THeader) == 124);

/// Follows the header when its FourCC is "DX10".
struct THeaderDX10 {
    uint32_t DxgiFormat;
    uint32_t ResourceDimension, MiscFlag;
    /// Of an array, its number of pictures, each with all of its sides and levels; 0 and 1 for one.
    uint32_t ArraySize;
    uint32_t MiscFlags2;
};

struct TCompressionCode {
    std::string_view FourCC;
    TTextureCompression Compression;
};

/// A code does not tell whether alpha is used: it is read as the first of its compressions.
constexpr TCompressionCode CompressionCodes[] = {
    {"DXT1", TTextureCompression::tcDxt1_RGBA},
    {"DXT1", TTextureCompression::tcDxt1_RGB},
    {"DXT3", TTextureCompression::tcDxt3},
    {"DXT5", TTextureCompression::tcDxt5},
    {"ATC ", TTextureCompression::tcATITC_RGB},
    {"ATCA", TTextureCompression::tcATITC_RGBA_ExplicitAlpha},
    {"ATCI", TTextureCompression::tcATITC_RGBA_InterpolatedAlpha},
    {"PTC2", TTextureCompression::tcPvrtc1_2bpp_RGBA},
    {"PTC2", TTextureCompression::tcPvrtc1_2bpp_RGB},
    {"PTC4", TTextureCompression::tcPvrtc1_4bpp_RGBA},
    {"PTC4", TTextureCompression::tcPvrtc1_4bpp_RGB},
};

} // namespace tarn::dds
