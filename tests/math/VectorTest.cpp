/*
 * Checks the fixed-size vector types: memory layout, indexing, arithmetic, comparison,
 * interpolation and conversion to and from text. Most inputs sit at an edge, such as a tie, an
 * overflow or a rounding limit, where a simpler formula would give another result.
 */
#include "math/Vector.h"

#include "base/Errors.h"
#include "math/Bezier.h"
#include "math/VectorFromText.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// The components must be packed without padding: three 4-byte floats make 12 bytes, and three
// bytes make 3.
static_assert(sizeof(TVector3) == 12 && sizeof(TVector3Byte) == 3 && sizeof(TVector4Double) == 32);
static_assert(std::is_trivially_copyable_v<TVector3> && std::is_standard_layout_v<TVector3>);

TEST(Vector, IndexesAreChecked)
{
    TVector4 v(1, 2, 3, 4);
    v[2] = 7;
    EXPECT_EQ(Vector4(v[3], v[2], v[1], v[0]), Vector4(4, 7, 2, 1));

    EXPECT_ERROR(TVector3()[3], EInternalError, "113");
    EXPECT_THROW(TVector2()[-1], EInternalError);
}

TEST(Vector, NormalizesAnyLengthButZero)
{
    // Squaring these components directly in float would underflow to 0 at 1e-30 and overflow to
    // infinity at 1e30.
    for (const float scale : {1.0f, 1e-30f, 1e30f})
        EXPECT_THAT((Vector3(0, 3, 4) * scale).Normalize(), IsNear(Vector3(0, 0.6f, 0.8f))) << scale;
    EXPECT_EQ(TVector3::Zero().Normalize(), TVector3::Zero());
    EXPECT_THAT(Vector3(0, 0, 5).AdjustToLength(2), IsNear(Vector3(0, 0, 2)));
}

TEST(Vector, ProductsAreRoundedOnlyOnce)
{
    // 4097 * 4097 has one bit more than a float holds.
    EXPECT_EQ(DotProduct(Vector2(4097, 4096), Vector2(4097, -4098)), 1);
    // Z is 4097 * 4097 - 4096 * 4098 = 16785409 - 16785408 = 1, which is lost if the first product
    // is rounded to float.
    EXPECT_EQ(CrossProduct(Vector3(4097, 4096, 0), Vector3(4098, 4097, 0)), Vector3(0, 0, 1));
}

TEST(Vector, DefaultToleranceFollowsPrecisionAndMagnitude)
{
    EXPECT_TRUE(Vector3(0.0001f, 0, 0).IsZero());
    EXPECT_FALSE(Vector3(0, 0, 0.00011f).IsZero());
    EXPECT_FALSE(Vector3Double(0.0001, 0, 0).IsZero());
    EXPECT_TRUE(Vector3Double(1e-13, 0, 0).IsZero());

    // The tolerance grows with the values: 0.05 is accepted beside 1000, while 0.0002 is refused
    // beside 0.
    EXPECT_TRUE(Equals(Vector3(1000, 0, 0), Vector3(1000.05f, 0, 0)));
    EXPECT_FALSE(Equals(Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0.0002f)));
    EXPECT_TRUE(Equals(Vector2(1, 1), Vector2(1.4f, 1), 0.5f));
    EXPECT_FALSE(Equals(Vector2(1, 1), Vector2(1.00001f, 1), 0));

    EXPECT_TRUE(PerfectlyEquals(TVector3::Zero(), -TVector3::Zero()));
    // NaN equals nothing, itself included, so a tolerance cannot make these vectors equal.
    EXPECT_FALSE(Equals(Vector2(NAN, 0), Vector2(NAN, 0)));
}

TEST(Vector, IntegersWrapAround)
{
    // Bytes wrap modulo 256: 200 + 100 = 300 becomes 44, and 1 + 255 becomes 0.
    EXPECT_EQ(TVector3Byte(200, 0, 1) + TVector3Byte(100, 0, 255), TVector3Byte(44, 0, 0));
    EXPECT_EQ(-TVector3Byte(1, 0, 0), TVector3Byte(255, 0, 0));
    EXPECT_EQ(TVector2Integer(INT32_MIN, 2) - TVector2Integer(1, 5), TVector2Integer(INT32_MAX, -3));
}

TEST(Vector, CoordinateTiesGoToTheLowerIndex)
{
    EXPECT_EQ(MaxVectorCoord(Vector3(2, 2, 1)), 0);
    EXPECT_EQ(MinVectorCoord(Vector3(1, -1, -1)), 1);
    // The sizes of -2 and 2 tie, so index 1 wins over index 2.
    EXPECT_EQ(MaxAbsVectorCoord(Vector3(1, -2, 2)), 1);
    EXPECT_EQ(MinAbsVectorCoord(Vector3(-3, 2, -1)), 2);
}

TEST(Vector, LerpExtrapolatesButBezierClamps)
{
    // A factor of 2 goes past the second point: 1 + 2 * (2 - 1) = 3 and 0 + 2 * (3 - 0) = 6.
    EXPECT_EQ(Lerp(2, Vector2(1, 0), Vector2(2, 3)), Vector2(3, 6));

    const TCubicBezier2DPoints points{{{0, 0}, {64, 0}, {0, 64}, {64, 64}}};
    EXPECT_EQ(CubicBezier2D(-1, points), points[0]);
    // The weights at 0.25 are 27, 27, 9 and 1 sixty-fourths, so X is 27 + 1 = 28 and Y is 9 + 1 =
    // 10.
    EXPECT_EQ(CubicBezier2D(0.25f, points), Vector2(28, 10));
    EXPECT_EQ(CubicBezier2D(2, points), points[3]);
}

TEST(Vector, WritesText)
{
    EXPECT_EQ(Vector3(10, -2.5f, 3.123456f).ToString(), "10 -2.5 3.12346");
    EXPECT_EQ(Vector3(0.5f, 1, 0.0078125f).ToRawString(), "0.5 1 0.0078125");
    // Bytes are written as numbers, so 65 must not come out as the letter A.
    EXPECT_EQ(TVector4Byte(1, 2, 65, 255).ToString(), "1 2 65 255");
    EXPECT_EQ(TVector2Cardinal(4294967295, 0).ToString(), "4294967295 0");
}

TEST(Vector, ReadsExactlyItsCountOfNumbers)
{
    EXPECT_EQ(Vector3FromStr(" 1.5\t-2e3\r\n  0 "), Vector3(1.5f, -2000, 0));
    EXPECT_EQ(Vector4FromStr("1 2 3 4"), Vector4(1, 2, 3, 4));

    // Empty text, too few numbers, a decimal comma and a number too many are all refused.
    for (const char* text : {"", "1 2", "1,5 2 3", "1 2 3 4"})
        EXPECT_THROW(Vector3FromStr(text), EConvertError) << text;
}

} // namespace
} // namespace tarn
