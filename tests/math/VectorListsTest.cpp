/*
 * Checks bulk operations on lists of vectors and matrices against values that can be worked out by
 * hand. Merging is also run on a 600-point cloud against a plain pairwise loop, and must match it
 * in both the resulting list and the count of changes.
 */
#include "math/VectorLists.h"

#include "math/TransformMatrices.h"
#include "support/MathMatchers.h"

#include <gtest/gtest.h>

#include <random>

namespace tarn {
namespace {

// Reference for MergeCloseVertexes, quadratic in the list's length. The earlier vertex of a pair
// wins, and a distance equal to the limit is too far.
uint32_t MergeByComparingAllPairs(TVector3List& vertexes, float distance)
{
    uint32_t changed = 0;
    for (size_t i = 0; i < vertexes.size(); ++i)
        for (size_t j = i + 1; j < vertexes.size(); ++j)
            if (PointsDistanceSqr(vertexes[i], vertexes[j]) < distance * distance && vertexes[i] != vertexes[j]) {
                vertexes[j] = vertexes[i];
                ++changed;
            }
    return changed;
}

TEST(VectorLists, InterpolateNormalsAndColors)
{
    const TVector3List from{{1, 0, 0}}, to{{0, 1, 0}};
    TVector3List result(5);

    AssignLerpNormalize(result, 0.5f, from, to);
    EXPECT_THAT(result, AreNear(TVector3List{Vector3(1, 1, 0).Normalize()}));
    // Halfway in hue from red to green is full yellow; mixing the channels would give the darker
    // 0.5, 0.5, 0.
    AssignLerpRgbInHsv(result, 0.5f, from, to);
    EXPECT_THAT(result, AreNear(TVector3List{{1, 1, 0}}));
}

TEST(VectorLists, CompareWithinTheDefaultTolerance)
{
    const TVector3List list{{1, 0, 0}};
    EXPECT_TRUE(SameValues(list, TVector3List{{1.00001f, 0, 0}}));
    EXPECT_FALSE(SameValues(list, TVector3List{{1.001f, 0, 0}}));

    const TMatrix4List matrices{TMatrix4::Identity()};
    EXPECT_TRUE(SameValues(matrices, ToMatrix4(TMatrix4DoubleList{TMatrix4Double::Identity()})));
}

TEST(VectorLists, MinMaxTreatsAxesApart)
{
    const auto bounds = MinMax(TVector2List{{1, 5}, {-2, 7}, {3, 0}}).value();
    EXPECT_EQ(bounds.Min, Vector2(-2, 0));
    EXPECT_EQ(bounds.Max, Vector2(3, 7));
    EXPECT_FALSE(MinMax(TVector2List()));
}

TEST(VectorLists, AppendsItselfTransformed)
{
    TVector3List points{{1, 0, 0}, {2, 0, 0}};
    // Source and target are one list, so the loop must stop at the two original points and survive
    // the list's growth.
    AddRangeTransformed(points, points, TranslationMatrix({0, 1, 0}));
    EXPECT_EQ(points, (TVector3List{{1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 1, 0}}));
}

TEST(VectorLists, MergingDoesNotChainOrCountDuplicates)
{
    TVector3List vertexes{{0, 0, 0}, {0.8f, 0, 0}, {1.6f, 0, 0}, {0, 0, 0}};
    // The second point moves to 0, which leaves the third 1.6 away and untouched. The fourth
    // already equals the first, so it is not counted.
    EXPECT_EQ(MergeCloseVertexes(vertexes, 1), 1u);
    EXPECT_EQ(vertexes, (TVector3List{{0, 0, 0}, {0, 0, 0}, {1.6f, 0, 0}, {0, 0, 0}}));
}

TEST(VectorLists, MergingEqualsComparingAllPairs)
{
    std::mt19937 random(1);
    // Multiples of 0.125 from -2.5 to 2.5 are exact in a float, so distances of exactly 0.25 occur
    // and test the strict comparison.
    const auto coordinate = [&](int) { return (int(random() % 41) - 20) * 0.125f; };
    TVector3List cloud{{INFINITY, 0, 0}, {1e30f, 0, 0}, {1e30f, 0.125f, 0}, {-0.0f, 0, 0}, {0, 0, 0}};
    while (cloud.size() < 600)
        cloud.push_back(TVector3::Generate(coordinate));

    // Zero merges nothing, -0.7 acts as 0.7 once squared, and the square of 1e30 overflows a float
    // to infinity.
    for (const float distance : {0.0f, 1e-20f, 0.25f, 0.3f, -0.7f, 2.0f, 1e30f}) {
        TVector3List merged = cloud, expected = cloud;
        EXPECT_EQ(MergeCloseVertexes(merged, distance), MergeByComparingAllPairs(expected, distance)) << distance;
        EXPECT_EQ(merged, expected) << distance;
    }
}

} // namespace
} // namespace tarn
