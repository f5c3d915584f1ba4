#pragma once

#include "base/EnumSet.h"
#include "images/AlphaChannel.h"

#include <optional>
#include <string_view>

namespace tarn {

enum class TTextureCompression {
    tcDxt1_RGB,
    tcDxt1_RGBA,
    tcDxt3,
    tcDxt5,
    tcPvrtc1_4bpp_RGB,
    tcPvrtc1_2bpp_RGB,
    tcPvrtc1_4bpp_RGBA,
    tcPvrtc1_2bpp_RGBA,
    tcPvrtc2_4bpp,
    tcPvrtc2_2bpp,
    tcATITC_RGB,
    tcATITC_RGBA_ExplicitAlpha,
    tcATITC_RGBA_InterpolatedAlpha,
    tcETC1,
    tcASTC_4x4_RGBA,
    tcASTC_5x4_RGBA,
    tcASTC_5x5_RGBA,
    tcASTC_6x5_RGBA,
    tcASTC_6x6_RGBA,
    tcASTC_8x5_RGBA,
    tcASTC_8x6_RGBA,
    tcASTC_8x8_RGBA,
    tcASTC_10x5_RGBA,
    tcASTC_10x6_RGBA,
    tcASTC_10x8_RGBA,
    tcASTC_10x10_RGBA,
    tcASTC_12x10_RGBA,
    tcASTC_12x12_RGBA,
    tcASTC_4x4_SRGB8_ALPHA8,
    tcASTC_5x4_SRGB8_ALPHA8,
    tcASTC_5x5_SRGB8_ALPHA8,
    tcASTC_6x5_SRGB8_ALPHA8,
    tcASTC_6x6_SRGB8_ALPHA8,
    tcASTC_8x5_SRGB8_ALPHA8,
    tcASTC_8x6_SRGB8_ALPHA8,
    tcASTC_8x8_SRGB8_ALPHA8,
    tcASTC_10x5_SRGB8_ALPHA8,
    tcASTC_10x6_SRGB8_ALPHA8,
    tcASTC_10x8_SRGB8_ALPHA8,
    tcASTC_10x10_SRGB8_ALPHA8,
    tcASTC_12x10_SRGB8_ALPHA8,
    tcASTC_12x12_SRGB8_ALPHA8
};

constexpr int TextureCompressionsCount = static_cast<int>(TTextureCompression::tcASTC_12x12_SRGB8_ALPHA8) + 1;

using TTextureCompressions = TEnumSet<TTextureCompression>;

/// What the GPU accepts. The OpenGL layer sets both when it has detected the features of a context.
inline bool SupportedTextureCompressionKnown = false;
inline TTextureCompressions SupportedTextureCompression;

struct TTextureCompressionInfo {
    std::string_view Name;
    /// The internal format of OpenGL, which KTX files hold too.
    uint32_t OpenGLFormat;
    /// In pixels.
    uint32_t BlockWidth, BlockHeight;
    uint32_t BlockBytes;
    TAlphaChannel AlphaChannel;
    bool RequiresPowerOf2;
    /// Of the files that are generated with this compression, with its dot.
    std::string_view FileExtension;
};

const TTextureCompressionInfo& TextureCompressionInfo(TTextureCompression compression);

std::string_view TextureCompressionToString(TTextureCompression compression);
/// Ignores case; raises EError for an unknown name.
TTextureCompression StringToTextureCompression(std::string_view name);

uint32_t TextureCompressionToOpenGL(TTextureCompression compression);
std::optional<TTextureCompression> OpenGLToTextureCompression(uint32_t glFormat);

constexpr bool IsS3TC(TTextureCompression compression)
{
    return compression <= TTextureCompression::tcDxt5;
}

/// The bytes that an image of these sizes takes, unless their number overflows.
std::optional<uint64_t> CompressedDataSize(TTextureCompression compression, uint32_t width, uint32_t height,
                                           uint32_t depth);

} // namespace tarn
