/*
 * Checks the conversions of colours between floats, bytes, HSV, hex text and opacity. Most
 * expected values are exact, while those that pass through HSV are compared with a tolerance. The
 * cases concentrate on the edges: channels out of range, hues that wrap round, greys without a
 * hue, and malformed text.
 */
#include "math/Color.h"

#include "base/Errors.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(Color, BytesAreRoundedAndClamped)
{
    EXPECT_EQ(Vector4Byte({0.5f, 1.2f, -0.1f, NAN}), TVector4Byte(128, 255, 0, 0));
    EXPECT_EQ(Vector3(TVector3Byte(255, 0, 51)), Vector3(1, 0, 0.2f));
}

TEST(Color, WhiteHasFullLuminance)
{
    EXPECT_FLOAT_EQ(GrayscaleValue(White), 1);
    // The byte weights must add up to the full scale, or white would come out slightly darker than
    // 255.
    EXPECT_EQ(ColorGrayscaleByte({255, 255, 255}), TVector3Byte(255, 255, 255));
    EXPECT_EQ(ColorGreenConvertByte({255, 0, 0}), TVector3Byte(0, 53, 0));
}

TEST(Color, ConvertsToHsvAndBackInEverySector)
{
    // Hue runs from 0 to 6, and the first six colours take one sector each. For (0.8, 0.4, 0.7)
    // the spread is 0.4, so saturation is 0.4 / 0.8 and hue is 6 - 0.3 / 0.4 = 5.25.
    const std::pair<TTarnColorRGB, TVector3> cases[] = {
        {{1, 0.25f, 0}, {0.25f, 1, 1}},     {{0.75f, 1, 0}, {1.25f, 1, 1}}, {{0, 1, 0.25f}, {2.25f, 1, 1}},
        {{0, 0.75f, 1}, {3.25f, 1, 1}},     {{0.25f, 0, 1}, {4.25f, 1, 1}}, {{0.8f, 0.4f, 0.7f}, {5.25f, 0.5f, 0.8f}},
        {{0.5f, 0.5f, 0.5f}, {0, 0, 0.5f}}, {BlackRGB, {0, 0, 0}},
    };
    for (const auto& [rgb, hsv] : cases) {
        EXPECT_THAT(RgbToHsv(rgb), IsNear(hsv));
        EXPECT_THAT(HsvToRgb(hsv), IsNear(rgb));
    }
    EXPECT_EQ(HsvToRgb({6, 1, 1}), Vector3(1, 0, 0));
}

TEST(Color, HueTravelsTheShorterWayAndIgnoresGrey)
{
    const TTarnColorRGB red(1, 0, 0), magenta(1, 0, 1), yellow(1, 1, 0), blue(0, 0, 1);
    // Red has hue 0 and magenta 5, so the short way goes down through 6 and its middle is 5.5.
    EXPECT_THAT(LerpRgbInHsv(0.5f, red, magenta), IsNear(Vector3(1, 0, 0.5f)));
    EXPECT_THAT(LerpRgbInHsv(0.75f, magenta, yellow), IsNear(Vector3(1, 0.5f, 0)));
    // White has no hue of its own, so blue's is used throughout; mixing in a hue of 0 would tint
    // the result.
    EXPECT_THAT(LerpRgbInHsv(0.5f, WhiteRGB, blue), IsNear(Vector3(0.5f, 0.5f, 1)));
    EXPECT_THAT(LerpRgbInHsv(0.5f, blue, WhiteRGB), IsNear(Vector3(0.5f, 0.5f, 1)));
}

TEST(Color, HexHasAlphaOnlyWhenNotOpaque)
{
    EXPECT_EQ(ColorToHex({2, 0.5f, -1, 1}), "FF8000");
    // 0.3 gives 76.5 and 0.5 gives 127.5; these ties go to the even neighbours, 76 (4C) and 128
    // (80).
    EXPECT_EQ(ColorToHex({1, 0.3f, 0, 0.5f}), "FF4C0080");

    EXPECT_EQ(HexToColor("ff0033"), Vector4(1, 0, 0.2f, 1));
    EXPECT_EQ(HexToColor("FF000033"), Vector4(1, 0, 0, 0.2f));
    EXPECT_EQ(HexToColorRGB("00FF0033"), Vector3(0, 1, 0));
    for (const char* text : {"", "FFF", "FF00000", "GG0000"})
        EXPECT_THROW(HexToColor(text), EConvertError) << text;
}

TEST(Color, OpacityIsClampedSilentlyWhenAlmostValid)
{
    TCapturedWarnings warnings;
    EXPECT_EQ(OpacityToTransparency(0.25f), 0.75f);
    EXPECT_EQ(OpacityToTransparency(-0.0005f), 1);
    EXPECT_EQ(OpacityToTransparency(1.0005f), 0);
    EXPECT_THAT(warnings.Texts(), testing::IsEmpty());

    // Four bad values give just two warnings: each side warns for its first value, and later ones
    // are clamped silently.
    for (const float opacity : {-0.5f, 2.0f, -3.0f, 4.0f})
        EXPECT_EQ(OpacityToTransparency(opacity), opacity < 0 ? 1 : 0);
    EXPECT_THAT(warnings.Texts(), testing::ElementsAre(testing::HasSubstr("Opacity -0.50 is < 0.0"),
                                                       testing::HasSubstr("Opacity 2.00 is > 1.0")));
}

} // namespace
} // namespace tarn
