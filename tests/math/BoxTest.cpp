/*
 * Checks an axis-aligned box against results worked out by hand, and some of its queries against a
 * second, more direct way to the same answer. Building from many points is compared with including
 * them one at a time, transforming with the bounds of the transformed corners, and triangle
 * collision with clipping by SurvivesClipping. Unit is the constant reference box that most tests
 * measure against.
 */
#include "math/Box.h"

#include "math/Projection.h"
#include "math/TransformMatrices.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"

#include <array>
#include <bit>
#include <limits>
#include <random>

namespace tarn {
namespace {

constexpr TBox3D Unit{{0, 0, 0}, {1, 1, 1}};

/// Whether anything of the triangle is left after clipping it to the six faces.
bool SurvivesClipping(const TTriangle3& triangle, const TBox3D& box)
{
    // The polygon starts as the triangle and gives up, face by face, what lies beyond the box.
    // Once it is empty the inner loop does not run, so the modulo by its size cannot meet zero.
    std::vector<TVector3> polygon(triangle.Data.begin(), triangle.Data.end());
    for (int face = 0; face < 6; ++face) {
        // Faces 0 to 2 take the directions +x, +y and +z, faces 3 to 5 the same axes negated.
        const TVector4 plane = box.MinimumPlane(TVector3::One(face % 3) * (face < 3 ? 1 : -1));
        std::vector<TVector3> kept;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const TVector3 from = polygon[i];
            const TVector3 to = polygon[(i + 1) % polygon.size()];
            const double a = PlaneValue(plane, from);
            const double b = PlaneValue(plane, to);
            if (a >= 0)
                kept.push_back(from);
            // The sign change must be strict, so a corner lying on the plane is kept once and not
            // added again as a crossing. With a = 1 and b = -3 the crossing is 1 / 4 along the
            // edge.
            if (a * b < 0)
                kept.push_back(Lerp(float(a / (a - b)), from, to));
        }
        polygon = kept;
    }
    return !polygon.empty();
}

TEST(Box, WhenEmptyHasNoMeasuresAndMeetsNothing)
{
    // A box is also empty when one axis alone has its minimum above its maximum, or when it is
    // made with a negative size. The loop takes copies because ExpandMe changes the box.
    for (TBox3D box : {TBox3D::Empty(), Box3D({1, 0, 0}, {0, 1, 1}), Box3DAroundPoint({}, -1)}) {
        EXPECT_ERROR(box.Center(), EBox3DEmpty, "no middle point");
        EXPECT_ERROR(box.Min(), EBox3DEmpty, "minimum point");
        EXPECT_ERROR(box.PointDistances({}), EBox3DEmpty, "no middle point");
        EXPECT_EQ(box.AverageSize(true, 7), 7);
        EXPECT_EQ(box.ToCenterSize().Size, Vector3(-1, -1, -1));
        EXPECT_EQ(box.ToString(), "EMPTY");

        EXPECT_FALSE(box.Collides(Unit.Grow(5)) || Unit.Grow(5).Collides(box));
        EXPECT_FALSE(box.SphereCollision({}, 5) || box.SphereSimpleCollision({}, 5));
        EXPECT_FALSE(box.SegmentCollision({-2, 0.5, 0.5}, {2, 0.5, 0.5}));
        EXPECT_EQ(box.PlaneCollision({1, 0, 0, 0}), TPlaneCollision::pcNone);
        EXPECT_EQ(box + Unit, Unit);
        EXPECT_EQ(Unit + box, Unit);

        box.ExpandMe(3);
        EXPECT_TRUE(box.IsEmpty());
    }
}

TEST(Box, GrowsAroundPoints)
{
    TBox3D box;
    box.Include(std::vector<TVector3>());
    EXPECT_TRUE(box.IsEmpty());

    box.Include(Vector3(1, 2, 3));
    EXPECT_TRUE(box.IsEmptyOrZero() && box.Contains({1, 2, 3}));
    // A box of one point has size 0 without being empty; the first argument decides whether that 0
    // is returned or gives way to the fallback 7.
    EXPECT_EQ(box.MaxSize(false, 7), 7);
    EXPECT_EQ(box.MaxSize(true, 7), 0);

    box.Include(std::vector<TVector3>{{2, 1, 4}, {3, 5, 3}});
    EXPECT_EQ(box.ToString(), "(Min: 1 1 3) - (Max: 3 5 4)");
}

TEST(Box, OfPointsLeavesOutThoseNotFinite)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<TVector3>> cases = {
        {},
        {{1, 2, 3}},
        {{1, 2, 3}, {-4, 5, 0.5}, {2, -6, 7}},
        {{nan, 0, 0}, {1, 2, 3}, {-1, 0, 9}},
        {{1, 2, 3}, {100, nan, -100}, {-1, 0, 9}},
        {{1, 2, 3}, {-1, 0, 9}, {0, 0, inf}},
        {{-inf, 0, 0}, {1, 2, 3}, {2, -inf, 1}},
        {{nan, nan, nan}, {inf, 0, 0}},
        {{-0.0f, 0, -0.0f}, {0, -0.0f, 0}, {0, 0, 0}},
        {{0, -0.0f, 0}, {nan, 1, 1}, {-0.0f, 0, -0.0f}},
    };
    for (const std::vector<TVector3>& points : cases) {
        TBox3D expected;
        for (const TVector3& point : points)
            expected.Include(point);

        const TBox3D box = TBox3D::FromPoints(points);
        SCOPED_TRACE(expected.ToString());
        EXPECT_EQ(box.IsEmpty(), expected.IsEmpty());
        if (!expected.IsEmpty()) {
            // Bit for bit, so that the sign of a zero counts too.
            using TBits = std::array<uint32_t, 6>;
            EXPECT_EQ(std::bit_cast<TBits>(box.Data), std::bit_cast<TBits>(expected.Data));
        }
    }
}

