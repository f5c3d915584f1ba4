/*
 * Checks the order in which pixels are visited, the sampling of directions on a sphere and the
 * random numbers kept for a pixel. Curves are read to their end through Drain and compared pixel
 * by pixel. The sampling tests measure lengths, angles and averages, since single samples are
 * random, and they draw from a sequence with a fixed seed so that a run can be repeated.
 */
#include "math/Directions.h"
#include "raytracer/RandomSequence.h"
#include "raytracer/SpaceFillingCurves.h"
#include "raytracer/SphereSampling.h"
#include "support/MathMatchers.h"

#include <gmock/gmock.h>

#include <numbers>

namespace tarn {
namespace {

// Takes what is left from the curve's current place, so after a skip the result holds the
// remaining pixels alone. The curve is at its end afterwards and needs a Reset before it can be
// read again.
std::vector<TVector2Cardinal> Drain(TSpaceFillingCurve& curve)
{
    std::vector<TVector2Cardinal> pixels;
    while (!curve.EndOfPixels())
        pixels.push_back(curve.NextPixel());
    return pixels;
}

TEST(SwapScanCurveTest, RunsEveryOtherRowBackwards)
{
    TSwapScanCurve curve(3, 2);
    EXPECT_EQ(curve.SFCName(), "swapscan");
    EXPECT_THAT(Drain(curve),
                testing::ElementsAre(TVector2Cardinal{0, 0}, TVector2Cardinal{1, 0}, TVector2Cardinal{2, 0},
                                     TVector2Cardinal{2, 1}, TVector2Cardinal{1, 1}, TVector2Cardinal{0, 1}));
    EXPECT_EQ(curve.PixelsDone(), 6u);

    // The first Drain used the curve up. Of its 6 pixels, skipping 4 leaves the last two of the
    // backward row.
    curve.Reset();
    curve.SkipPixels(4);
    EXPECT_THAT(Drain(curve), testing::ElementsAre(TVector2Cardinal{1, 1}, TVector2Cardinal{0, 1}));
}

TEST(SwapScanCurveTest, EndsAtOnceWhenNothingIsLeft)
{
    TSwapScanCurve single(1, 1);
    single.SkipPixels(1);
    EXPECT_TRUE(single.EndOfPixels());
    EXPECT_EQ(single.PixelsDone(), 1u);

    TSwapScanCurve empty(0, 5);
    EXPECT_EQ(empty.PixelsCount(), 0u);
    EXPECT_TRUE(empty.EndOfPixels());
}

TEST(SphereSamplingTest, AnglesAroundAnAxis)
{
    EXPECT_THAT(PhiThetaToXYZ({0, 0}, TVector3{0, 0, 2}), IsNear(TVector3{0, 0, 2}));
    // Around +Z the local X axis is (0, -1, 0).
    EXPECT_THAT(PhiThetaToXYZ({0, std::numbers::pi_v<float> / 2}, TVector3{0, 0, 1}), IsNear(TVector3{0, -1, 0}));
    // Any axis: theta is the angle from it, and the length is the axis's.
    const TVector3 axis = {1, 2, 3};
    const TVector3 direction = PhiThetaToXYZ({1.0f, 0.5f}, axis);
    EXPECT_NEAR(direction.Length(), axis.Length(), 1e-4);
    EXPECT_NEAR(AngleRadBetweenVectors(direction, axis), 0.5f, 1e-4);
}

TEST(SphereSamplingTest, HemisphereDensities)
{
    TRandomSequence random(7);
    constexpr int Count = 20000;
    double cosSum = 0;
    for (int i = 0; i < Count; ++i) {
        const THemisphereSample sample = RandomHemispherePointCosTheta(random);
        ASSERT_LE(sample.PhiTheta.Y, std::numbers::pi / 2);
        EXPECT_NEAR(sample.Pdf, std::cos(sample.PhiTheta.Y) / std::numbers::pi, 1e-5);
        cosSum += std::cos(sample.PhiTheta.Y);
    }
    // The mean of cos theta under a density proportional to it is 2/3.
    EXPECT_NEAR(cosSum / Count, 2.0 / 3, 0.01);

    for (int i = 0; i < 100; ++i)
        EXPECT_LT(RandomHemispherePointCosThetaExp(1'000'000, random).PhiTheta.Y, 0.01f);
}

TEST(RandomSequenceTest, EachPixelHasItsOwnSequence)
{
    TRandomSequence a = TRandomSequence::ForPixel(3, 4);
    TRandomSequence b = TRandomSequence::ForPixel(3, 4);
    // The same two numbers swapped, which a seed made from their sum would not tell apart.
    TRandomSequence c = TRandomSequence::ForPixel(4, 3);
    const double first = a.Next();
    EXPECT_EQ(first, b.Next());
    EXPECT_NE(first, c.Next());
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 1);
}

} // namespace
} // namespace tarn
