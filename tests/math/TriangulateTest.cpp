#include "math/Triangulate.h"

#include "base/Log.h"
#include "math/Box.h"
#include "math/PolygonNormal.h"
#include "math/TransformMatrices.h"
#include "math/Triangle.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"

#include <array>
#include <random>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using TOutline = std::vector<TVector2>;

const TOutline LShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

std::vector<TVector3> Face(const TOutline& outline, float scale = 1, float shift = 0)
{
    std::vector<TVector3> face;
    for (const TVector2& point : outline)
        face.push_back(Vector3(point * scale + Vector2(shift, shift), 0));
    return face;
}

std::vector<TVector3Integer> Triangles(const std::vector<TVector3>& face)
{
    std::vector<TVector3Integer> triangles;
    TriangulateFace(face, triangles);
    return triangles;
}

/// How many times the outline, in the XY plane, runs counter-clockwise around the point.
template <class TCorners>
int WindingNumber(const TCorners& outline, const TVector2Double& point)
{
    int winding = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const TVector2Double& a = outline[i];
        const TVector2Double& b = outline[(i + 1) % outline.size()];
        if ((a.Y <= point.Y) != (b.Y <= point.Y) && a.X + (point.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y) > point.X)
            winding += b.Y > a.Y ? 1 : -1;
    }
    return winding;
}

/// Expects triangles of the face's winding, together as large as the face, that cover each point of a grid as often as
/// the face does (once inside, never in a notch or a hole).
void ExpectCover(const std::vector<TVector3>& face, const std::vector<TVector3Integer>& triangles, int samples)
{
    double area = 0;
    for (size_t i = 2; i < face.size(); ++i)
        area += TriangleDirection(face[0], face[i - 1], face[i]).Z;

    double covered = 0;
    std::vector<std::pair<std::array<TVector2Double, 3>, TBox3D>> corners;
    for (const TVector3Integer& triangle : triangles) {
        const std::array<TVector3, 3> points{face[triangle.X], face[triangle.Y], face[triangle.Z]};
        const double share =
            TriangleDirection(Vector3Double(points[0]), Vector3Double(points[1]), Vector3Double(points[2])).Z / area;
        // Within the rounding of a turned copy of the face.
        ASSERT_GE(share, -1e-9);
        covered += share;
        corners.push_back({{points[0].XY().As<double>(), points[1].XY().As<double>(), points[2].XY().As<double>()},
                           TBox3D::FromPoints(points)});
    }
    ASSERT_NEAR(covered, 1, 1e-4);

    // Away from the lines on which corners lie.
    const TBox3D box = TBox3D::FromPoints(face);
    std::vector<TVector2Double> outline;
    for (const TVector3& corner : face)
        outline.push_back(corner.XY().As<double>());
    for (int x = 0; x < samples; ++x)
        for (int y = 0; y < samples; ++y) {
            const TVector2Double along((x + 0.381) / samples, (y + 0.617) / samples);
            const TVector2Double point = box.Data[0].XY().As<double>() + along * box.Size().XY().As<double>();
            int triangleWinding = 0;
            for (const auto& [triangle, bounds] : corners)
                if (point.Y >= bounds.Data[0].Y && point.Y <= bounds.Data[1].Y && point.X <= bounds.Data[1].X)
                    triangleWinding += WindingNumber(triangle, point);
            ASSERT_EQ(triangleWinding, WindingNumber(outline, point)) << "at " << point.ToString();
        }
}

/// ExpectCover whichever corner the face starts with (or every `step`-th) and whichever way it runs, with no warning.
void ExpectExactCover(std::vector<TVector3> face, int samples = 16, size_t step = 1)
{
    const TCapturedWarnings warnings;
    for (size_t turn = 0; turn < 2 * face.size(); turn += step) {
        std::rotate(face.begin(), face.begin() + step % face.size(), face.end());
        if (turn >= face.size() && turn < face.size() + step)
            std::ranges::reverse(face);
        SCOPED_TRACE(FormatDot("turn {}", turn));
        ExpectCover(face, Triangles(face), samples);
        if (testing::Test::HasFatalFailure())
            return;
    }
    EXPECT_THAT(warnings.Texts(), testing::IsEmpty());
}

