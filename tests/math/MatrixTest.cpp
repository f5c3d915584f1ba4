/*
 * Checks matrix arithmetic, inversion and the transformation of points and directions. Matrices
 * act on column vectors and are built from columns. ExpectInverts is shared by the sizes 2 to 4
 * and both precisions, multiplying each matrix by its inverse to get back the identity.
 */
#include "math/Matrix.h"

#include "math/TransformMatrices.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

constexpr TMatrix4 General = TMatrix4::FromColumns({2, 1, 0, 3}, {-1, 4, 2, 1}, {5, 0, 1, -2}, {1, 3, -3, 2});

// T is deduced from both arguments, so the determinant literal needs the matrix's own type:
// -317.0f for float, -317.0 for double.
template <class T, int N>
void ExpectInverts(const TMatrix<T, N>& m, T determinant)
{
    EXPECT_EQ(m.Determinant(), determinant);
    EXPECT_THAT(m * m.TryInverse().value(), IsNear(TMatrix<T, N>::Identity()));
}

TEST(Matrix, ActsOnColumnVectors)
{
    // The rows are 1 2 and 3 4, so (1, 10) gives 1 + 20 and 3 + 40, and the transpose gives 1 + 30
    // and 2 + 40.
    const TMatrix2 m = TMatrix2::FromColumns({1, 3}, {2, 4});
    EXPECT_EQ(m(0, 1), 2);
    EXPECT_EQ(m * Vector2(1, 10), Vector2(21, 43));
    EXPECT_EQ(m.TransposeMultiply({1, 10}), Vector2(31, 42));
    EXPECT_EQ(m * TMatrix2::FromColumns({0, 1}, {1, 0}), TMatrix2::FromColumns({2, 4}, {1, 3}));
    EXPECT_EQ(m.ToString("  "), "  1 2\n  3 4");
}

TEST(Matrix, InvertsInEverySize)
{
    ExpectInverts(TMatrix2::FromColumns({1, 3}, {2, 4}), -2.0f);
    ExpectInverts(General.UpperLeft(), 19.0f);
    ExpectInverts(General, -317.0f);
    ExpectInverts(Matrix4Double(General), -317.0);
}

TEST(Matrix, SmallScalesInvertOnlyInDoublePrecision)
{
    // The determinant is 0.04 cubed, 0.000064, which the float version takes for zero.
    const TMatrix4 small = ScalingMatrix({0.04f, 0.04f, 0.04f});
    EXPECT_FALSE(small.TryInverse());
    EXPECT_THAT(TryInverseHarder(small).value(), IsNear(ScalingMatrix({25, 25, 25})));
    EXPECT_FALSE(TryInverseHarder(ScalingMatrix({1, 0, 1})));
}

TEST(Matrix, OnlyPointsAreTranslated)
{
    const TMatrix4 m = TranslationMatrix({1, 2, 3});
    EXPECT_EQ(m.MultPoint({1, 1, 1}), Vector3(2, 3, 4));
    EXPECT_EQ(m.MultPoint(Vector2(1, 1)), Vector2(2, 3));
    EXPECT_EQ(m.MultDirection({1, 1, 1}), Vector3(1, 1, 1));
}

TEST(Matrix, ProjectionsDivideOrRaise)
{
    TMatrix4 divideByZ = TMatrix4::Identity();
    // The last row becomes 0 0 1 0, so the divisor is z: (2, 4, 2) is halved, and z = 0 raises. A
    // direction must end with divisor 0, which (0, 0, 1) does not.
    divideByZ(3, 2) = 1;
    divideByZ(3, 3) = 0;

    EXPECT_EQ(divideByZ.MultPoint({2, 4, 2}), Vector3(1, 2, 1));
    EXPECT_EQ(divideByZ.MultDirection({1, 0, 0}), Vector3(1, 0, 0));
    EXPECT_THROW(divideByZ.MultPoint({1, 1, 0}), ETransformedResultInvalid);
    EXPECT_ERROR(divideByZ.MultDirection({0, 0, 1}), ETransformedResultInvalid,
                 "to a point, with divisor = 1.00 (1), with matrix:\n1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 1 0");
}

TEST(Matrix, PerfectEqualityComparesBits)
{
    const TMatrix3 zero;
    EXPECT_TRUE(Equals(zero, -zero));
    // A tolerance of 0 asks for identical bits, which tells 0 from -0, while NaN equals itself.
    EXPECT_FALSE(Equals(zero, -zero, 0));
    EXPECT_FALSE(PerfectlyEquals(zero, -zero));
    EXPECT_TRUE(PerfectlyEquals(zero * NAN, zero * NAN));
}

} // namespace
} // namespace tarn
