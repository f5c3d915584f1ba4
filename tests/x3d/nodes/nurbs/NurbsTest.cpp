/*
 * Checks NURBS curves, patches, swept and swung surfaces and interpolators against values that can
 * be worked out by hand, or against the node's own Point taken one parameter at a time. Tests
 * build nodes with WithControlPoints or FlatCurve, set orders, dimensions and knots, and only then
 * ask for samples or geometry. Where a shape cannot be made from its input, the tests expect it to
 * come out empty, and those that look at the warnings expect one for each attempt.
 */
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/nurbs/ContourPolyline2DNode.h"
#include "x3d/nodes/nurbs/CoordinateDoubleNode.h"
#include "x3d/nodes/nurbs/NurbsCurve2DNode.h"
#include "x3d/nodes/nurbs/NurbsCurveNode.h"
#include "x3d/nodes/nurbs/NurbsInterpolators.h"
#include "x3d/nodes/nurbs/NurbsPatchSurfaceNode.h"
#include "x3d/nodes/nurbs/SweptSurfaces.h"
#include "x3d/nodes/rendering/ProxyBuilding.h"
#include "x3d/support/Listener.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Nurbs : public testing::Test {
protected:
    // Static, so that the lambdas in the tests can call it without capturing the fixture.
    template <class T>
    static TNodePtr<T> WithControlPoints(TVector3List points)
    {
        auto node = MakeNode<T>();
        node->SetControlPoint(MakeCoordinate(*node, std::move(points)));
        return node;
    }

    TX3DGraphTraverseState State;
    TCapturedWarnings Warnings;
};

TEST_F(Nurbs, MakesKnots)
{
    const auto knots = [](int dimension, int order, TNurbsKnotKind kind) {
        TDoubleList knot;
        NurbsKnotIfNeeded(knot, dimension, order, kind);
        return knot;
    };
    // A knot list has dimension + order values, here 4 + 3 = 7, and each end value is repeated as
    // often as the order says.
    EXPECT_THAT(knots(4, 3, TNurbsKnotKind::nkEndpointUniform), ElementsAre(0, 0, 0, 0.5, 1, 1, 1));
    // Pieces of order 4 take three further points each after the first, so 7 points make (7 - 1) /
    // 3 = 2 pieces, while the 5 points below do not divide evenly.
    EXPECT_THAT(knots(7, 4, TNurbsKnotKind::nkPiecewiseBezier), ElementsAre(0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2));
    EXPECT_ERROR(knots(5, 4, TNurbsKnotKind::nkPiecewiseBezier), EInvalidPiecewiseBezierCount, "count (5)");
}

TEST_F(Nurbs, ControlPointsAreAlreadyWeighted)
{
    const auto curve = WithControlPoints<TNurbsCurveNode>({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}});
    curve->SetWeight({1, 2, 1});
    // At 0.5 the blends are 0.25, 0.5 and 0.25. The points add up to (1.5, 1) and the weights to
    // 0.25 + 1 + 0.25 = 1.5, which gives (1, 2/3). Multiplying the points by their weights first
    // would move the result.
    EXPECT_THAT(curve->Point(0.5), IsNear(Vector3(1, 2 / 3.0f, 0)));
    EXPECT_THAT(curve->Tangent(1), IsNear(Vector3(1, -1, 0).Normalize(), 0.01));
    // The box is that of the control points after division by their weights. The middle one is (2,
    // 2) / 2 = (1, 1), so the box reaches up to 1, though the curve itself gets no higher than
    // 2/3.
    EXPECT_EQ(curve->LocalBoundingBox(State, {}), TBox3D({0, 0, 0}, {2, 1, 0}));
    // With no tessellation set, there are two segments for each control point: 2 * 3 + 1 = 7
    // vertices.
    EXPECT_EQ(curve->VerticesCount(State, {}), 7);
}

TEST_F(Nurbs, OddKnotsStayOnTheCurve)
{
    const auto curve = WithControlPoints<TNurbsCurveNode>({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}});
    const std::tuple<TDoubleList, float, float> cases[] = {
        {{0, 1, 2, 3, 4, 5, 6}, 1, 5}, {{0, 0, 0, 1, 1, 1, 1}, 0, 4}, {{0, 0, 0, 0, 1, 1, 1}, 2, 6}};
    // The curve runs from knot[order - 1] to knot[count], and Point maps 0 to 1 onto that range.
    // For the knots 0 to 6, order 3 and 4 points, it is 2 to 4: the curve begins midway between
    // the first two points, at 1, and ends midway between the last two, at 5.
    for (const auto& [knot, start, end] : cases) {
        curve->SetKnot(knot);
        EXPECT_THAT(curve->Point(0), IsNear(Vector3(start, 0, 0)));
        EXPECT_THAT(curve->Point(1), IsNear(Vector3(end, 0, 0)));
    }

    curve->SetOrder(5);
    EXPECT_ERROR(curve->Point(0), EInvalidNurbs, "needs at least as many control points");
    // Point throws for four points of order 5, while the vertex count turns the same fault into 0
    // and a warning.
    EXPECT_EQ(curve->VerticesCount(State, {}), 0);
    EXPECT_EQ(Warnings.Take().size(), 1);
}