/// A band of width 2 that winds outwards in right angles, its turns 2 apart; of about `count` corners.
TOutline SquareSpiral(int count)
{
    // The corners of the band's middle line, and on each side of it one unit to its left and its right.
    std::vector<TVector2> middle{{0, 0}};
    const std::array<TVector2, 4> ways{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    for (int leg = 0; int(middle.size()) < count / 2; ++leg)
        middle.push_back(middle.back() + ways[leg % 4] * float(4 * (leg / 2 + 1)));

    TOutline left;
    TOutline right;
    for (size_t i = 0; i < middle.size(); ++i) {
        TVector2 side;
        for (const size_t leg : {i - 1, i})
            if (leg < middle.size() - 1) {
                const TVector2 way = (middle[leg + 1] - middle[leg]).Normalize();
                side += Vector2(-way.Y, way.X);
            }
        left.push_back(middle[i] + side);
        right.push_back(middle[i] - side);
    }
    right.insert(right.end(), left.rbegin(), left.rend());
    return right;
}

/// Two arms winding round each other, 40 corners to a turn, so that most ears have corners of the next turn near them.
TOutline RoundSpiral(int count)
{
    const int armCorners = count / 2;
    const float turns = std::max(1.0F, float(armCorners) / 40);
    const auto arm = [&](int i, float radius) {
        const float angle = 2 * Pi * turns * float(i) / float(armCorners - 1);
        return Vector2(std::cos(angle), std::sin(angle)) * (radius + angle);
    };
    TOutline spiral;
    for (int i = 0; i < armCorners; ++i)
        spiral.push_back(arm(i, 2));
    for (int i = armCorners - 1; i >= 0; --i)
        spiral.push_back(arm(i, 1));
    return spiral;
}

/// A thin strip going up and down steeply.
TOutline Zigzag(int count)
{
    TOutline strip;
    for (int i = 0; i < count / 2; ++i)
        strip.push_back(Vector2(i, 10 * (i % 2)));
    for (int i = count / 2 - 1; i >= 0; --i)
        strip.push_back(Vector2(i, 10 * (i % 2) + 1));
    return strip;
}

/// Narrow teeth on a bar; about `count` corners.
TOutline Comb(int count)
{
    const int teeth = std::max(1, (count - 2) / 4);
    TOutline comb{{0, -1}, {float(teeth), -1}};
    for (int tooth = teeth; tooth > 0; --tooth)
        comb.insert(comb.end(),
                    {Vector2(tooth, 20), Vector2(tooth - 0.5F, 20), Vector2(tooth - 0.5F, 0), Vector2(tooth - 1, 0)});
    return comb;
}

TEST(Triangulate, AppendsPositionsWithinTheFace)
{
    const auto vertices = Face({{1, 1}, {0, 1}, {1, 0}});
    std::vector<TVector3Integer> triangles;
    TriangulateFace(std::vector{0, 1}, vertices, triangles);
    TriangulateFace(std::vector{0, 0, 0}, vertices, triangles, 10);
    TriangulateFace(std::vector{99, 2, 0, 1}, vertices, triangles, 20);
    EXPECT_EQ(triangles, (std::vector<TVector3Integer>{{10, 11, 12}, {23, 20, 21}, {21, 22, 23}}));

    EXPECT_EQ(Triangles(Face({{0, 0}, {2, 0}, {3, 2}, {1, 3}, {-1, 2}})).at(0), TVector3Integer(0, 1, 2));
}

TEST(Triangulate, CoversConcaveFacesOfAnySizeAndPlace)
{
    const std::pair<const char*, TOutline> outlines[] = {
        {"L", LShape},
        {"dart", {{0, 10}, {-1, 0}, {0, 1}, {1, 0}}},
        {"corners repeated and in line", {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}, {0, 1}}},
        {"bridge to a hole", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {1, 3}, {3, 3}, {3, 1}, {1, 1}}},
        {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}}};

    for (const auto& [name, outline] : outlines)
        for (const auto& [scale, shift] : {std::pair{1.0F, 0.0F}, {0.001F, 0}, {1e-5F, 0}, {1000, 0}, {1, 100000}}) {
            SCOPED_TRACE(FormatDot("{} scaled by {} at {}", name, scale, shift));
            ExpectExactCover(Face(outline, scale, shift));
        }
}

TEST(Triangulate, CoversJaggedStars)
{
    std::mt19937 random(1);
    for (int count = 4; count < 40; ++count) {
        TOutline star;
        for (int i = 0; i < count; ++i)
            star.push_back(Vector2(std::cos(2 * Pi * i / count), std::sin(2 * Pi * i / count)) * (1 + random() % 20));
        ExpectExactCover(Face(star), 6);
    }
}

