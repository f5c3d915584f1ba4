#include "scene/geometry/Normals.h"

#include "base/Parallel.h"
#include "math/Directions.h"
#include "math/PolygonNormal.h"
#include "support/MathMatchers.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/CoordRanges.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/TriangleSets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>

namespace tarn {
namespace {

// Two triangles at a right angle, which share the edge from point 0 to point 1, with empty faces around them.
const TVector3List Points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const std::vector<int32_t> Index = {-1, 0, 1, 2, -1, -1, 1, 0, 3};
constexpr TVector3 None, Y(0, 1, 0), Z(0, 0, 1);

TEST(Normals, EmptyFacesGetNoFlatNormal)
{
    EXPECT_THAT(CreateFlatNormals(Index, Points, true, true), AreNear(std::vector{Z, Y}));
    EXPECT_THAT(CreateFlatNormals(Index, Points, false, false), AreNear(std::vector{-Z, -Y}));
}

TEST(Normals, OnlyEdgesWithinTheCreaseAngleAreSmoothed)
{
    const TVector3 both = (Y + Z).Normalize();
    EXPECT_THAT(CreateNormals(Index, Points, 1.5f, true, true),
                AreNear(std::vector{None, Z, Z, Z, None, None, Y, Y, Y}));
    EXPECT_THAT(CreateNormals(Index, Points, 2, true, true),
                AreNear(std::vector{None, both, both, Z, None, None, both, both, Y}));
}

TEST(Normals, AFaceCountsOnceAtAVertexAndWrongIndexesAreSkipped)
{
    const std::vector<int32_t> index = {0, 1, 2, 0, 99, -1, 1, 0, 3};
    const TVector3List normals = CreateNormals(index, Points, 2, true, true);
    EXPECT_THAT(normals[7], IsNear((Y + Z).Normalize()));
    EXPECT_EQ(normals[4], None);
}

TEST(Normals, AVertexOfCountlessFacesIsSmoothed)
{
    constexpr int Count = 100'000;
    TVector3List disc = {{0, 0, 0}};
    std::vector<int32_t> index;
    for (int i = 0; i < Count; ++i) {
        const double angle = 2 * Pi * i / Count;
        disc.push_back(Vector3(float(std::cos(angle)), float(std::sin(angle)), 0));
        index.insert(index.end(), {0, i + 1, (i + 1) % Count + 1, -1});
    }

    // Comparing each face at the centre with every other took about 15 seconds.
    const TVector3List normals = CreateNormals(index, disc, 1, true, true);
    EXPECT_THAT(normals[0], IsNear(Z));
    EXPECT_THAT(normals[index.size() / 2], IsNear(Z));
}

/// A wavy sheet of `side` by `side` points in quads, wavy enough that some of its edges are creases at 0.3 radians.
std::pair<TVector3List, std::vector<int32_t>> WavySheet(int side)
{
    TVector3List points;
    std::vector<int32_t> index;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            points.push_back(Vector3(float(x), float(y), float(std::sin(x * 0.9) * std::cos(y * 1.3))));
    }
    for (int y = 0; y + 1 < side; ++y) {
        for (int x = 0; x + 1 < side; ++x) {
            const int corner = y * side + x;
            index.insert(index.end(), {corner, corner + 1, corner + side + 1, corner + side, -1});
        }
    }
    return {points, index};
}

/// Checks that each point has as many items as it has different normals, bit for bit, which lie among its own, and
/// that the corners of a face, drawn in any order within it, find the same.
void ExpectItemsOfPoints(const TCornerNormals& corners, std::span<const int32_t> index,
                         std::span<const TVector3> points)
{
    const std::vector<uint32_t> items = corners.ItemsOfPositions(index);
    ASSERT_EQ(items.size(), index.size());
    std::vector<std::vector<TVector3>> ofPoint(points.size());
    std::vector<uint32_t> drawn;
    for (size_t position = 0; position < index.size(); ++position) {
        if (index[position] < 0 || size_t(index[position]) >= points.size()) {
            EXPECT_EQ(items[position], TCornerNormals::None) << position;
            continue;
        }
        const auto [first, end] = corners.ItemsOfPoint(index[position]);
        ASSERT_TRUE(items[position] >= first && items[position] < end) << position;
        std::vector<TVector3>& distinct = ofPoint[size_t(index[position])];
        const TVector3 normal = corners.Normals()[items[position]];
        if (std::ranges::find(distinct, normal) == distinct.end())
            distinct.push_back(normal);
    }
    size_t distinctCount = 0;
    for (const auto& distinct : ofPoint)
        distinctCount += distinct.size();
    EXPECT_EQ(corners.Normals().size(), distinctCount);

    std::vector<uint32_t> backwards, expected;
    ForEachIndexRun(index, [&](const TCoordRange& face) {
        for (uint32_t position = face.End; position-- > face.Begin;) {
            backwards.push_back(position);
            expected.push_back(items[position]);
        }
    });
    corners.ReplacePositions(index, backwards);
    EXPECT_EQ(backwards, expected);
}

TEST(Normals, CornersOfAPointShareEqualNormalsWhateverTheThreads)
{
    // More points than one batch of the work takes; and the same faces shuffled, as those of a polygon soup are,
    // which reach their points all over the list.
    const auto [points, sheet] = WavySheet(150);
    std::vector<std::array<int32_t, 5>> faces(sheet.size() / 5);
    std::memcpy(faces.data(), sheet.data(), sheet.size() * sizeof(int32_t));
    std::ranges::shuffle(faces, std::mt19937(2));
    std::vector<int32_t> soup(sheet.size());
    std::memcpy(soup.data(), faces.data(), soup.size() * sizeof(int32_t));

    for (const std::vector<int32_t>& index : {sheet, soup}) {
        for (const float crease : {0.3f, 3.0f}) {
            const TCornerNormals corners = CreateCornerNormals(index, points, crease, true, false);
            const TCornerNormals alone = [&, &points = points] {
                const TThreadLimit limit(1);
                return CreateCornerNormals(index, points, crease, true, false);
            }();
            EXPECT_EQ(corners.ItemsOfPositions(index), alone.ItemsOfPositions(index)) << crease;
            EXPECT_TRUE(std::ranges::equal(corners.Normals(), alone.Normals())) << crease;
            ExpectItemsOfPoints(corners, index, points);
        }
        // With all of its faces smoothed together, each point has one normal.
        EXPECT_EQ(CreateCornerNormals(index, points, 3, true, false).Normals().size(), points.size());
    }
}

TEST(Normals, CornerNormalsAreTheirFacesSmoothedWithinTheCreaseAngle)
{
    // A fan of sharply folded faces around point 0, more than a point is searched through one by one for equal
    // normals; the first faces again at the end, whose corners share the items of the first; a face that uses point
    // 0 twice; a wrong index; and separators at the start and two in a row.
    constexpr int Blades = 24;
    TVector3List points = {{0, 0, 0}};
    std::vector<int32_t> index = {-1, -1};
    for (int blade = 0; blade < Blades; ++blade) {
        const double angle = 2 * Pi * blade / Blades;
        points.push_back(Vector3(float(std::cos(angle)), float(std::sin(angle)), blade % 2 ? 0.7f : -0.4f));
    }
    for (int blade = 0; blade < Blades + 5; ++blade)
        index.insert(index.end(), {0, blade % Blades + 1, (blade + 1) % Blades + 1, -1});
    index.insert(index.end(), {-1, 0, 3, 0, 7, -1, 2, 99, 5, -1, 4});

    for (const float crease : {0.05f, 0.5f, 1.5f}) {
        // The normal of each face, numbered in order, and the faces at each point, each once.
        std::vector<TCoordRange> faces;
        ForEachIndexRun(index, [&](const TCoordRange& face) { faces.push_back(face); });
        std::vector<TVector3> faceNormals;
        std::vector<std::vector<uint32_t>> around(points.size());
        for (const TCoordRange& face : faces) {
            const auto corners = std::span(index).subspan(face.Begin, face.Count());
            faceNormals.push_back(IndexedPolygonNormal(corners, points, {0, 0, 1}, true));
            for (const int32_t point : corners) {
                if (point < int32_t(points.size()) && (around[point].empty() || around[point].back() != face.Number))
                    around[point].push_back(face.Number);
            }
        }
        TVector3List expected(index.size());
        for (const TCoordRange& face : faces) {
            for (uint32_t position = face.Begin; position < face.End; ++position) {
                const int32_t point = index[position];
                if (point >= int32_t(points.size()))
                    continue;
                const TVector3& own = faceNormals[face.Number];
                TVector3 sum;
                for (const uint32_t other : around[point]) {
                    if (other == face.Number || CosAngleBetweenNormals(own, faceNormals[other]) > std::cos(crease))
                        sum += faceNormals[other];
                }
                expected[position] = sum.Normalize();
            }
        }
        EXPECT_EQ(CreateNormals(index, points, crease, true, true), expected) << crease;

        const TCornerNormals corners = CreateCornerNormals(index, points, crease, true, true);
        ExpectItemsOfPoints(corners, index, points);
        const auto [first, end] = corners.ItemsOfPoint(0);
        if (crease < 0.1f) {
            EXPECT_GT(end - first, 16u);
        }
    }
}

/// The smooth normals of a shape as the faces that it visits one after the other give them, from the first.
TVector3List SmoothNormalsInOrder(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state, bool convex)
{
    const std::span<const TVector3> points = geometry.InternalCoordinates(state).Points;
    const std::span<const int32_t> index = geometry.CoordIndexField()->Items();
    TVector3List expected(points.size());
    geometry.InternalCoordPolygons(state, [&](const TIndexedPolygon& polygon) {
        std::vector<int32_t> corners;
        for (uint32_t corner = 0; corner < polygon.Count; ++corner)
            corners.push_back(index[polygon[corner]]);
        const TVector3 normal = IndexedPolygonNormal(corners, points, {}, convex);
        for (const int32_t vertex : corners) {
            if (vertex >= 0 && size_t(vertex) < points.size())
                expected[size_t(vertex)] += normal;
        }
    });
    for (TVector3& normal : expected)
        normal = (-normal).Normalize();
    return expected;
}

TEST(Normals, PositionsOutsideEveryFaceFindNoItem)
{
    // The separators after the faces, and before the second, are in no face.
    const std::vector<int32_t> index = {0, 1, 2, -1, -1, 2, 1, 3, -1};
    const TVector3List points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const TCornerNormals corners = CreateCornerNormals(index, points, 0.5f, true, true);
    std::vector<uint32_t> positions = {0, 3, 4, 5, 8};
    corners.ReplacePositions(index, positions);
    const std::vector<uint32_t> items = corners.ItemsOfPositions(index);
    EXPECT_THAT(positions, testing::ElementsAre(items[0], TCornerNormals::None, TCornerNormals::None, items[5],
                                                TCornerNormals::None));
}

TEST(Normals, SmoothNormalsOfAShapeAreSummedInTheOrderOfItsFaces)
{
    // More faces than one batch of the work takes, in faces of several sizes, some with indexes out of range, a few
    // that reach back to the first point from far on, and empty faces between them; as triangles; and as fans, which
    // are gathered before their normals are made. The triangles are in no order, as in a polygon soup.
    const auto [points, quads] = WavySheet(520);
    std::vector<size_t> soup(quads.size() / 5);
    std::iota(soup.begin(), soup.end(), 0);
    std::shuffle(soup.begin(), soup.end(), std::mt19937(1));
    std::vector<int32_t> faces, triangles, fans;
    for (size_t quad = 0; quad < quads.size() / 5; ++quad) {
        const int32_t* corner = &quads[quad * 5];
        const int32_t* soupCorner = &quads[soup[quad] * 5];
        if (quad % 7 == 0)
            faces.push_back(-1);
        if (quad % 11 == 0)
            faces.insert(faces.end(), {corner[0], corner[1], corner[2], -1});
        else if (quad % 13 == 0)
            faces.insert(faces.end(), {corner[0], 1 << 30, corner[1], corner[2], corner[3], -1});
        else if (quad % 1009 == 0)
            faces.insert(faces.end(), {0, corner[1], corner[2], corner[3], -1});
        else
            faces.insert(faces.end(), corner, corner + 5);
        triangles.insert(triangles.end(),
                         {soupCorner[0], soupCorner[1], soupCorner[2], soupCorner[0], soupCorner[2], soupCorner[3]});
        fans.insert(fans.end(), corner, corner + 5);
    }
    faces.pop_back();

    const auto coordinate = MakeNode<TCoordinateNode>();
    coordinate->FdPoint.SetValue(points);
    const auto faceSet = MakeNode<TIndexedFaceSetNode>();
    faceSet->SetCoord(coordinate);
    faceSet->FdCoordIndex.SetValue(faces);
    const auto triangleSet = MakeNode<TIndexedTriangleSetNode>();
    triangleSet->SetCoord(coordinate);
    triangleSet->FdIndex.SetValue(triangles);
    const auto fanSet = MakeNode<TIndexedTriangleFanSetNode>();
    fanSet->SetCoord(coordinate);
    fanSet->FdIndex.SetValue(fans);
    const TX3DGraphTraverseState state;

    // Those of every point, zero outside the stretch that is made.
    const auto whole = [&](TAbstractGeometryNode& geometry, const TPointNormals& normals) {
        TVector3List all(geometry.InternalCoordinates(state).Points.size());
        std::ranges::copy(normals.Items, all.begin() + ptrdiff_t(normals.First));
        return all;
    };
    const auto check = [&](TAbstractGeometryNode& geometry, bool convex) {
        SCOPED_TRACE(geometry.Class().ClassName);
        SCOPED_TRACE(convex);
        const TVector3List expected = SmoothNormalsInOrder(geometry, state, convex);
        const TPointNormals alone = [&] {
            const TThreadLimit limit(1);
            return CreateSmoothNormalsCoordinateNode(geometry, state, false);
        }();
        EXPECT_EQ(whole(geometry, CreateSmoothNormalsCoordinateNode(geometry, state, false)), expected);
        EXPECT_EQ(whole(geometry, alone), expected);
    };
    for (const bool convex : {true, false}) {
        faceSet->FdConvex.SetValue(convex);
        check(*faceSet, convex);
    }
    check(*triangleSet, true);
    check(*fanSet, true);

    // The same soup in the far end of a longer list of points, which its faces alone use.
    constexpr int32_t Unused = 1'000'000;
    TVector3List longer(Unused, TVector3(1, 2, 3));
    longer.insert(longer.end(), points.begin(), points.end());
    const auto longerCoordinate = MakeNode<TCoordinateNode>();
    longerCoordinate->FdPoint.SetValue(longer);
    std::vector<int32_t> farTriangles = triangles;
    for (int32_t& vertex : farTriangles)
        vertex += Unused;
    const auto farTriangleSet = MakeNode<TIndexedTriangleSetNode>();
    farTriangleSet->SetCoord(longerCoordinate);
    farTriangleSet->FdIndex.SetValue(farTriangles);
    check(*farTriangleSet, true);
    const TPointNormals far = CreateSmoothNormalsCoordinateNode(*farTriangleSet, state, false);
    EXPECT_EQ(far.First, size_t(Unused));
    EXPECT_EQ(far.Items.size(), points.size());
}

} // namespace
} // namespace tarn
