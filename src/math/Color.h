#pragma once

#include "math/Vector.h"

#include <string>
#include <string_view>

namespace tarn {

/// Red, green, blue and alpha in X, Y, Z and W, normally from 0 to 1.
using TTarnColor = TVector4;
using TTarnColorRGB = TVector3;

inline constexpr TTarnColor White{1, 1, 1, 1};
inline constexpr TTarnColor Black{0, 0, 0, 1};
inline constexpr TTarnColorRGB WhiteRGB{1, 1, 1};
inline constexpr TTarnColorRGB BlackRGB{0, 0, 0};

/// A component from 0 to 1 as the nearest byte; values outside are clamped, and NaN gives 0.
inline uint8_t ColorComponentToByte(float component)
{
    return Round<uint8_t>(component * 255.0);
}

inline TVector3Byte Vector3Byte(const TTarnColorRGB& color)
{
    return TVector3Byte::Generate([&](int i) { return ColorComponentToByte(color[i]); });
}

inline TVector4Byte Vector4Byte(const TTarnColor& color)
{
    return TVector4Byte::Generate([&](int i) { return ColorComponentToByte(color[i]); });
}

/// An 8-bit colour scaled to 0..1.
constexpr TTarnColorRGB Vector3(const TVector3Byte& color)
{
    return TTarnColorRGB::Generate([&](int i) { return color[i] / 255.0f; });
}

constexpr TTarnColor Vector4(const TVector4Byte& color)
{
    return Vector4(Vector3(color.RGB()), color.W / 255.0f);
}

/// The luminance; alpha does not count.
constexpr float GrayscaleValue(const TTarnColorRGB& color)
{
    return float(0.212671 * color.X + 0.71516 * color.Y + 0.072169 * color.Z);
}

constexpr float GrayscaleValue(const TTarnColor& color)
{
    return GrayscaleValue(color.RGB());
}

constexpr uint8_t GrayscaleValue(const TVector3Byte& color)
{
    return uint8_t((54 * color.X + 183 * color.Y + 19 * color.Z) >> 8);
}

// Pixel filters: "Convert" puts the luminance into one channel, "Strip" keeps that channel as it is.

constexpr TVector3Byte ColorGrayscaleByte(const TVector3Byte& color)
{
    const uint8_t gray = GrayscaleValue(color);
    return {gray, gray, gray};
}

constexpr TVector3Byte ColorRedConvertByte(const TVector3Byte& color)
{
    return {GrayscaleValue(color), 0, 0};
}
constexpr TVector3Byte ColorGreenConvertByte(const TVector3Byte& color)
{
    return {0, GrayscaleValue(color), 0};
}
constexpr TVector3Byte ColorBlueConvertByte(const TVector3Byte& color)
{
    return {0, 0, GrayscaleValue(color)};
}
constexpr TVector3Byte ColorRedStripByte(const TVector3Byte& color)
{
    return {color.X, 0, 0};
}
constexpr TVector3Byte ColorGreenStripByte(const TVector3Byte& color)
{
    return {0, color.Y, 0};
}
constexpr TVector3Byte ColorBlueStripByte(const TVector3Byte& color)
{
    return {0, 0, color.Z};
}

/// Hue, saturation and value. The hue runs from 0 to 6: 0 is red, 2 green, 4 blue.
TVector3 RgbToHsv(const TTarnColorRGB& color);
TTarnColorRGB HsvToRgb(const TVector3& hsv);

/// Interpolates hue (the shorter way round), saturation and value. A grey end takes the hue of the other.
TTarnColorRGB LerpRgbInHsv(float fraction, const TTarnColorRGB& from, const TTarnColorRGB& to);

/// RRGGBB in upper case, followed by AA unless the colour is opaque.
std::string ColorToHex(const TTarnColor& color);
std::string ColorRGBToHex(const TTarnColorRGB& color);

/// Reads RRGGBB or RRGGBBAA; raises EConvertError for anything else.
TTarnColor HexToColor(std::string_view hex);
TTarnColorRGB HexToColorRGB(std::string_view hex);

/// The colour with its alpha replaced.
constexpr TTarnColor ColorOpacity(const TTarnColor& color, float opacity)
{
    return Vector4(color.RGB(), opacity);
}

/// 1 - opacity, clamped to 0..1. Warns, once in a run, about an opacity clearly out of that range.
float OpacityToTransparency(float opacity);

} // namespace tarn