TEST_F(Nurbs, SurfaceIsSampledAndWeldedWhereItCloses)
{
    const auto tube = WithControlPoints<TNurbsPatchSurfaceNode>(
        {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 0}, {0, 0, 1}, {4, 0, 1}, {0, 4, 1}, {0, 0, 1}});
    tube->SetUDimension(4);
    tube->SetVDimension(2);
    tube->SetVOrder(2);
    tube->SetUTessellation(2);
    tube->SetVTessellation(1);
    tube->SetUClosed(true);
    tube->SetVClosed(true);

    const auto quads = tube->Proxy(State).Geometry;
    // Halfway along u the surface lies midway between the second and third columns, (4, 0) and (0,
    // 4), at (2, 2).
    EXPECT_THAT(quads->InternalCoordinates(State).Field->Items(),
                AreNear(TVector3List{{0, 0, 0}, {2, 2, 0}, {0, 0, 0}, {0, 0, 1}, {2, 2, 1}, {0, 0, 1}}));
    // The first and last samples in u coincide, so the faces use 0 in place of 2 and 3 in place of
    // 5. The rows in v lie at heights 0 and 1 and do not meet, so asking for V to close joins
    // nothing.
    EXPECT_THAT(quads->CoordIndexField()->Items(), ElementsAre(4, 3, 0, 1, 3, 4, 1, 0));
    EXPECT_EQ(tube->TrianglesCount(State, {}), 4);
    EXPECT_THAT(tube->Normal(0, 1), IsNear(Vector3(0, -1, 0), 0.02));

    // The points alone would fit, but not the basis of so many columns.
    tube->SetUTessellation(12'000'000);
    EXPECT_EQ(tube->VerticesCount(State, {}), 0);
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("too many vertices")));

    // The tessellation is still too large, yet the one warning is about the dimensions: they are
    // checked against the points before the samples are counted.
    tube->SetVDimension(3);
    EXPECT_EQ(tube->VerticesCount(State, {}), 0);
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("(8) doesn't match uDimension * vDimension (4 * 3 = 12)")));
}

TEST_F(Nurbs, SurfaceSamplesAreItsPoints)
{
    // Orders, dimensions and weights that differ in u and v, so that a blend that mixes up rows and columns shows.
    const int uDimension = 5, vDimension = 4;
    TVector3List points;
    TDoubleList weight;
    for (int v = 0; v < vDimension; ++v)
        for (int u = 0; u < uDimension; ++u) {
            points.push_back({float(u), float(v), float((u * 7 + v * 3) % 5)});
            weight.push_back(1 + (u + 2 * v) % 3);
        }
    const auto surface = WithControlPoints<TNurbsPatchSurfaceNode>(points);
    surface->SetUDimension(uDimension);
    surface->SetVDimension(vDimension);
    surface->SetUOrder(4);
    surface->SetVOrder(3);
    surface->SetWeight(weight);
    surface->SetUTessellation(6);
    surface->SetVTessellation(4);

    const auto quads = surface->Proxy(State).Geometry;
    const auto& samples = quads->InternalCoordinates(State).Field->Items();
    // Six segments in u make 7 samples and four in v make 5, stored row by row, so sample (u, v)
    // is at v * 7 + u.
    ASSERT_EQ(samples.size(), 7 * 5);
    for (size_t v = 0; v < 5; ++v)
        for (size_t u = 0; u < 7; ++u)
            EXPECT_THAT(samples[v * 7 + u], IsNear(surface->Point(float(u) / 6, float(v) / 4), 1e-5)) << u << " " << v;
}

TEST_F(Nurbs, CurveSamplesOfAHighOrderAreItsPoints)
{
    // From some order on, the samples of a span take its points once: they are the curve's points all the same, with
    // weights, knots of several spans, some repeated, and samples that fall on knots.
    TVector3List points;
    TDoubleList weight;
    for (int i = 0; i < 60; ++i) {
        points.push_back({float(i), float((i * 7) % 5), float((i * 3) % 4)});
        weight.push_back(1 + i % 3);
    }
    const auto curve = WithControlPoints<TNurbsCurveNode>(points);
    curve->SetWeight(weight);
    curve->SetOrder(20);
    TDoubleList knot(20, 0);
    // The list must reach 60 points + order 20 = 80 knots: 20 zeros, 5 * 8 = 40 inner ones and 20
    // sixes. The value 2 is listed twice and so repeats 16 times, still fewer than the order.
    for (const double inner : {1.0, 2.0, 2.0, 3.5, 5.0})
        for (int repeat = 0; repeat < 8; ++repeat)
            knot.push_back(inner);
    knot.resize(80, 6);
    curve->SetKnot(knot);
    curve->SetTessellation(120);

    const TVector3List samples = curve->Samples();
    ASSERT_EQ(samples.size(), 121);
    // The knots run to 6, so samples lie 6 / 120 = 0.05 apart: number 20 falls on the knot 1 and
    // number 70 on 3.5.
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_THAT(samples[i], IsNear(curve->Point(float(i) / 120), 1e-4)) << i;
}

