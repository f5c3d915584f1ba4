#include "renderer/pipeline/CoveringTriangles.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A viewport of 16 by 8 pixels, where clip w is the position's Z, so that a point at Z = 1 lies where X and Y say.
class CoveringTriangles : public testing::Test {
protected:
    static constexpr int Viewport[] = {0, 0, 16, 8};

    static TMatrix4 Projection()
    {
        TMatrix4 projection = TMatrix4::Identity();
        projection(2, 2) = 0;
        projection(3, 3) = 0;
        projection(3, 2) = 1;
        return projection;
    }

    /// At a point of the window, in pixels; `w` scales it all, which leaves the point where it is.
    static TVector3 At(float x, float y, float w = 1) { return {(x / 8 - 1) * w, (y / 4 - 1) * w, w}; }

    /// The triangles kept of these, given as they follow each other; the same when each vertex is placed beforehand,
    /// as those of a polygon soup are.
    std::vector<uint32_t> Kept(const std::vector<TVector3>& corners, const TMatrix4& modelView = TMatrix4::Identity())
    {
        const TWindowProjection projection(Projection(), modelView, Viewport);
        TTriangleVertices triangles = {reinterpret_cast<const std::byte*>(corners.data()), sizeof(TVector3), {}};
        std::vector<uint32_t> kept;
        projection.AppendCovering(triangles, 0, corners.size() / 3, kept);

        std::vector<TPlacedVertex> placed(corners.size());
        projection.PlaceVertices(triangles, placed);
        triangles.Placed = placed;
        std::vector<uint32_t> keptWhenPlaced;
        projection.AppendCovering(triangles, 0, corners.size() / 3, keptWhenPlaced);
        EXPECT_EQ(keptWhenPlaced, kept);
        return kept;
    }
};

