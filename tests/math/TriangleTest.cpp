/*
 * Checks triangle geometry, collisions with rays, segments and spheres, and the interpolation of
 * values given at the corners. Most tests share one right triangle at height 1 with legs 2 and 3,
 * so the expected areas, weights and distances can be worked out by hand. The collision functions
 * take the triangle's plane as a separate argument, which has to belong to the triangle passed
 * with it. The query test also reads a global counter of collision tests, and only the difference
 * around its own calls matters.
 */
#include "math/Triangle.h"

#include "math/ShapeTriangle.h"
#include "math/TransformMatrices.h"
#include "math/TriangleCollision.h"
#include "math/TriangleQuery.h"
#include "support/MathMatchers.h"

namespace tarn {
namespace {

// Counter-clockwise seen from +Z, which makes the normal point up.
constexpr TTriangle3 Flat{{0, 0, 1}, {2, 0, 1}, {0, 3, 1}};
constexpr TVector4 FlatPlane{0, 0, 1, -1};

TEST(Triangle, FacesTheViewerWhoSeesItCounterClockwise)
{
    // The plane keeps the raw cross product of two sides, 2 * 3 = 6, which is twice the area; at
    // height 1 the last number is -6.
    EXPECT_EQ(Flat.Plane(), Vector4(0, 0, 6, -6));
    EXPECT_THAT(Flat.NormalizedPlane(), IsNear(FlatPlane));
    EXPECT_EQ(Flat.Area(), 3);

    const TTriangle3 collinear{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    EXPECT_FALSE(collinear.IsValid());
    // Corners in line have no direction to normalize, so the normal is zero.
    EXPECT_EQ(collinear.Normal(), TVector3::Zero());
}

TEST(Triangle, FindsBarycentricWeightsInAnyOrientation)
{
    const TVector3 weights{0.2, 0.3, 0.5};
    // Its smallest extent is on Y, but without Y it collapses to the line x = z. The weights have
    // to be computed after dropping an axis on which the normal is large, here X or Z.
    const TTriangle3 edgeOnAlongItsThinnestAxis{{0, 0, 0}, {10, 0, 10}, {0, 1, 0}};
    for (const TTriangle3& triangle : {Flat, edgeOnAlongItsThinnestAxis, Triangle3({5, 0, 0}, {5, 0, 1}, {5, 1, 0})})
        EXPECT_THAT(triangle.Barycentric(triangle.Interpolate(weights)), IsNear(weights));
}

TEST(Triangle, SpreadsRandomPointsEvenly)
{
    constexpr int Count = 10000;
    TVector3 sum;
    for (int i = 0; i < Count; ++i)
        sum += Flat.Barycentric(Flat.RandomPoint());
    // Evenly spread points average a third for each weight. With 10000 of them the scaled mean
    // strays by about 0.007, so chance hardly reaches 0.06.
    EXPECT_THAT(sum * 3 / Count, IsNear(Vector3(1, 1, 1), 0.06));
}

TEST(Triangle, HasTangentsAlongTheTextureAxes)
{
    const TTriangle2 upright{{0, 0}, {1, 0}, {0, 1}};
    EXPECT_THAT(CalculateTangent(true, Flat, upright).value(), IsNear(Vector3(1, 0, 0)));
    EXPECT_THAT(CalculateTangent(false, Flat, upright).value(), IsNear(Vector3(0, 1, 0)));

    // S = x + y and T = x - y.
    const TTriangle2 turnedAndMirrored{{0, 0}, {2, 2}, {3, -3}};
    EXPECT_THAT(CalculateTangent(true, Flat, turnedAndMirrored).value(), IsNear(Vector3(1, 1, 0).Normalize()));
    EXPECT_THAT(CalculateTangent(false, Flat, turnedAndMirrored).value(), IsNear(Vector3(1, -1, 0).Normalize()));

    // A texture triangle shrunk to one point gives no direction for either axis, hence no value.
    EXPECT_FALSE(CalculateTangent(true, Flat, TTriangle2()));
}

TEST(TriangleCollision, AllowsAThinMarginAroundTheBorder)
{
    // Measured as a weight, Y = -0.0001 is -0.00003 and passes, while -0.003 on Y and -0.002 on X
    // are both -0.001 and fail. The point 1 1.5 lies on the slanted side, as 1 / 2 + 1.5 / 3 = 1.
    const std::pair<TVector2, bool> cases[] = {{{0.5, 0.5}, true},   {{1, -0.0001}, true}, {{1, -0.003}, false},
                                               {{-0.002, 1}, false}, {{1, 1.5}, true},     {{1, 1.51}, false}};
    for (const auto& [point, inside] : cases) {
        SCOPED_TRACE(point.ToString());
        EXPECT_EQ(IsPointWithinTriangle2D(point, Flat.XY()), inside);
        // Rays and segments have to accept the same margin as the 2D test, or a point near a
        // border would count for one and not for another.
        EXPECT_EQ(TryTriangleRayCollision(Flat, FlatPlane, {Vector3(point, 5), {0, 0, -1}}).has_value(), inside);
        EXPECT_EQ(IsTriangleSegmentCollision(Flat, FlatPlane, Vector3(point, 0), Vector3(point, 2)), inside);
        // This segment ends at height 2 and would reach the triangle only if it were extended.
        EXPECT_FALSE(IsTriangleSegmentCollision(Flat, FlatPlane, Vector3(point, 3), Vector3(point, 2)));
    }
    // The point is on the collapsed triangle, but a triangle without area contains nothing.
    EXPECT_FALSE(IsPointWithinTriangle2D({1, 1}, {{0, 0}, {1, 1}, {2, 2}}));
}

TEST(TriangleCollision, MeetsSpheresWithItsFaceEdgesAndCorners)
{
    // Each centre is exactly 1 away: above the face, beside the lower edge, and off the corner 2 0
    // by 0.6 and 0.8.
    for (const TVector3 center : {Vector3(0.5, 0.5, 2), Vector3(1, -1, 1), Vector3(2.6, -0.8, 1)}) {
        EXPECT_TRUE(IsTriangleSphereCollision(Flat, FlatPlane, center, 1.01)) << center.ToString();
        EXPECT_FALSE(IsTriangleSphereCollision(Flat, FlatPlane, center, 0.99)) << center.ToString();
    }
    // This circle touches no edge; lying inside is enough.
    EXPECT_TRUE(IsTriangleSphereCollision2D(Flat.XY(), {0.5, 0.5}, 0.1));
    EXPECT_TRUE(IsTriangleSphereCollision2D(Flat.XY(), {1, -1}, 1.01));
    EXPECT_FALSE(IsTriangleSphereCollision2D(Flat.XY(), {1, -1}, 0.99));
}

TEST(TriangleQuery, DoesNotRepeatAMissOrConfuseTriangles)
{
    const TTriangleGeometry close(Flat);
    const TTriangleGeometry distant(Flat.Transform(TranslationMatrix({0, 0, 5})));
    // The segment ends at height 2: it crosses the close triangle at 1 and stops short of the
    // distant one at 6.
    auto query = TTriangleQuery::ForSegment({0.5, 0.5, 0}, {0, 0, 2});

    const uint64_t before = TriangleCollisionTestsCounter;
    EXPECT_FALSE(query.Collision(0, distant));
    EXPECT_FALSE(query.Collision(0, distant));
    // The second question about the same triangle is answered from memory, without another test.
    EXPECT_EQ(TriangleCollisionTestsCounter - before, 1U);

    // The miss remembered for index 0 must not answer for other indices, whatever place they share
    // in memory. Asking for 1024 twice checks that a repeated hit is still reported.
    for (const uint32_t index : {1024, 1024, 1})
        EXPECT_EQ(query.Collision(index, close).value().Distance, 0.5);
    // The same start and direction as a ray have no end, so the distant triangle is met.
    EXPECT_TRUE(TTriangleQuery::ForRay({{0.5, 0.5, 0}, {0, 0, 2}}).Collision(0, distant));
}

TEST(ShapeTriangle, InterpolatesAtAPointInSceneSpace)
{
    TTriangle triangle(nullptr, 0, TTriangleGeometry(Flat), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                       {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}}, {});
    triangle.SceneSpace = TTriangleGeometry(Flat.Transform(TranslationMatrix({10, 0, 0})));

    // The point is given in scene space, where the triangle is shifted by 10. It lies midway
    // between the first two corners, so their values are averaged; measured against the unshifted
    // corners it would be far outside.
    EXPECT_THAT(triangle.ITexCoord2D({11, 0, 1}), IsNear(Vector2(0.5, 0)));
    EXPECT_THAT(triangle.INormal({11, 0, 1}), IsNear(Vector3(1, 1, 0).Normalize()));
}

} // namespace
} // namespace tarn
