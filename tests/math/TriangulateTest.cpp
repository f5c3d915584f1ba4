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
        const TVector2Double a = outline[i].XY().template As<double>();
        const TVector2Double b = outline[(i + 1) % outline.size()].XY().template As<double>();
        if ((a.Y <= point.Y) != (b.Y <= point.Y) && a.X + (point.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y) > point.X)
            winding += b.Y > a.Y ? 1 : -1;
    }
    return winding;
}

/// Expects triangles of the face's winding that cover each point of a grid as often as the face does (once inside,
/// never in a notch or a hole), whichever corner the face starts with (or every `step`-th) and whichever way it runs.
void ExpectExactCover(std::vector<TVector3> face, int samples = 16, size_t step = 1)
{
    const TBox3D box = TBox3D::FromPoints(face);
    const TCapturedWarnings warnings;
    for (size_t turn = 0; turn < 2 * face.size(); turn += step) {
        std::ranges::rotate(face, face.begin() + step % face.size());
        if (turn >= face.size() && turn < face.size() + step)
            std::ranges::reverse(face);

        double area = 0;
        for (size_t i = 2; i < face.size(); ++i)
            area += TriangleDirection(face[0], face[i - 1], face[i]).Z;

        double covered = 0;
        std::vector<std::array<TVector3, 3>> corners;
        for (const TVector3Integer& triangle : Triangles(face)) {
            const double share = TriangleDirection(face[triangle.X], face[triangle.Y], face[triangle.Z]).Z / area;
            ASSERT_GE(share, 0) << "turn " << turn;
            covered += share;
            corners.push_back({face[triangle.X], face[triangle.Y], face[triangle.Z]});
        }
        ASSERT_NEAR(covered, 1, 1e-4) << "turn " << turn;

        // Away from the lines on which corners lie.
        for (int x = 0; x < samples; ++x)
            for (int y = 0; y < samples; ++y) {
                const TVector2Double along((x + 0.381) / samples, (y + 0.617) / samples);
                const TVector2Double point = box.Data[0].XY().As<double>() + along * box.Size().XY().As<double>();
                int triangleWinding = 0;
                for (const auto& triangle : corners)
                    triangleWinding += WindingNumber(triangle, point);
                ASSERT_EQ(triangleWinding, WindingNumber(face, point)) << "turn " << turn << " at " << point.ToString();
            }
    }
    EXPECT_THAT(warnings.Texts(), testing::IsEmpty());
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
    TOutline comb{{0, -1}, {60, -1}};
    for (int tooth = 60; tooth > 0; --tooth)
        comb.insert(comb.end(),
                    {Vector2(tooth, 20), Vector2(tooth - 0.5F, 20), Vector2(tooth - 0.5F, 0), Vector2(tooth - 1, 0)});

    // Two arms winding round each other, so that most ears have corners of the next turn near them.
    TOutline spiral;
    constexpr int ArmCorners = 120;
    for (int i = 0; i < ArmCorners; ++i) {
        const float angle = 6 * Pi * float(i) / ArmCorners;
        spiral.push_back(Vector2(std::cos(angle), std::sin(angle)) * (2 + angle));
    }
    for (int i = ArmCorners - 1; i >= 0; --i) {
        const float angle = 6 * Pi * float(i) / ArmCorners;
        spiral.push_back(Vector2(std::cos(angle), std::sin(angle)) * (1 + angle));
    }

    for (const TOutline& outline : {comb, spiral})
        ExpectExactCover(Face(outline), 16, 37);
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

TEST(Triangulate, CutsShortAFaceWhoseCornersLieOnOneAnother)
{
    // A square walked round again and again: every ear touches a copy of each corner, and clipping would take time
    // that grows with the cube of the corners. Such a face of 32,000 corners took minutes.
    for (const size_t turns : {50, 400}) {
        TOutline outline;
        for (size_t turn = 0; turn < turns; ++turn)
            outline.insert(outline.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        const TCapturedWarnings warnings;
        EXPECT_EQ(Triangles(Face(outline)).size(), outline.size() - 2);
        EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("vertexes takes too long")));
    }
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
