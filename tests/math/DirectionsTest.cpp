/*
 * Checks angles, rotations and parallelism of vectors, mostly with axes and quarter turns whose
 * results are plain to see. The remaining cases are those where a direct formula breaks down:
 * extreme lengths, a zero axis, opposite vectors and inputs that are already parallel.
 */
#include "math/Directions.h"

#include "support/MathMatchers.h"
#include "support/Warnings.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tarn {
namespace {

constexpr float QuarterTurn = std::numbers::pi / 2;

TEST(Directions, AnglesNeedOnlyNonZeroVectors)
{
    // The squares of 1e-20 and 1e20 leave the normal range of a float, so lengths have to be
    // handled without squaring them as they are.
    for (const float length : {1.0f, 0.05f, 1e-20f, 1e20f})
        EXPECT_NEAR(AngleRadBetweenVectors({length, 0, 0}, {length, length, 0}), QuarterTurn / 2, 1e-6) << length;
    EXPECT_THROW(CosAngleBetweenVectors({1, 0, 0}, {}), EVectorInvalidOp);
    // The dot product slightly exceeds 1, where an arc cosine would give NaN, so it has to be
    // clamped first.
    EXPECT_EQ(AngleRadBetweenNormals({1.00001f, 0, 0}, {1, 0, 0}), 0);
}

TEST(Directions, RotationAngleTakesItsSignFromTheAxis)
{
    EXPECT_FLOAT_EQ(RotationAngleRadBetweenVectors({1, 0, 0}, {0, 3, 0}, {0, 0, 1}), QuarterTurn);
    EXPECT_FLOAT_EQ(RotationAngleRadBetweenVectors({1, 0, 0}, {0, 3, 0}, {0, 0, -1}), -QuarterTurn);
    // Opposite vectors have a zero cross product, yet the angle must still be half a turn.
    EXPECT_FLOAT_EQ(RotationAngleRadBetweenVectors({1, 0, 0}, {-1, 0, 0}), 2 * QuarterTurn);
}

TEST(Directions, RotationsAreRightHanded)
{
    EXPECT_THAT(RotatePointAroundAxisRad(QuarterTurn, {1, 0, 2}, {0, 0, 5}), IsNear(Vector3(0, 1, 2)));
    EXPECT_THAT(RotatePointAroundAxisMinus90({0, 1, 2}, {0, 0, 5}), IsNear(Vector3(1, 0, 2)));
    EXPECT_THAT(RotatePoint2D({2, 1}, QuarterTurn), IsNear(Vector2(-1, 2)));
}

TEST(Directions, ZeroAxisWarnsOnlyWithAnAngle)
{
    TCapturedWarnings warnings;
    EXPECT_EQ(RotatePointAroundAxis({0, 0, 0, 0}, {1, 2, 3}), Vector3(1, 2, 3));
    // The fourth component is the angle. Both calls return the point unchanged, but this one alone
    // warns.
    EXPECT_EQ(RotatePointAroundAxis({0, 0, 0, 1.5f}, {1, 2, 3}), Vector3(1, 2, 3));
    EXPECT_THAT(warnings.Texts(),
                testing::ElementsAre(testing::HasSubstr("zero (0 0 0) but non-zero rotation Angle (1.5)")));
}

TEST(Directions, TellsParallelVectors)
{
    EXPECT_TRUE(VectorsParallel({1, 2, 3}, {-2, -4, -6}));
    // A vector this close to zero counts as parallel even to a perpendicular one.
    EXPECT_TRUE(VectorsParallel({0.00001f, 0, 0}, {0, 1, 0}));
    EXPECT_FALSE(VectorsParallel({1, 0, 0}, {1, 0, 0.001f}));
    // x is zero in both, so the sign has to come from another component.
    EXPECT_FALSE(AreParallelVectorsSameDirection({0, 2, 3}, {0, -4, -6}));
    EXPECT_TRUE(AreParallelVectorsSameDirection({0, -2, 0}, {0, -4, 0}));
}

TEST(Directions, MakesVectorsOrthogonal)
{
    EXPECT_THAT(MakeVectorOrthogonal({3, 4, 0}, {0, 2, 0}), IsNear(Vector3(5, 0, 0)));
    // Nothing is left after removing the parallel part, so a perpendicular unit vector is returned
    // and the length 3 is not kept.
    EXPECT_EQ(MakeVectorOrthogonal({0, 3, 0}, {0, 1, 0}), Vector3(1, 0, 0));
    EXPECT_EQ(MakeVectorOrthogonal({0, 0, 3}, {0, 0, 1}), Vector3(0, 1, 0));
}

} // namespace
} // namespace tarn