TEST_F(Nurbs, SamplingThatWouldTakeTooLongIsLeftOut)
{
    // A few kilobytes of a high order, of one span and of many: each span costs the order squared, counted before the
    // work.
    const auto curve = [](int count, int order) {
        TVector3List points;
        for (int i = 0; i < count; ++i)
            points.push_back({float(i), float(i % 7), 0});
        auto node = WithControlPoints<TNurbsCurveNode>(points);
        node->SetOrder(order);
        return node;
    };
    // One span costs 2000 * 2000 = 4 million. The next curve has 4000 - 2000 + 1 = 2001 spans of
    // that cost, about 8 billion.
    EXPECT_EQ(curve(2000, 2000)->VerticesCount(State, {}), 4001);
    EXPECT_TRUE(Warnings.Take().empty());
    EXPECT_EQ(curve(4000, 2000)->VerticesCount(State, {}), 0);
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("too many vertices")));

    // A surface costs the order of one direction for each sample, once each row of control points is blended.
    const auto surface = [](int dimension) {
        TVector3List grid;
        for (int v = 0; v < dimension; ++v)
            for (int u = 0; u < dimension; ++u)
                grid.push_back({float(u), float(v), float((u + v) % 3)});
        auto node = WithControlPoints<TNurbsPatchSurfaceNode>(grid);
        node->SetUDimension(dimension);
        node->SetVDimension(dimension);
        node->SetUOrder(dimension);
        node->SetVOrder(dimension);
        return node;
    };
    // For 300 points a side, 601 * 601 samples at 300 each are about 108 million. For 600, 1201 *
    // 1201 samples at 600 each are about 865 million.
    EXPECT_EQ(surface(300)->VerticesCount(State, {}), 601 * 601);
    EXPECT_TRUE(Warnings.Take().empty());
    EXPECT_EQ(surface(600)->VerticesCount(State, {}), 0);
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("too many vertices")));
}

TEST_F(Nurbs, DoubleControlPointsMakeTheSameCurve)
{
    const auto curve = MakeNode<TNurbsCurveNode>();
    const auto precise = MakeNode<TCoordinateDoubleNode>();
    precise->SetPoint({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}});
    curve->SetControlPoint(precise);
    const auto single = WithControlPoints<TNurbsCurveNode>({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}});
    // Small whole numbers are exact in float and double alike, so both curves start from equal
    // points and can be compared without a tolerance.
    EXPECT_EQ(curve->LocalBoundingBox(State, {}), single->LocalBoundingBox(State, {}));
    EXPECT_EQ(curve->Samples(), single->Samples());
    EXPECT_THAT(curve->Point(0.5), IsNear(single->Point(0.5)));
}

/// A polyline of 2D points, or a curve of order 2 through them, which it samples at its control points and halfway.
template <class T>
TNodePtr<T> FlatCurve(std::vector<TVector2Double> points)
{
    auto curve = MakeNode<T>();
    curve->SetControlPoint(std::move(points));
    if constexpr (std::is_same_v<T, TNurbsCurve2DNode>) {
        curve->SetOrder(2);
        // The points have been moved into the node by now, so their number has to come from there.
        curve->SetTessellation(2 * int(curve->ControlPoint().size() - 1));
    }
    return curve;
}