TEST(Triangulate, CoversFacesOfManyCorners)
{
    // Faces with few ears, whose clipping goes round and round them. Those of a hundred corners and more used to run
    // out of work and be cut as if convex.
    const std::pair<const char*, TOutline (*)(int)> shapes[] = {
        {"square spiral", SquareSpiral}, {"round spiral", RoundSpiral}, {"zigzag", Zigzag}, {"comb", Comb}};
    for (const auto& [name, shape] : shapes)
        for (const int count : {10, 50, 114, 130, 150, 198, 202, 1000, 10'000}) {
            SCOPED_TRACE(FormatDot("{} of {} corners", name, count));
            std::vector<TVector3> face = Face(shape(count));
            const TCapturedWarnings warnings;
            for (const bool reversed : {false, true}) {
                if (reversed)
                    std::ranges::reverse(face);
                const std::vector<TVector3Integer> triangles = Triangles(face);
                ExpectCover(face, triangles, 16);
                // The comb's bar has corners in line, which may be left out.
                if (shape != Comb) {
                    EXPECT_EQ(triangles.size(), face.size() - 2);
                }
            }
            EXPECT_THAT(warnings.Texts(), testing::IsEmpty());
        }

    // Whichever corner they start with.
    for (const auto& [name, shape] : shapes) {
        SCOPED_TRACE(name);
        ExpectExactCover(Face(shape(240)), 16, 37);
    }
}

TEST(Triangulate, CoversLargeTiltedFacesWhoseCornersAreInLine)
{
    const TCapturedWarnings warnings;
    std::mt19937 random(1);
    for (int turn = 0; turn < 400; ++turn) {
        constexpr int Columns = 8;
        TOutline wall;
        float area = 0;
        for (int x = 0; x <= Columns; ++x)
            wall.push_back(Vector2(x, 0));
        for (int x = Columns; x > 0; --x) {
            const float height = 1 + random() % 3;
            wall.insert(wall.end(), {Vector2(x, height), Vector2(x - 1, height)});
            area += height;
        }

        std::vector<TVector3> tilted;
        for (const TVector3& corner : Face(wall, 1000))
            tilted.push_back(RotationMatrixRad(turn, {1, 2, 3}).MultPoint(corner));

        const auto flat = Face(wall);
        float covered = 0;
        for (const TVector3Integer& triangle : Triangles(tilted))
            covered += Triangle3(flat[triangle.X], flat[triangle.Y], flat[triangle.Z]).Area();
        ASSERT_EQ(covered, area) << "turn " << turn;
    }
    EXPECT_THAT(warnings.Texts(), testing::IsEmpty());
}

TEST(Triangulate, GivesNothingForAFaceWithoutArea)
{
    EXPECT_TRUE(Triangles(Face(TOutline(5, {1, 1}))).empty());
    EXPECT_THAT(LastLog().at(0), HasSubstr("All vertexes of given polygon are equal"));

    EXPECT_TRUE(Triangles(Face({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}})).empty());
    EXPECT_THAT(LastLog().at(0), HasSubstr("All vertexes of given polygon are collinear"));

    EXPECT_TRUE(Triangles(Face(LShape, NAN)).empty());
}

TEST(Triangulate, WarnsOnceForAFaceThatCrossesItself)
{
    const TCapturedWarnings warnings;
    const TOutline figureOfEight{{-9, 5}, {-9, -5}, {3, 2}, {5, 1}, {6, 0}, {5, -1}, {3, -2}};
    EXPECT_LT(Triangles(Face(figureOfEight)).size(), figureOfEight.size() - 2);
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("Triangulator: Triangulation of concave polygon failed")));
}