TEST_F(CoveringTriangles, LeavesOutOnlyTrianglesThatMissEveryPixelCentreOfTheViewport)
{
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    const struct {
        const char* Name;
        std::vector<TVector3> Corners;
        bool Kept;
    } cases[] = {
        {"around a centre", {At(0.4f, 0.4f), At(0.8f, 0.4f), At(0.4f, 0.8f)}, true},
        {"between centres", {At(0.6f, 0.6f), At(1.0f, 0.6f), At(0.6f, 1.0f)}, false},
        {"a thin width between centres", {At(3.6f, 0), At(4.4f, 0), At(3.6f, 7)}, false},
        {"touching a centre", {At(0.5f, 0.5f), At(0.9f, 0.5f), At(0.9f, 0.9f)}, true},
        {"within the margin of a centre", {At(0.52f, 0.52f), At(0.9f, 0.52f), At(0.9f, 0.9f)}, true},
        {"beside a centre, in the same box", {At(0.4f, 0.9f), At(0.9f, 0.4f), At(0.45f, 0.9f)}, false},
        {"across many centres", {At(-5, -5), At(30, 2), At(3, 20)}, true},
        {"left of the viewport", {At(-3, 1), At(-0.6f, 1), At(-2, 6)}, false},
        {"above it", {At(2, 8.6f), At(12, 8.6f), At(7, 20)}, false},
        {"around the last centre", {At(15.4f, 7.4f), At(15.8f, 7.4f), At(15.4f, 7.8f)}, true},
        {"on a line", {At(0.6f, 0.6f), At(3.4f, 3.4f), At(2, 2)}, true},
        {"a corner behind the eye", {At(0.6f, 0.6f, -1), At(1.0f, 0.6f), At(0.6f, 1.0f)}, true},
        {"a corner at the eye", {At(0.6f, 0.6f, 0), At(1.0f, 0.6f), At(0.6f, 1.0f)}, true},
        {"a corner far out", {At(0.6f, 0.6f), At(1.0f, 0.6f), At(1e6f, 1.0f)}, true},
        {"a corner not a number", {At(0.6f, 0.6f), At(1.0f, 0.6f), {NAN, 0, 1}}, true},
        {"a corner at infinity", {At(0.6f, 0.6f), At(1.0f, 0.6f), {Infinity, 0, 1}}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!Kept(c.Corners).empty(), c.Kept) << c.Name;
}

TEST_F(CoveringTriangles, KeepsTrianglesThatFloatInTheVertexStageMayMove)
{
    // Between centres, at x 0.85 to 1.33, where terms of a million cancel: float there rounds by a quarter of a pixel.
    TMatrix4 cancelling = TMatrix4::Identity();
    cancelling(0, 0) = 1e6f;
    cancelling(0, 2) = -1e6f;
    const float below = 1 - std::ldexp(1.0f, -24);
    const auto nearOne = [&](int steps) { return 1 - float(steps) * (1 - below); };
    EXPECT_THAT(Kept({{nearOne(15), -0.85f, 1}, {nearOne(14), -0.85f, 1}, {nearOne(15), -0.75f, 1}}, cancelling),
                ElementsAre(0, 1, 2));

    // So small that the vertex stage takes them for zero, scaled back to where they lie between centres.
    TMatrix4 huge = TMatrix4::Identity();
    for (int axis = 0; axis < 3; ++axis)
        huge(axis, axis) = 1e38f;
    const auto tiny = [](TVector3 point) { return point * 1e-38f; };
    EXPECT_THAT(Kept({tiny(At(0.6f, 0.6f)), tiny(At(1.0f, 0.6f)), tiny(At(0.6f, 1.0f))}, huge), ElementsAre(0, 1, 2));
    // And where a product would pass the largest float.
    EXPECT_THAT(Kept({At(0.6f, 0.6f, 1e6f), At(1.0f, 0.6f, 1e6f), At(0.6f, 1.0f, 1e6f)}, huge), ElementsAre(0, 1, 2));
}

TEST_F(CoveringTriangles, KeepsTheOrderAndTheIndexesOfTheTrianglesThatStay)
{
    // The model view moves everything two pixels to the right.
    TMatrix4 modelView = TMatrix4::Identity();
    modelView(0, 3) = 2.0f / 8;
    const std::vector<TVector3> corners = {At(0.4f, 0.4f),  At(0.8f, 0.4f),  At(0.4f, 0.8f),  // around a centre
                                           At(-1.6f, 0.4f), At(-1.2f, 0.4f), At(-1.6f, 0.8f), // in at last
                                           At(0.6f, 0.6f),  At(1.0f, 0.6f),  At(0.6f, 1.0f)}; // between centres
    EXPECT_THAT(Kept(corners, modelView), ElementsAre(0, 1, 2, 3, 4, 5));

    // An index list of the last and the first triangle, from its second triangle on.
    const std::vector<uint32_t> indexes = {0, 1, 2, 8, 7, 6, 2, 1, 0};
    std::vector<uint32_t> kept;
    TWindowProjection(Projection(), TMatrix4::Identity(), Viewport)
        .AppendCovering({reinterpret_cast<const std::byte*>(corners.data()), sizeof(TVector3), indexes}, 1, 2, kept);
    EXPECT_THAT(kept, ElementsAre(2, 1, 0));

    kept.clear();
    TWindowProjection(Projection(), TMatrix4::Identity(), Viewport)
        .AppendCovering({reinterpret_cast<const std::byte*>(corners.data()), sizeof(TVector3), indexes}, 1, 1, kept);
    EXPECT_THAT(kept, IsEmpty());
}

TEST(CoveringTrianglesOrder, GroupsTrianglesByPlaceAndKeepsTheOrderOfAnyThatMayShareAPixel)
{
    // A window of 128 by 16 pixels: two tiles of 64, each of eight cells of 8 by 8 along and two up.
    TPlaceOrder byPlace(128, 16);
    const TPixelBox left = {1, 2, 1, 2}, right = {100, 101, 1, 2}, leftAbove = {1, 2, 9, 10};
    const TPixelBox acrossLeftCells = {6, 9, 1, 2}, acrossTiles = {60, 101, 1, 2}, unknown = {};
    const struct {
        const char* Name;
        std::vector<TPixelBox> Boxes;
        std::vector<uint32_t> Order;
    } cases[] = {
        {"one cell each, by tile and by cell within it", {right, left, leftAbove, right, left}, {1, 4, 2, 0, 3}},
        {"a triangle across cells comes after those of its cells before it, and before those after it",
         {left, right, acrossLeftCells, left, right},
         {0, 1, 4, 2, 3}},
        {"across the tiles, after those of one cell in its layer", {right, acrossTiles, right, left}, {3, 0, 1, 2}},
        {"two triangles across cells that share none may change places",
         {acrossTiles, left, acrossLeftCells},
         {1, 2, 0}},
        {"one whose place is not known keeps its place among all",
         {right, left, unknown, right, left},
         {1, 0, 2, 4, 3}},
        {"a box too large to look at is taken for everywhere", {right, {0, 127, 0, 15}, left}, {0, 1, 2}},
    };
    for (const auto& [name, boxes, order] : cases) {
        std::vector<uint32_t> triangles;
        for (uint32_t triangle = 0; triangle < boxes.size(); ++triangle)
            triangles.insert(triangles.end(), {3 * triangle, 3 * triangle + 1, 3 * triangle + 2});
        for (const TPixelBox& box : boxes)
            byPlace.Add(box);
        byPlace.Apply(triangles);
        std::vector<uint32_t> expected;
        for (const uint32_t triangle : order)
            expected.insert(expected.end(), {3 * triangle, 3 * triangle + 1, 3 * triangle + 2});
        EXPECT_EQ(triangles, expected) << name;
    }
}

} // namespace
} // namespace tarn
