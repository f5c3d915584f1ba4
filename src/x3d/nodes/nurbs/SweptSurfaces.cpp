#include "x3d/nodes/nurbs/SweptSurfaces.h"

#include "x3d/nodes/geometry3d/ExtrusionNode.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/nurbs/ContourPolyline2DNode.h"
#include "x3d/nodes/nurbs/NurbsChecks.h"
#include "x3d/nodes/nurbs/NurbsCurve2DNode.h"
#include "x3d/nodes/nurbs/NurbsCurveNode.h"
#include "x3d/nodes/rendering/ProxyBuilding.h"

namespace tarn {

namespace {

/// Edges between faces that meet at a smaller angle are smoothed: a sampled curve bends little from one sample to the
/// next, while the corners of a polyline stay sharp.
constexpr float SweptCreaseAngle = 1;

/// The points of a NurbsCurve2D, sampled as a NurbsCurve is, or of a ContourPolyline2D as they stand; none, after a
/// warning where the curve is wrong, for anything else.
TVector2List ControlCurvePoints(TX3DNode* node)
{
    TVector2List result;
    const auto add = [&](const auto& points) {
        result.reserve(points.size());
        for (const auto& point : points)
            result.emplace_back(float(point.X), float(point.Y));
    };

    if (auto* polyline = NodeCast<TContourPolyline2DNode>(node)) {
        add(polyline->ControlPoint());
    } else if (auto* curve = NodeCast<TNurbsCurve2DNode>(node)) {
        const size_t pointCount = curve->ControlPoint().size();
        if (pointCount == 0 || WarnOfNurbsProblem(NurbsCurveProblem(pointCount, curve->Order())))
            return result;
        const uint64_t samples = ActualTessellation(curve->Tessellation(), int(pointCount));
        if (!GeneratedGridFits(samples, 1)) {
            WarnGeometryTooLarge(*curve);
            return result;
        }

        TVector3List control;
        control.reserve(pointCount);
        for (const TVector2Double& point : curve->ControlPoint())
            control.emplace_back(float(point.X), float(point.Y), 0);
        TNurbsCurveCalculator calculator;
        calculator.Assign(control, curve->Weight(), curve->Order(), curve->Knot());
        if (!GeneratedWorkFits(calculator.SamplingWork(samples))) {
            WarnGeometryTooLarge(*curve);
            return result;
        }
        add(calculator.Sample(samples));
    }
    return result;
}

/// A quad between each two consecutive samples of the profile and of the trajectory. With "ccw" its front looks away
/// from the Y axis where the profile rises and the trajectory turns counterclockwise seen from above (from +X towards
/// -Z), as models written for other browsers expect. A curve that ends where it began gives its first points to its
/// last ones, so that the seam is smooth, yet keeps both for the texture.
TNodePtr<TIndexedFaceSetNode> SwungGrid(const TNurbsSwungSurfaceNode& node, const TVector2List& profile,
                                        const TVector2List& trajectory)
{
    const auto columns = int32_t(profile.size());
    const auto rows = int32_t(trajectory.size());
    const bool profileClosed = columns > 2 && Equals(profile.front(), profile.back(), 1e-6f);
    const bool trajectoryClosed = rows > 2 && Equals(trajectory.front(), trajectory.back(), 1e-6f);

    TVector3List points;
    points.reserve(size_t(columns) * rows);
    for (const TVector2& along : trajectory)
        for (const TVector2& across : profile)
            points.emplace_back(across.X * along.X, across.Y, across.X * along.Y);

    const auto point = [&](int32_t column, int32_t row) {
        return (profileClosed && column == columns - 1 ? 0 : column) +
               (trajectoryClosed && row == rows - 1 ? 0 : row) * columns;
    };
    TInt32List index;
    TInt32List texIndex;
    index.reserve(size_t(columns - 1) * (rows - 1) * 5);
    texIndex.reserve(index.capacity());
    for (int32_t row = 1; row < rows; ++row) {
        for (int32_t column = 1; column < columns; ++column) {
            index.insert(index.end(), {point(column - 1, row - 1), point(column - 1, row), point(column, row),
                                       point(column, row - 1), -1});
            texIndex.insert(texIndex.end(), {(column - 1) + (row - 1) * columns, (column - 1) + row * columns,
                                             column + row * columns, column + (row - 1) * columns, -1});
        }
    }

    const auto faces = MakeProxyNode<TIndexedFaceSetNode>(node);
    faces->FdCoord.SetValue(MakeCoordinate(node, std::move(points)));
    faces->FdCoordIndex.SetValue(std::move(index));
    faces->FdTexCoord.SetValue(MakeTextureCoordinate(node, GridTexturePoints(columns, rows)));
    faces->FdTexCoordIndex.SetValue(std::move(texIndex));
    faces->FdCcw.SetValue(node.Ccw());
    faces->FdSolid.SetValue(node.Solid());
    faces->FdCreaseAngle.SetValue(SweptCreaseAngle);
    return faces;
}

} // namespace

TGeometryProxy TNurbsSweptSurfaceNode::Proxy(const TX3DGraphTraverseState& state)
{
    const auto extrusion = MakeProxyNode<TExtrusionNode>(*this);
    TVector2List crossSection = ControlCurvePoints(FdCrossSectionCurve.Value());
    auto* trajectory = TrajectoryCurve();
    TVector3List spine = trajectory ? trajectory->Samples() : TVector3List();
    if (crossSection.size() < 2 || spine.size() < 2) {
        crossSection.clear();
        spine.clear();
    }

    extrusion->FdCrossSection.SetValue(std::move(crossSection));
    extrusion->FdSpine.SetValue(std::move(spine));
    extrusion->FdBeginCap.SetValue(false);
    extrusion->FdEndCap.SetValue(false);
    extrusion->FdCcw.SetValue(Ccw());
    extrusion->FdSolid.SetValue(Solid());
    extrusion->FdCreaseAngle.SetValue(SweptCreaseAngle);
    return extrusion->Proxy(state);
}

TGeometryProxy TNurbsSwungSurfaceNode::Proxy(const TX3DGraphTraverseState&)
{
    const TVector2List profile = ControlCurvePoints(FdProfileCurve.Value());
    const TVector2List trajectory = ControlCurvePoints(FdTrajectoryCurve.Value());
    if (profile.size() < 2 || trajectory.size() < 2)
        return {MakeProxyNode<TIndexedFaceSetNode>(*this)};
    if (!GeneratedGridFits(profile.size(), trajectory.size())) {
        WarnGeometryTooLarge(*this);
        return {MakeProxyNode<TIndexedFaceSetNode>(*this)};
    }
    return {SwungGrid(*this, profile, trajectory)};
}

} // namespace tarn
