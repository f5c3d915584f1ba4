/*
 * Converts colours between RGB, a hue-saturation-value form and hex text, and turns opacity into
 * transparency. Blending goes from RGB to HSV, interpolates there and comes back, so the two
 * conversions must agree on a hue circle of length 6 with one sector per unit. Hex text carries
 * whole bytes, so writing a colour and reading it back keeps it only to the nearest 1/255.
 */
#include "math/Color.h"

#include "base/Errors.h"
#include "base/Log.h"
#include "base/text/Format.h"
#include "base/text/Numbers.h"

#include <algorithm>

namespace tarn {
namespace {

constexpr float FullHueCircle = 6;

// Moves the target by a full circle when the direct way is longer than half of it, then brings the
// result back into range. From 0.5 to 5.5 the target becomes -0.5, so a fraction of 0.75 gives
// -0.25, which is returned as 5.75.
float LerpHue(float fraction, float from, float to)
{
    const float difference = to - from;
    if (difference > FullHueCircle / 2)
        to -= FullHueCircle;
    else if (difference < -FullHueCircle / 2)
        to += FullHueCircle;

    const float hue = Lerp(fraction, from, to);
    if (hue < 0)
        return hue + FullHueCircle;
    return hue > FullHueCircle ? hue - FullHueCircle : hue;
}

/// Rounds the product to single precision first, so that 0.3 is the tie 76.5 that its author meant.
int HexByte(float component)
{
    return Round<uint8_t>(component * 255);
}

// Index 3 reads characters 6 and 7, the alpha digits, so callers check the length first.
float HexComponent(std::string_view hex, int index)
{
    return float(StrHexToInt(hex.substr(2 * index, 2))) / 255;
}

} // namespace

TVector3 RgbToHsv(const TTarnColorRGB& color)
{
    const float value = color.Max();
    const float chroma = value - color.Min();
    // A grey has no hue, and the divisions by chroma below would fail; the hue of 0 is a
    // placeholder that LerpRgbInHsv replaces.
    if (chroma == 0)
        return {0, 0, value};

    const auto [red, green, blue] = Vector3Double(color);
    double hue = 0;
    // Between blue and red the quotient is negative, and a full circle is added: magenta (1, 0, 1)
    // gives -1 + 6 = 5.
    if (value == red)
        hue = (green - blue) / chroma + (green < blue ? FullHueCircle : 0);
    else if (value == green)
        hue = (blue - red) / chroma + 2;
    else
        hue = (red - green) / chroma + 4;

    return {float(hue), chroma / value, value};
}

TTarnColorRGB HsvToRgb(const TVector3& hsv)
{
    const auto [hue, saturation, value] = Vector3Double(hsv);
    const double withinSector = hue - std::trunc(hue);
    const double lowest = value * (1 - saturation);
    const double falling = value * (1 - saturation * withinSector);
    const double rising = value * (1 - saturation * (1 - withinSector));

    // A hue of exactly 6 is red again, and LerpHue can return it, so it shares the branch of
    // sector 0.
    const double sector = std::floor(hue);
    if (sector == 0 || sector == FullHueCircle)
        return Vector3(value, rising, lowest);
    if (sector == 1)
        return Vector3(falling, value, lowest);
    if (sector == 2)
        return Vector3(lowest, value, rising);
    if (sector == 3)
        return Vector3(lowest, falling, value);
    if (sector == 4)
        return Vector3(rising, lowest, value);
    return Vector3(value, lowest, falling);
}

TTarnColorRGB LerpRgbInHsv(float fraction, const TTarnColorRGB& from, const TTarnColorRGB& to)
{
    const TVector3 fromHsv = RgbToHsv(from);
    const TVector3 toHsv = RgbToHsv(to);

    TVector3 hsv = Lerp(fraction, fromHsv, toHsv);
    // Saturation 0 marks a grey. White to blue at 0.5 thus keeps hue 4 and gives (0.5, 0.5, 1),
    // with no detour through other hues.
    if (fromHsv.Y == 0)
        hsv.X = toHsv.X;
    else if (toHsv.Y == 0)
        hsv.X = fromHsv.X;
    else
        hsv.X = LerpHue(fraction, fromHsv.X, toHsv.X);
    return HsvToRgb(hsv);
}

std::string ColorToHex(const TTarnColor& color)
{
    // Opacity is judged after rounding, so an alpha of 0.999 also becomes 255 and is left out.
    const int alpha = HexByte(color.W);
    return ColorRGBToHex(color.RGB()) + (alpha == 255 ? "" : FormatDot("{:02X}", alpha));
}

std::string ColorRGBToHex(const TTarnColorRGB& color)
{
    return FormatDot("{:02X}{:02X}{:02X}", HexByte(color.X), HexByte(color.Y), HexByte(color.Z));
}

TTarnColor HexToColor(std::string_view hex)
{
    // This call also rejects wrong lengths, so below the text has either 6 or 8 digits.
    const TTarnColorRGB rgb = HexToColorRGB(hex);
    return Vector4(rgb, hex.size() == 8 ? HexComponent(hex, 3) : 1);
}

TTarnColorRGB HexToColorRGB(std::string_view hex)
{
    if (hex.size() != 6 && hex.size() != 8)
        throw EConvertError("Invalid color hex string: \"{}\"", hex);
    return TTarnColorRGB::Generate([&](int i) { return HexComponent(hex, i); });
}

float OpacityToTransparency(float opacity)
{
    // Exporters round sloppily: a little outside the range is not worth a warning.
    constexpr float tolerance = 0.001f;
    // Separate flags, so that a warning about one end does not silence the other.
    static TSaidOnce warnedTooLow;
    static TSaidOnce warnedTooHigh;

    if (opacity < -tolerance)
        WritelnWarningOnce(warnedTooLow, FormatDot("Opacity {:.2f} is < 0.0, which is invalid. Clamping to 0.0 and not "
                                                   "emitting further warnings about this.",
                                                   opacity));
    if (1 - opacity < -tolerance)
        WritelnWarningOnce(warnedTooHigh, FormatDot("Opacity {:.2f} is > 1.0, which is invalid. Clamping to 1.0 and "
                                                    "not emitting further warnings about this.",
                                                    opacity));

    return std::clamp(1 - opacity, 0.0f, 1.0f);
}

} // namespace tarn