TEST(Box, HasMeasures)
{
    const TBox3D box{{-3, 1, 2}, {1, 4, 12}};
    // The sizes are 4, 3 and 10. The corner farthest from the origin is (-3, 4, 12), at distance
    // 13, or 5 without z. The squared radius of the sphere is a quarter of the squared diagonal,
    // 125 / 4.
    EXPECT_EQ(box.Area(true, 0), 2 * (12 + 30 + 40));
    EXPECT_EQ(box.Radius(), 13);
    EXPECT_EQ(box.Radius2D(2), 5);
    EXPECT_EQ(box.AverageSize2D(true, 0, 1), 7);
    EXPECT_EQ(box.BoundingSphere().RadiusSqr, 31.25);
    EXPECT_EQ(box.Corners()[6], Vector3(1, 4, 2));
    EXPECT_EQ(box.RectangleXZ(), FloatRectangle(-3, 2, 4, 10));
    // The second argument is the horizontal axis, here -z, so z from 2 to 12 becomes -12 to -2.
    // Height is measured from the first argument, so y from 1 to 4 becomes 0 to 3.
    EXPECT_EQ(box.OrthoProject({0, 1, 0}, {0, 0, -1}, {0, 1, 0}), FloatRectangle(-12, 0, 10, 3));
    EXPECT_ERROR(box.Contains2D({}, 3), EInternalError, "Invalid IgnoreIndex");
}

TEST(Box, MeasuresDistancesToItsFacesNotItsCorners)
{
    // The nearest point is (0, 0, 1) within a face, though the nearest corner is about 5.7 away.
    // The farthest is the corner (4, 4, 7), at the root of 81.
    const TDistanceRange range = Box3D({-4, -4, 1}, {4, 4, 7}).PointDistances({});
    EXPECT_EQ(range.MinDistance, 1);
    EXPECT_EQ(range.MaxDistance, 9);

    const TDistanceRange along = Unit.DirectionDistances({9, 0.25, 9}, {0, -2, 0});
    EXPECT_EQ(along.MinDistance, -0.75);
    EXPECT_EQ(along.MaxDistance, 0.25);

    // The simple test accepts a centre within the radius of the box on each axis, here 1 against
    // 1.5. The true distance to the corner is about 1.73 in space, a miss, and 1.41 in the plane,
    // a hit.
    EXPECT_TRUE(Unit.SphereSimpleCollision({2, 2, 2}, 1.5) && Unit.SphereCollision2D({2, 2}, 1.5));
    EXPECT_FALSE(Unit.SphereCollision({2, 2, 2}, 1.5));
}