TEST(Triangulate, CutsWholeSimpleFacesOfAnyTiltSizeAndThinness)
{
    // Each of about unit size, with no corners in line, and parts far thinner than the face.
    const auto unit = [](TOutline outline) {
        const TBox3D box = TBox3D::FromPoints(Face(outline));
        for (TVector2& corner : outline)
            corner = (corner - box.Data[0].XY()) / box.MaxSize();
        return outline;
    };
    std::mt19937 random(1);
    const auto star = [&](int count) {
        TOutline star;
        for (int i = 0; i < count; ++i) {
            const double angle = 2 * Pi * i / count;
            const float radius = i % 2 ? 0.05F + float(random() % 100) / 100 : 1.5F + float(random() % 100) / 100;
            star.push_back(Vector2(float(std::cos(angle)), float(std::sin(angle))) * radius);
        }
        return star;
    };
    // A band a hundredth as wide as it is long, and teeth and slots a fortieth as wide as they are long.
    TOutline slots{{0, 0}, {301, 0}, {301, 20}};
    for (int slot = 300; slot > 0; --slot)
        slots.insert(slots.end(),
                     {Vector2(slot, 20), Vector2(slot, 1), Vector2(slot - 0.5F, 1), Vector2(slot - 0.5F, 20)});
    slots.push_back({0, 20});
    const std::pair<const char*, TOutline> outlines[] = {{"comb of 300 teeth", unit(Comb(1202))},
                                                         {"zigzag band", unit(Zigzag(200))},
                                                         {"slots", unit(slots)},
                                                         {"star of 10,000 corners", unit(star(10'000))},
                                                         {"spiral", unit(SquareSpiral(2000))},
                                                         {"dart", {{0, 0}, {1, 0.01F}, {0.4F, 0.003F}, {1, -0.01F}}}};

    const TCapturedWarnings warnings;
    for (const auto& [name, outline] : outlines)
        for (const auto& [tilt, axis, scale] : {std::tuple{0.0F, TVector3(1, 0, 0), 1.0F},
                                                {0.3F, {1, 0, 0}, 1},
                                                {1.0F, {1, 2, 3}, 1000},
                                                {2.5F, {-3, 1, 2}, 1e-3F}}) {
            SCOPED_TRACE(FormatDot("{} tilted by {} and scaled by {}", name, tilt, scale));
            std::vector<TVector3> tilted;
            for (const TVector3& corner : Face(outline, scale))
                tilted.push_back(RotationMatrixRad(tilt, axis).MultPoint(corner));
            const std::vector<TVector3Integer> triangles = Triangles(tilted);
            EXPECT_EQ(triangles.size(), outline.size() - 2);
            ExpectCover(Face(outline), triangles, 24);
        }
    EXPECT_THAT(warnings.Texts(), testing::IsEmpty());
}

TEST(Triangulate, CutsAHugeStarFast)
{
    // Of 100,000 corners; a face is cut in a time that grows little more than its corners.
    std::mt19937 random(2);
    TOutline star;
    constexpr int Count = 100'000;
    for (int i = 0; i < Count; ++i) {
        const double angle = 2 * Pi * i / Count;
        const float radius = i % 2 ? 1 + float(random() % 100) / 100 : 3 + float(random() % 100) / 100;
        star.push_back(Vector2(float(std::cos(angle)), float(std::sin(angle))) * radius);
    }
    std::vector<TVector3> tilted;
    for (const TVector3& corner : Face(star))
        tilted.push_back(RotationMatrixRad(0.3F, {1, 0, 0}).MultPoint(corner));
    const TCapturedWarnings warnings;
    const std::vector<TVector3Integer> triangles = Triangles(tilted);
    EXPECT_EQ(triangles.size(), star.size() - 2);
    ExpectCover(Face(star), triangles, 4);
    EXPECT_THAT(warnings.Texts(), testing::IsEmpty());
}

TEST(Triangulate, CutsSoonFacesThatLieOnThemselves)
{
    // A square walked round again and again: every ear touches a copy of each corner, which took time that grew with
    // the cube of the corners; such a face of 32,000 corners took minutes. It is covered as often as it goes round.
    for (const size_t turns : {400, 4000}) {
        TOutline outline;
        for (size_t turn = 0; turn < turns; ++turn)
            outline.insert(outline.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        const TCapturedWarnings warnings;
        const std::vector<TVector3> face = Face(outline);
        ExpectCover(face, Triangles(face), 4);
        EXPECT_THAT(warnings.Texts(), testing::IsEmpty());
    }

    // A scribble that crosses itself everywhere falls back, with the warning.
    std::mt19937 random(1);
    TOutline scribble(20'000);
    for (TVector2& corner : scribble)
        corner = {float(random() % 1000), float(random() % 1000)};
    const TCapturedWarnings warnings;
    EXPECT_LE(Triangles(Face(scribble)).size(), scribble.size() - 2);
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("Triangulator: Triangulation of concave polygon")));
}

TEST(PolygonNormal, FollowsTheWindingOrFallsBack)
{
    const TVector3 up{0, 0, 1};
    const TVector3 fallback{1, 0, 0};
    const std::tuple<std::vector<int32_t>, bool, TVector3> cases[] = {
        {{0, 1, 2, 5}, true, up},     {{5, 2, 1, 0}, true, -up},       {{-1, 0, 1, 99, 1, 2}, true, up},
        {{0, 1, 99}, true, fallback}, {{2, 3, 4, 5, 0, 1}, false, up}, {{4, 3, 2, 1, 1, 0, 5}, false, -up},
        {{99, 1, 2}, false, up},      {{0, 1}, false, fallback},       {{1, 1, 1}, false, fallback},
        {{1, 3, 5}, false, fallback}};

    for (const float scale : {1.0F, 0x1p-20F})
        for (const auto& [indices, convex, expected] : cases)
            EXPECT_THAT(IndexedPolygonNormal(indices, Face(LShape, scale), fallback, convex), IsNear(expected))
                << testing::PrintToString(indices);
}

} // namespace
} // namespace tarn
