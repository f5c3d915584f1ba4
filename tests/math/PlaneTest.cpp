/*
 * Checks planes, 2D lines and rays on small inputs whose answers can be worked out by hand. A
 * plane is four numbers A B C D with Ax + By + Cz + D = 0 on it, so the height z = 1 is 0 0 1 -1.
 * Intersections report a distance counted in lengths of the given direction, which need not be a
 * unit vector. A query whose name starts with Try gives an empty result when nothing is met.
 */
#include "math/Plane.h"

#include "math/Line.h"
#include "math/TransformMatrices.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"

namespace tarn {
namespace {

TEST(Plane, MovesAndTransforms)
{
    EXPECT_EQ(NormalizePlane({0, 0, 2, 4}), Vector4(0, 0, 1, 2));
    EXPECT_EQ(PlaneMove({0, 0, 1, 0}, {0, 0, 5}), Vector4(0, 0, 1, -5));
    EXPECT_EQ(PlaneTransform({0, 0, 1, -1}, TranslationMatrix({0, 0, 2})), Vector4(0, 0, 1, -3));
    // Flattening X leaves the matrix without an inverse, yet z = 1 still goes to 2z - 4 = 0, that
    // is z = 2.
    EXPECT_EQ(PlaneTransform({0, 0, 1, -1}, ScalingMatrix({0, 1, 2})), Vector4(0, 0, 2, -4)) << "singular";
}

TEST(Plane, FollowsItsPointsUnderShearAndMirroring)
{
    const TVector4 plane{1, 1, 1, -1};
    for (const float scaleX : {3.0F, -3.0F}) {
        // The axes are neither perpendicular nor equally long, and the factor -3 mirrors them as
        // well.
        const TMatrix4 matrix = TransformToCoordsMatrix({4, 5, 6}, {scaleX, 0, 0}, {1, 1, 0}, {0, 2, 0.5});
        const TVector4 moved = PlaneTransform(plane, matrix);

        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(PlaneValue(moved, matrix.MultPoint(TVector3::One(axis))), 0, 1e-5);
        // The point 1 1 1 starts at the value 3 - 1 = 2; mirroring must not swap the plane's two
        // sides.
        EXPECT_GT(PlaneValue(moved, matrix.MultPoint(Vector3(1, 1, 1))), 0);
        EXPECT_FLOAT_EQ(moved.XYZ().Length(), matrix.MultDirection(plane.XYZ()).Length());
    }
}

TEST(Plane, MeetsLinesRaysAndSegments)
{
    const TVector4 plane{0, 0, 2, 0};
    const TVector3 start{1, 0, 1};
    // A line reaches backwards too, hence -1 here, while the ray with the same start and direction
    // below meets nothing.
    EXPECT_EQ(TryPlaneLineIntersection(plane, start, {0, 0, 1}).value().Distance, -1);
    EXPECT_FALSE(TryPlaneLineIntersection(plane, start, {1, 0, 0.00002})) << "parallel";

    // From height 1, falling 0.5 per step takes 2 steps, and X goes from 1 to 3.
    EXPECT_EQ(TryPlaneRayIntersection(plane, {start, {1, 0, -0.5}}).value().Point, Vector3(3, 0, 0));
    EXPECT_FALSE(TryPlaneRayIntersection(plane, {start, {0, 0, 1}}));
    EXPECT_TRUE(TryPlaneRayIntersection(plane, {{}, {0, 0, 1}})) << "starts on the plane";

    EXPECT_TRUE(TryPlaneSegmentDirIntersection(plane, start, {0, 0, -1}));
    // The vector is the whole segment: -1 ends exactly on the plane and counts, -0.9 stops at
    // height 0.1.
    EXPECT_FALSE(TryPlaneSegmentDirIntersection(plane, start, {0, 0, -0.9}));
    EXPECT_EQ(TrySimplePlaneSegmentIntersection(0, 1, {}, {2, 0, 0}).value().Distance, 0.5);
    EXPECT_FALSE(TrySimplePlaneSegmentIntersection(0, 3, {}, {2, 0, 0}));
}

TEST(Plane, TellsSidesAndClosestPoints)
{
    EXPECT_EQ(PointOnPlaneClosestToPoint({0, 0, 2, -2}, {1, 1, 5}), Vector3(1, 1, 1));
    EXPECT_EQ(PointToLineDistanceSqr({1, 5, 0}, {}, {2, 0, 0}), 25);
    EXPECT_EQ(PlaneDirInDirection({0, 0, 1}, {1, 0, -1}), Vector3(0, 0, -1));
    EXPECT_EQ(PlaneDirNotInDirection({0, 0, 1}, {1, 0, -1}), Vector3(0, 0, 1));
    // The second vector has the product -1 with the normal and the first has 1. In the next line
    // it is 0, and a vector lying in the plane agrees with either side.
    EXPECT_FALSE(VectorsSamePlaneDirections({0, 0, 1}, {0, 1, -1}, {0, 0, 1}));
    EXPECT_TRUE(VectorsSamePlaneDirections({0, 0, 1}, {0, 1, 0}, {0, 0, 1}));
}

TEST(Plane, MeetsOtherPlanes)
{
    // A solution that divided by the leading 1e-11 would magnify its rounding errors far past the
    // tolerance.
    EXPECT_THAT(ThreePlanesIntersectionPointDouble({1e-11, 1, 1, -5}, {1, 1, 0, -3}, {1, 0, 1, -4}),
                IsNear(Vector3Double(1, 2, 3), 1e-9));
    EXPECT_ERROR(TwoPlanesIntersectionLineDouble({0, 0, 1, 0}, {0, 0, 2, 1}), EPlanesParallel,
                 "two planes 0 0 1 0 and 0 0 2 1 because planes are parallel");
    // The first two planes meet in the Z axis, which runs parallel to the third plane, x = 1.
    EXPECT_ERROR(ThreePlanesIntersectionPointDouble({1, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, -1}), EError,
                 "parallel to the 3rd plane");
}

TEST(Line, MeetsAnotherIn2D)
{
    EXPECT_EQ(Line2DFromOriginVector({}, {2, 1}), Vector3(0.5, -1, 0));
    EXPECT_THAT(Lines2DIntersection(Line2DFrom2Points({-1, 1}, {3, 3}), Line2DFrom2Points({1, 7}, {1, 9})),
                IsNear(Vector2(1, 2)));
    EXPECT_ERROR(Lines2DIntersection({1, 0, -1}, {2, 0, -5}), ELinesParallel, "Lines are parallel");
}

TEST(Ray, HitsSpheresAndCylindersFromOutsideAndInside)
{
    const TVector3 center{1, 0, 0};
    EXPECT_EQ(TrySphereRayIntersection(center, 2, {{1, 0, -6}, {0, 0, 2}}).value().Distance, 2);
    // From inside, the hit is where the ray leaves: 1 + 2 = 3.
    EXPECT_EQ(TrySphereRayIntersection(center, 2, {center, {1, 0, 0}}).value().Point, Vector3(3, 0, 0));
    EXPECT_TRUE(TrySphereRayIntersection(center, 2, {{3, 0, -6}, {0, 0, 1}})) << "grazes";
    EXPECT_FALSE(TrySphereRayIntersection(center, 2, {{1, 0, 6}, {0, 0, 1}}));

    EXPECT_THAT(TryCylinderRayIntersection({}, {0, 5, 0}, 1, {{-5, 3, 0}, {1, 0, 0}}).value().Point,
                IsNear(Vector3(-1, 3, 0)));
    // The axis has length 1.414 and still the radius is 1: the ray leaves at 1 / 1.414 = 0.70711
    // on X and Z.
    EXPECT_THAT(TryCylinderRayIntersection({}, {1, 0, 1}, 1, {{}, {1, 0, -1}}).value().Point,
                IsNear(Vector3(0.70711, 0, -0.70711)));
    EXPECT_FALSE(TryCylinderRayIntersection({}, {0, 1, 0}, 1, {{}, {0, 1, 0}})) << "along the axis";
}

} // namespace
} // namespace tarn
