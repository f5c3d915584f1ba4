/*
 * Compares quaternions with axis-angle vectors and rotation matrices, and checks products,
 * normalization and interpolation. A quaternion and its negative are the same rotation, so several
 * tests compare the matrices made from them and not their four numbers. Inputs without a usable
 * axis or length are expected to give a defined result.
 */
#include "math/Quaternion.h"

#include "math/Directions.h"
#include "math/TransformMatrices.h"
#include "support/MathMatchers.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tarn {
namespace {

constexpr float HalfTurn = std::numbers::pi;

TEST(Quaternion, AgreesWithTheOtherFormsOfARotation)
{
    // The large angles reach each of the ways to read a matrix.
    const TVector4 rotations[] = {{1, 2, 3, 0.7f}, {3, 1, -1, 3}, {1, -3, 1, 3}, {-1, 1, 3, 3}, {1, 0, 0, HalfTurn}};
    const TVector3 point(0.5f, -1, 2);

    for (const TVector4& rotation : rotations) {
        SCOPED_TRACE(rotation.ToString());
        // These axes are not of unit length; with the flag they are normalized, as the next line
        // shows.
        const TQuaternion q = QuatFromAxisAngle(rotation, true);
        EXPECT_THAT(q.ToAxisAngle(), IsNear(Vector4(rotation.XYZ().Normalize(), rotation.W)));
        EXPECT_THAT(q.Rotate(point), IsNear(RotatePointAroundAxis(rotation, point)));
        EXPECT_THAT(q.ToRotationMatrix(), IsNear(RotationMatrix(rotation)));
        // Reading a matrix back may give the quaternion of opposite sign, so the matrices are
        // compared.
        EXPECT_THAT(QuatFromRotationMatrix(q.ToRotationMatrix3()).ToRotationMatrix(), IsNear(RotationMatrix(rotation)));
    }
}

TEST(Quaternion, ProductAppliesTheRightOperandFirst)
{
    const TQuaternion aroundX = QuatFromAxisAngle({1, 0, 0}, HalfTurn / 2);
    const TQuaternion aroundZ = QuatFromAxisAngle({0, 0, 1}, HalfTurn / 2);
    // The turn around Z takes X to Y, then the turn around X takes Y to Z. The other order would
    // end at Y.
    EXPECT_THAT((aroundX * aroundZ).Rotate(Vector3(1, 0, 0)), IsNear(Vector3(0, 0, 1)));
}

TEST(Quaternion, NoRotationHasAnAxisAllTheSame)
{
    EXPECT_EQ(QuatFromAxisAngle({0, 0, 0}, 1, true).ToAxisAngle(), Vector4(0, 0, 1, 0));
    EXPECT_EQ(Quaternion({0, 0, 0, 0}).ToAxisAngle(), Vector4(0, 0, 1, 0)) << "as careless exporters write it";
    // Rounding can push the real part just past -1, where the arc cosine is undefined; it must
    // count as -1, a whole turn.
    EXPECT_THAT(Quaternion({0, 0, 0, -1.0001f}).ToAxisAngle(), IsNear(Vector4(0, 0, 1, 2 * HalfTurn)));
}

TEST(Quaternion, LazyNormalizationCorrectsBothWays)
{
    // Lengths within 0.0004 of 1 are left untouched, longer and shorter ones are corrected, and
    // zero stays zero, since it cannot be divided by.
    const std::pair<float, float> cases[] = {{2, 1}, {0.5f, 1}, {1.0004f, 1.0004f}, {0.9996f, 0.9996f}, {0, 0}};
    for (const auto& [length, expected] : cases)
        EXPECT_EQ(Quaternion({0, 0, 0, length}).NormalizeLazy().Real, expected);
}

TEST(Quaternion, SLerpTakesTheShorterArcAtEvenSpeed)
{
    const TQuaternion end = QuatFromAxisAngle({0, 1, 0}, 2);
    // Both ends are the same rotation by 2 radians, so a quarter of the way is 0.5 whichever sign
    // is given.
    for (const TQuaternion& to : {end, Quaternion(-end.Vector4())})
        EXPECT_THAT(SLerp(0.25f, TQuaternion(), to).ToRotationMatrix(), IsNear(RotationMatrixRad(0.5f, {0, 1, 0})));

    const TVector4 q(0.5f, 0.5f, 0.5f, 0.5f);
    // A plain average of these two would be zero; the start is the one whose sign gives way.
    EXPECT_EQ(SLerp(0.5f, Quaternion(q), Quaternion(-q)).Vector4(), -q);
}

TEST(Quaternion, SLerpOfAxisAndAngle)
{
    const TVector4 throughZero = SLerp(0.5f, Vector4(0, 2, 0, 0.1f), Vector4(0, 2, 0, 2 * HalfTurn - 0.1f));
    EXPECT_EQ(throughZero.XYZ(), Vector3(0, 2, 0));
    // The short way from 0.1 back to -0.1 has its middle at no rotation, which may be written as 0
    // or as a whole turn.
    EXPECT_NEAR(std::cos(throughZero.W), 1, 1e-6);

    // An angle of 0 makes the first axis meaningless, so the second one is used throughout.
    EXPECT_THAT(SLerp(0.5f, Vector4(0, 0, 1, 0), Vector4(5, 0, 0, 2)), IsNear(Vector4(1, 0, 0, 1)));
}

} // namespace
} // namespace tarn
