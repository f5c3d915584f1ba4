/*
 * Checks the searches of a triangle octree, first against a plain loop over its triangles and then
 * on small hand-made scenes. The parameterized fixture fills one octree per set of limits with the
 * same pseudo-random triangles, so a deep tree and a single leaf must both agree with the loop.
 * The later tests cover splitting, duplication limits, ignored triangles and the sliding of a
 * sphere along a wall.
 */
#include "scene/octree/TriangleOctree.h"

#include "math/TriangleQuery.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"

#include <random>

namespace tarn {
namespace {

const TBox3D UnitBox({-1, -1, -1}, {1, 1, 1});

void Add(TTriangleOctree& octree, const TTriangle3& triangle)
{
    octree.AddItemTriangle(nullptr, triangle, {}, {}, {});
}

// Both triangles start at the corner and share the diagonal to the opposite one, so they turn the
// same way and leave no gap.
void AddQuad(TTriangleOctree& octree, const TVector3& corner, const TVector3& side1, const TVector3& side2)
{
    Add(octree, {corner, corner + side1, corner + side1 + side2});
    Add(octree, {corner, corner + side1 + side2, corner + side2});
}

TTriangle3 SmallTriangleAt(const TVector3& corner)
{
    return {corner, corner + TVector3(0.01f, 0, 0), corner + TVector3(0, 0.01f, 0)};
}

class TriangleOctreeSearch : public testing::TestWithParam<TOctreeLimits> {
protected:
    TriangleOctreeSearch()
    {
        // Corners lie within 0.8 and the other points at most 0.2 further on each axis, so the
        // triangles stay inside UnitBox.
        for (int i = 0; i < 400; ++i) {
            const TVector3 corner = RandomPoint(0.8f);
            Add(Octree, {corner, corner + RandomPoint(0.2f), corner + RandomPoint(0.2f)});
        }
        // On the middle planes, where rounding decides which child a ray is in.
        AddQuad(Octree, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0});
    }

    TVector3 RandomPoint(float extent)
    {
        return TVector3::Generate([&](int) { return std::uniform_real_distribution(-extent, extent)(Random); });
    }

    // The strict comparison keeps the lowest index when distances are equal, and the octree is
    // held to the same choice.
    std::optional<uint32_t> NearestByFullSearch(TTriangleQuery query) const
    {
        std::optional<uint32_t> nearest;
        float distance = 0;
        for (uint32_t i = 0; i < Octree.TrianglesCount(); ++i) {
            if (const auto hit = query.Collision(i, Octree.Geometries()[i]);
                hit && (!nearest || hit->Distance < distance)) {
                nearest = i;
                distance = hit->Distance;
            }
        }
        return nearest;
    }

    bool Any(auto test) const { return std::ranges::any_of(Octree.Geometries(), test); }