TEST(Box, TransformsLikeItsCorners)
{
    const TBox3D box{{-1, 2, -9}, {3, 4, -5}};
    const TMatrix4 affine = TransformToCoordsMatrix({4, 5, 6}, {-2, 1, 0}, {1, 1, -3}, {0, 2, 0.5});
    for (const TMatrix4& matrix : {affine, PerspectiveProjectionMatrixDeg(90, 1, 1, 100)})
        EXPECT_TRUE(box.Transform(matrix).Equal(CalculateBoundingBox(box.Corners(), matrix)));
    EXPECT_TRUE(TBox3D().Transform(affine).IsEmpty());
}

TEST(Box, IsHitByRaysAndSegments)
{
    const TRay fromInside{{0.5, 0.5, 0.5}, {0, -1, 0}};
    EXPECT_EQ(Unit.TryRayClosestIntersection(fromInside).value().Point, Vector3(0.5, 0, 0.5));
    EXPECT_EQ(Unit.TryRayEntrance(fromInside).value().Distance, 0);
    // Distance counts in lengths of the direction, which is not normalized: z falls from 3 to 1 in
    // 2 steps of -1.
    EXPECT_EQ(Unit.TryRayEntrance({{0.5, 0.5, 3}, {0.2, 0, -1}}).value().Distance, 2);
    EXPECT_TRUE(Unit.TryRayEntrance({{-1, 0, 0.5}, {1, 0, 0}})) << "along a face";
    EXPECT_FALSE(Unit.TryRayEntrance({{-1, 0.5, 0.5}, {-1, 0, 0}}));
    EXPECT_FALSE(Unit.TryRayEntrance({{-1, 0.5, 0.5}, {1, 1, 0}}));

    EXPECT_TRUE(Unit.SegmentCollision({-1, 0.5, 0.5}, {0.5, 0.5, 0.5}));
    EXPECT_FALSE(Unit.SegmentCollision({-1, 0.5, 0.5}, {-0.1, 0.5, 0.5}));
    EXPECT_FALSE(Unit.SegmentCollision({0.2, 0.5, 0.5}, {0.8, 0.5, 0.5})) << "crosses no face";
}

TEST(Box, TellsItsSideOfAPlane)
{
    // The box is inside where the plane value is negative throughout: x - 2 runs from -2 to -1.
    // Touching the plane, as at x = 1 below, counts as intersecting.
    EXPECT_EQ(Unit.PlaneCollision({1, 0, 0, -2}), TPlaneCollision::pcInside);
    EXPECT_EQ(Unit.PlaneCollision({-1, 0, 0, 2}), TPlaneCollision::pcOutside);
    EXPECT_EQ(Unit.PlaneCollision({1, 0, 0, -1}), TPlaneCollision::pcIntersecting);
}

TEST(Box, MeetsTheTrianglesThatSurviveClipping)
{
    // The triangle lies parallel to the face x = 0 at the given gap, which pins the tolerance
    // between 5e-6 and 2e-5.
    const auto beyondFace = [](float gap) { return Triangle3({-gap, 0, 0}, {-gap, 1, 0}, {-gap, 0, 1}); };
    EXPECT_TRUE(Unit.IsTriangleCollision(beyondFace(5e-6)));
    EXPECT_FALSE(Unit.IsTriangleCollision(beyondFace(2e-5)));

    const TBox3D box{{-1, -0.5, 0}, {1, 0.5, 3}};
    // The constant seed gives the same triangles on every run, so a failure can be repeated.
    std::mt19937 random(1);
    const auto point = [&] { return TVector3::Generate([&](int) { return random() * 8.0 / random.max() - 4; }); };
    for (int i = 0; i < 2000; ++i) {
        const TTriangle3 triangle{point(), point(), point()};
        ASSERT_EQ(box.IsTriangleCollision(triangle), SurvivesClipping(triangle, box)) << triangle.ToString();
    }
}

TEST(Box, SortsBackToFrontWithEmptyOnesLast)
{
    EXPECT_EQ(TBox3D::CompareBackToFront2D(Unit, Unit + Vector3(0, 0, 1)), -1);
    // Two empty boxes must compare as equal, or the order would contradict itself when a list
    // holds several.
    EXPECT_EQ(TBox3D::CompareBackToFront2D({}, Unit), 1);
    EXPECT_EQ(TBox3D::CompareBackToFront2D({}, {}), 0);
}

} // namespace
} // namespace tarn