TEST_F(Nurbs, SweptSurfaceExtrudesItsCrossSectionAlongTheTrajectory)
{
    const auto surface = MakeNode<TNurbsSweptSurfaceNode>();
    surface->SetCrossSectionCurve(FlatCurve<TContourPolyline2DNode>({{-1, 0}, {1, 0}}));
    const auto trajectory = WithControlPoints<TNurbsCurveNode>({{0, 0, 0}, {0, 2, 0}});
    trajectory->SetOrder(2);
    trajectory->SetTessellation(2);
    surface->SetTrajectoryCurve(trajectory);
    surface->SetCcw(false);

    // Open at both ends: two quads along the trajectory, which the spine of three samples makes.
    const auto faces = surface->Proxy(State).Geometry;
    ASSERT_TRUE(faces->Is<TIndexedFaceSetNode>());
    EXPECT_EQ(faces->X3DName(), surface->X3DName());
    EXPECT_EQ(surface->TrianglesCount(State, {}), 4);
    // The cross section spans x from -1 to 1 and the trajectory climbs y from 0 to 2, so the box
    // has no depth in z.
    EXPECT_EQ(surface->LocalBoundingBox(State, {}), TBox3D({-1, 0, 0}, {1, 2, 0}));
    EXPECT_FALSE(static_cast<TIndexedFaceSetNode&>(*faces).Ccw());
    EXPECT_TRUE(faces->GetSolid());

    surface->SetTrajectoryCurve(nullptr);
    EXPECT_EQ(surface->TrianglesCount(State, {}), 0);
    EXPECT_TRUE(surface->LocalBoundingBox(State, {}).IsEmpty());
}

TEST_F(Nurbs, SwungSurfaceTurnsItsProfileAlongTheTrajectory)
{
    // A profile at distance 2 from height 0 to 1, its first coordinate the distance, swung along a square around the
    // Y axis, which closes: a wall, where taking the first coordinate for the height would make a flat ring.
    const auto surface = MakeNode<TNurbsSwungSurfaceNode>();
    surface->SetProfileCurve(FlatCurve<TNurbsCurve2DNode>({{2, 0}, {2, 1}}));
    surface->SetTrajectoryCurve(FlatCurve<TContourPolyline2DNode>({{1, 0}, {0, -1}, {-1, 0}, {0, 1}, {1, 0}}));
    surface->SetSolid(false);

    const auto faces = surface->Proxy(State).Geometry;
    ASSERT_TRUE(faces->Is<TIndexedFaceSetNode>());
    const auto points = faces->InternalCoordinates(State).Points;
    // Five trajectory points by three profile samples. Each row has three points, so 0 and 2 are
    // the foot and top of the first row and 3 is the foot of the second.
    ASSERT_EQ(points.size(), 15);
    EXPECT_THAT((TVector3List{points[0], points[2], points[3], points[14]}),
                AreNear(TVector3List{{2, 0, 0}, {2, 1, 0}, {0, 0, -2}, {2, 1, 0}}));
    // Four sides of two quads each make 8 quads, or 16 triangles.
    EXPECT_EQ(surface->TrianglesCount(State, {}), 16);
    EXPECT_EQ(surface->LocalBoundingBox(State, {}), TBox3D({-2, 0, -2}, {2, 1, 2}));
    EXPECT_FALSE(faces->GetSolid());

    // The last row is the first: the seam shares its points. The front of the first face looks away from the axis.
    const auto& index = faces->CoordIndexField()->Items();
    // The last face joins row 3, points 9 to 11, to row 0 instead of row 4, so 1 and 2 stand where
    // 13 and 14 would.
    EXPECT_THAT(std::vector(index.end() - 5, index.end()), ElementsAre(10, 1, 2, 11, -1));
    const TVector3 normal = CrossProduct(points[index[1]] - points[index[0]], points[index[2]] - points[index[0]]);
    EXPECT_GT(DotProduct(normal, Vector3(1, 0, -1)), 0);
    EXPECT_TRUE(static_cast<TIndexedFaceSetNode&>(*faces).Ccw());

    // A single point is too few for a curve of order 2.
    surface->SetProfileCurve(FlatCurve<TNurbsCurve2DNode>({{0, 2}}));
    EXPECT_EQ(surface->TrianglesCount(State, {}), 0);
    EXPECT_EQ(Warnings.Take().size(), 1);
}

TEST_F(Nurbs, InterpolatorTakesTheFractionAsTheParameter)
{
    const auto path = WithControlPoints<TNurbsPositionInterpolatorNode>({{0, 0, 0}, {8, 0, 0}});
    // Declared before the listener that writes to it, so that it is destroyed after it.
    TVector3List sent;
    const TListener listener(path->EventValue_changed, [&](const TX3DField& value, const TX3DTime&) {
        sent.push_back(value.As<TSFVec3f>()->Value());
    });

    // The default order is too high for two points, so this sends no value and warns instead.
    path->EventSet_fraction.Send(1.0f, {});
    EXPECT_EQ(Warnings.Take().size(), 1);
    path->SetOrder(2);
    path->EventSet_fraction.Send(1.0f, {});
    // The knots now run to 4, so the fraction 1 is a quarter of the way: 8 / 4 = 2. The Point of a
    // curve node would take 1 as the end whatever the knots.
    path->SetKnot({0, 0, 4, 4});
    path->EventSet_fraction.Send(1.0f, {});
    EXPECT_THAT(sent, AreNear(TVector3List{{8, 0, 0}, {2, 0, 0}}));
}

} // namespace
} // namespace tarn
