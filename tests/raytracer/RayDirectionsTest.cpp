#include "raytracer/RayDirections.h"

#include "support/MathMatchers.h"

#include <gmock/gmock.h>

#include <cmath>

namespace tarn {
namespace {

/// Coming down onto the plane Y = 0 at `degrees` from its normal.
TVector3 Incident(float degrees)
{
    const float angle = degrees * std::numbers::pi_v<float> / 180;
    return {std::sin(angle), -std::cos(angle), 0};
}

TEST(RayDirectionsTest, ReflectsOnEitherSideOfThePlane)
{
    const TVector3 up = {0, 1, 0};
    const TVector3 expected = {std::sin(0.5f), std::cos(0.5f), 0};
    EXPECT_THAT(ReflectedRayDirection(Incident(0.5f * 180 / std::numbers::pi_v<float>), up), IsNear(expected));
    EXPECT_THAT(ReflectedRayDirection(Incident(0.5f * 180 / std::numbers::pi_v<float>), -up), IsNear(expected));
}

TEST(RayDirectionsTest, RefractsIntoAndOutOfGlass)
{
    const TVector3 up = {0, 1, 0};
    // Into glass the ray bends towards the normal, by Snell's law, at any angle.
    for (const float degrees : {0.0f, 30.0f, 60.0f, 85.0f}) {
        const std::optional<TVector3> into = TryTransmittedRayDirection(Incident(degrees), up, 1.0f, 1.3f);
        ASSERT_TRUE(into) << degrees;
        EXPECT_NEAR(into->Length(), 1, 1e-5);
        EXPECT_NEAR(into->X, std::sin(degrees * std::numbers::pi_v<float> / 180) / 1.3f, 1e-5);
        EXPECT_LT(into->Y, 0);
    }
    // Out of it, beyond the critical angle of about 50.3°, all is reflected.
    EXPECT_TRUE(TryTransmittedRayDirection(Incident(50), up, 1.3f, 1.0f));
    EXPECT_FALSE(TryTransmittedRayDirection(Incident(51), up, 1.3f, 1.0f));
}

TEST(RayDirectionsTest, PrimaryRaysEnterTheGlass)
{
    EXPECT_EQ(RefractionIndicesAtLevel(0).From, 1.0f);
    EXPECT_EQ(RefractionIndicesAtLevel(0).To, 1.3f);
    EXPECT_EQ(RefractionIndicesAtLevel(1).From, 1.3f);
    EXPECT_EQ(RefractionIndicesAtLevel(2).From, 1.0f);
}

} // namespace
} // namespace tarn