    // The fixed seed makes every run draw the same triangles and rays. The constructor body uses
    // both members, which are initialized before it runs.
    std::mt19937 Random{7};
    TTriangleOctree Octree{GetParam(), UnitBox};
};

TEST_P(TriangleOctreeSearch, LinesHitWhatAFullSearchHits)
{
    const auto indexOf = [](const auto& hit) { return hit ? std::optional(hit->Triangle.Index) : std::nullopt; };
    for (int i = 0; i < 300; ++i) {
        TRay ray{RandomPoint(1.5f), RandomPoint(2)};
        // Every third ray lies in a middle plane of the box: i = 0 clears X in origin and
        // direction, i = 3 clears Y. Such a ray runs along the border between children.
        if (i % 3 == 0)
            ray.Origin[i % 2] = ray.Direction[i % 2] = 0;

        EXPECT_EQ(indexOf(Octree.RayCollision(ray)), NearestByFullSearch(TTriangleQuery::ForRay(ray))) << i;

        const TVector3 end = ray.PointAt(1);
        // The direction is taken from the end point again, because after rounding it may differ
        // slightly from ray.Direction.
        const auto onSegment = NearestByFullSearch(TTriangleQuery::ForSegment(ray.Origin, end - ray.Origin));
        EXPECT_EQ(indexOf(Octree.SegmentCollision(ray.Origin, end)), onSegment) << i;
        EXPECT_EQ(Octree.IsSegmentCollision(ray.Origin, end), onSegment.has_value()) << i;
    }
}

TEST_P(TriangleOctreeSearch, FiguresTouchWhatAFullSearchTouches)
{
    for (int i = 0; i < 100; ++i) {
        // Reaches past the box, which ends at 1, so that figures partly or wholly outside are
        // tried too.
        const TVector3 at = RandomPoint(1.1f);
        const TBox3D box = Box3DAroundPoint(at, 0.15f);

        // Only whether something is touched is compared, as several triangles may touch the figure
        // and the search may find any of them first.
        EXPECT_EQ(Octree.SphereCollision(at, 0.1f).has_value(),
                  Any([&](auto& g) { return IsTriangleSphereCollision(g.Triangle, g.Plane, at, 0.1f); }));
        EXPECT_EQ(Octree.BoxCollision(box).has_value(),
                  Any([&](auto& g) { return box.IsTriangleCollision(g.Triangle); }));
        EXPECT_EQ(Octree.SphereCollision2D(at.XY(), 0.02f).has_value(),
                  Any([&](auto& g) { return IsTriangleSphereCollision2D(g.Triangle.XY(), at.XY(), 0.02f); }));
        EXPECT_EQ(Octree.PointCollision2D(at.XY()).has_value(),
                  Any([&](auto& g) { return IsPointWithinTriangle2D(at.XY(), g.Triangle.XY()); }));
    }
}

// The first number is the maximum depth and the second the leaf capacity. Depth 0 leaves all
// triangles in the root.
INSTANTIATE_TEST_SUITE_P(DeepAndSingleLeaf, TriangleOctreeSearch,
                         testing::Values(TOctreeLimits{6, 4}, TOctreeLimits{0, 4}));

TEST(TriangleOctree, SplitsWhenOneItemTooManyArrives)
{
    TTriangleOctree octree({3, 2}, UnitBox);
    Add(octree, SmallTriangleAt({0.5f, 0.5f, 0.5f}));
    // Two corners coincide, so this triangle has no area and is not counted: the root holds two
    // items after three calls and need not split yet.
    Add(octree, {{0, 0, 0}, {1, 1, 1}, {1, 1, 1}});
    Add(octree, SmallTriangleAt({-0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(octree.TreeRoot().IsLeaf());

    // Runs from X = -0.005 to 0.005 and so lands in two children. That gives 4 items in leaves for
    // 3 triangles, the 1.333333 below.
    Add(octree, SmallTriangleAt({-0.005f, -0.5f, -0.5f}));
    EXPECT_EQ(octree.Statistics(), "Octree statistics :\n"
                                   "  Depth   0 :    0 leaves (     0 items in leaves),    1 non-leaf nodes.\n"
                                   "  Depth   1 :    8 leaves (     4 items in leaves),    0 non-leaf nodes.\n"
                                   "  No nodes on lower depths (2 ... 3).\n"
                                   "  SUM :          8 leaves (     4 items in leaves),    1 non-leaf nodes.\n"
                                   "\n  Octree constructed with limits: max depth 3, leaf capacity 2.\n"
                                   "\n  3 items (=triangles) defined for octree, 4 items in octree's leafs\n"
                                   "  - so each triangle is present in tree about 1.333333 times.\n");

    // The child on the side the vector points to comes first and the diagonally opposite one last.
    const auto children = octree.TreeRoot().ChildrenFrontToBack({1, -1, 1});
    EXPECT_EQ(children.front()->Box(), TBox3D({0, -1, 0}, {1, 0, 1}));
    EXPECT_EQ(children.back()->Box(), TBox3D({-1, 0, -1}, {0, 1, 0}));
}

TEST(TriangleOctree, ALeafThatRefusedToSplitStaysQuickToSearch)
{
    TTriangleOctree octree({10, 2}, UnitBox);
    Add(octree, SmallTriangleAt({}));
    Add(octree, SmallTriangleAt({}));
    // The integer division i / 50 gives the row and i % 50 the column, a grid of 50 by 50
    // triangles spaced 0.02 apart.
    for (int i = 0; i < 2500; ++i)
        Add(octree, SmallTriangleAt({i % 50 / 50.0f, i / 50 / 50.0f, -0.5f}));
    EXPECT_EQ(octree.TotalLeafNodes(), 1u);

    // The counter runs on across searches, so only its growth counts. The ray hits the triangle
    // with its corner at (0.5, 0.5), and fewer than 50 of the 2502 triangles may be tested to find
    // it.
    const uint64_t testsBefore = TriangleCollisionTestsCounter;
    EXPECT_TRUE(octree.RayCollision({{0.501f, 0.501f, 1}, {0, 0, -1}}));
    EXPECT_LT(TriangleCollisionTestsCounter - testsBefore, 50u);

    // A triangle added after a search must be found by the next one, so whatever speeds up the
    // leaf has to take it in.
    Add(octree, SmallTriangleAt({-0.5f, -0.5f, 0}));
    EXPECT_TRUE(octree.RayCollision({{-0.499f, -0.499f, 1}, {0, 0, -1}}));
}

TEST(TriangleOctree, RefusesToGrowTooRedundant)
{
    TTriangleOctree octree({10, 2}, UnitBox);
    octree.MaxDuplication = 5;
    // Each triangle spans the whole box in X but is very thin, so splitting cannot separate the
    // copies. At depth 3 each would lie in 8 leaves, more than the 5 allowed.
    EXPECT_ERROR(for (int i = 0; i < 4; ++i) Add(octree, {{-1, 0.3f, 0.3f}, {1, 0.3f, 0.3f}, {1, 0.3001f, 0.3f}}),
                 EOctreeMaxDuplicationError, "- Maximum Duplication = 5.000000");
}

TEST(TriangleOctree, PassesThroughIgnoredTriangles)
{
    TTriangleOctree octree(UnitBox);
    for (const float z : {0.5f, 0.0f, 0.0f, -0.5f})
        Add(octree, SmallTriangleAt({0, 0, z}));

    // Starts exactly on triangle 0. With that one left out, triangles 1 and 2 are hit at the same
    // distance and the lower index wins.
    const TRay ray{{0.001f, 0.001f, 0.5f}, {0, 0, -2}};
    const TTriangle first = octree.RayCollision(ray)->Triangle;
    EXPECT_EQ(first.Index, 0u);
    EXPECT_EQ(octree.RayCollision(ray, {.IgnoreMarginAtStart = true})->Triangle.Index, 1u);
    EXPECT_EQ(octree.RayCollision(ray, {.Ignored = {.TriangleToIgnore = &first}})->Triangle.Index, 1u);

    const TIgnoredTriangles allButLast{[](const TTriangle& triangle) { return triangle.Index < 3; }};
    // Distance is measured in lengths of the direction: from Z = 0.5 to -0.5 is 1, and the
    // direction is 2 long.
    EXPECT_FLOAT_EQ(octree.RayCollision(ray, {.Ignored = allButLast})->Distance, 0.5f);
    EXPECT_FALSE(octree.SphereCollision({}, 0.1f, allButLast));

    EXPECT_FLOAT_EQ(octree.HeightCollision({0.001f, 0.001f, 0.25f}, {0, 0, 1})->AboveHeight, 0.25f);
    // This point is below the lowest triangle, so there is nothing under it.
    EXPECT_FALSE(octree.HeightCollision({0.001f, 0.001f, -0.75f}, {0, 0, 1}));
}

TEST(TriangleOctree, ASphereSlidesAlongAWall)
{
    // The box has no depth, so the octree must also cope with a flat root.
    TTriangleOctree octree(TBox3D({-9, -9, 0}, {9, 9, 0}));
    AddQuad(octree, {-9, -9, 0}, {18, 0, 0}, {0, 18, 0});
    const auto move = [&](const TVector3& to, std::optional<float> radius = 0.5f) {
        return octree.SlidingMoveCollision({{0, 0, 1}, to, radius, {}, Box3DAroundPoint(to, 1)});
    };

    EXPECT_EQ(move({3, 0, 1}), TVector3(3, 0, 1));
    // The move (3, 0, -4) is 5 long. Its whole length is spent along the wall, in the sideways
    // direction it had, hence X = 5 at the old height.
    EXPECT_THAT(move({3, 0, -3}), testing::Optional(IsNear(TVector3(5, 0, 1)))) << "through the wall";
    EXPECT_THAT(move({0.6f, 0, 0.2f}), testing::Optional(IsNear(TVector3(1, 0, 1)))) << "too close to it";
    // With no sideways part there is nothing to slide along, so the sphere stops just clear of the
    // wall, 0.005 beyond its radius. If the target is behind the wall, the move is refused.
    EXPECT_THAT(move({0, 0, 0.2f}), testing::Optional(IsNear(TVector3(0, 0, 0.505f)))) << "head on";
    EXPECT_EQ(move({0, 0, -1}), std::nullopt);
    EXPECT_EQ(move({0.6f, 0, 0.2f}, std::nullopt), std::nullopt) << "a box does not slide";
}

} // namespace
} // namespace tarn
