/*
 * Checks the planes a frustum takes from a projection and camera matrix, and the queries built on
 * them. The identity matrix serves as a simple cube, an off-centre projection shows the order of
 * the corners, and a far distance of 0 makes the frustum endless. Transforming is compared with
 * building the frustum anew from the inverse matrix.
 */
#include "math/Frustum.h"

#include "math/Projection.h"
#include "math/TransformMatrices.h"
#include "support/MathMatchers.h"

namespace tarn {
namespace {

using enum TFrustumCollisionPossible;

TEST(Frustum, ClassifiesSpheresAndBoxes)
{
    const TFrustum cube(TMatrix4::Identity());
    // The cube spans -1 to 1. The sphere reaches 0.25 and the box 0.5 from the centre, so at 1.2
    // both still cross the face and at 1.6 both are clear of it.
    const std::pair<float, TFrustumCollisionPossible> cases[] = {
        {0, fcInsideFrustum}, {0.8, fcSomeCollisionPossible}, {1.2, fcSomeCollisionPossible}, {1.6, fcNoCollision}};

    for (int side = 0; side < 6; ++side)
        for (const auto& [offset, expected] : cases) {
            const TVector3 center = TVector3::One(side % 3) * (side < 3 ? offset : -offset);
            EXPECT_EQ(cube.SphereCollisionPossible(center, 0.25), expected) << center.ToString();
            EXPECT_EQ(cube.Box3DCollisionPossible(Box3DAroundPoint(center, 1)), expected) << center.ToString();
        }
    EXPECT_EQ(cube.Box3DCollisionPossible(TBox3D::Empty()), fcNoCollision);
}

TEST(Frustum, HasItsCornersInOrder)
{
    const TFrustum frustum(FrustumProjectionMatrix({-1, -2, 4, 3}, 1, 2));
    // Corners go from top left through top right and bottom right to bottom left, first near, then
    // far. The far ones are twice as large because the far distance is double.
    const std::vector<TVector4> corners{{-1, 1, -1, 1}, {3, 1, -1, 1}, {3, -2, -1, 1}, {-1, -2, -1, 1},
                                        {-2, 2, -2, 1}, {6, 2, -2, 1}, {6, -4, -2, 1}, {-2, -4, -2, 1}};
    EXPECT_THAT(frustum.CalculatePoints(), AreNear(corners));
    EXPECT_THROW(TFrustum().CalculatePoints(), EPlanesParallel);
}

TEST(Frustum, MayReachInfinity)
{
    const TFrustum frustum =
        TFrustum(PerspectiveProjectionMatrixDeg(90, 1, 1, 0), TranslationMatrix({0, 0, -5})).Move({1, 0, 0});

    EXPECT_TRUE(frustum.FarInfinity);
    // The camera stands at (1, 0, 5) after the move, and the near corner (-1, 1, -1) is added to
    // that.
    EXPECT_THAT(frustum.CalculatePoints()[0], IsNear(Vector4(0, 1, 4, 1)));
    // A fourth component of 0 marks a direction, since this corner lies at infinity.
    EXPECT_THAT(frustum.CalculatePoints()[4], IsNear(Vector4(-1, 1, -1, 0)));
    EXPECT_EQ(frustum.Box3DCollisionPossible(Box3DAroundPoint({0, 0, -1e6}, 1)), fcInsideFrustum);
    EXPECT_TRUE(frustum.DirectionInside({0, 0, -1}));
    EXPECT_FALSE(frustum.DirectionInside({0, 0, 1}) || frustum.DirectionInside({1, 0, 0}));
    EXPECT_THAT(frustum.ToString("  "), testing::EndsWith("\n  (no far plane, frustum goes to infinity)\n"));
}

TEST(Frustum, TransformsUnderUnevenScale)
{
    const TMatrix4 projection = PerspectiveProjectionMatrixDeg(60, 2, 1, 10);
    // The negative y scale mirrors space, and the uneven scale would tilt normals that were
    // transformed like plain directions.
    const TMatrix4 matrix = TranslationMatrix({1, 2, 3}) * ScalingMatrix({4, -1, 0.5});
    const TMatrix4 inverse = matrix.TryInverse().value();

    const auto planes = TFrustum(projection, inverse).Planes;
    const auto matchExpected = AreNear(std::vector(planes.begin(), planes.end()));
    EXPECT_THAT(TFrustum(projection).Transform(matrix).Planes, matchExpected);
    EXPECT_THAT(TFrustum(projection).TransformByInverse(inverse).Planes, matchExpected);
}

} // namespace
} // namespace tarn
