/*
 * Evaluates a NURBS curve and turns it into a line set for rendering. Point and Tangent throw on
 * unusable input, through Prepare. Proxy relies on Samples, which returns no points in such a
 * case, and the line set then stays empty.
 */
#include "x3d/nodes/nurbs/NurbsCurveNode.h"

#include "x3d/nodes/nurbs/NurbsChecks.h"
#include "x3d/nodes/rendering/LineAndPointSets.h"
#include "x3d/nodes/rendering/ProxyBuilding.h"

namespace tarn {

void TNurbsCurveNode::Prepare(TNurbsCurveCalculator& curve) const
{
    const auto points = RequireControlPoints();
    if (const auto problem = NurbsCurveProblem(points.size(), Order()))
        throw EInvalidNurbs(*problem);
    curve.Assign(points, Weight(), Order(), Knot());
}

TVector3 TNurbsCurveNode::Point(float fraction) const
{
    TNurbsCurveCalculator curve;
    Prepare(curve);
    // The calculator works out the parameter for the fraction, so it has to be prepared first.
    return curve.GetPoint(curve.Parameter(fraction));
}

TVector3 TNurbsCurveNode::Tangent(float fraction) const
{
    TNurbsCurveCalculator curve;
    Prepare(curve);
    return curve.GetTangent(curve.Parameter(fraction));
}

void TNurbsCurveNode::PiecewiseBezier()
{
    // The old knots go first, and without a coordinate field the knots stay empty.
    FdKnot.Clear();
    if (const TCoordinates control = ControlPoints(); control.Field)
        NurbsKnotIfNeeded(FdKnot.EditItems(), int(control.Points.size()), Order(), TNurbsKnotKind::nkPiecewiseBezier);
}

TVector3List TNurbsCurveNode::Samples()
{
    const size_t pointCount = ControlPoints().Points.size();
    // Checked ahead of Prepare, which would throw for the same problem where a warning is wanted.
    if (pointCount == 0 || WarnOfNurbsProblem(NurbsCurveProblem(pointCount, Order())))
        return {};

    const uint64_t samples = ActualTessellation(Tessellation(), int(pointCount));
    TNurbsCurveCalculator curve;
    Prepare(curve);
    // The work is asked of the prepared curve, so this test can only follow Prepare, but it still
    // comes before any sampling.
    if (!GeneratedGridFits(samples, 1) || !GeneratedWorkFits(curve.SamplingWork(samples))) {
        WarnGeometryTooLarge(*this);
        return {};
    }
    return curve.Sample(samples);
}

TGeometryProxy TNurbsCurveNode::Proxy(const TX3DGraphTraverseState&)
{
    const auto line = MakeProxyNode<TLineSetNode>(*this);
    TVector3List points = Samples();
    if (points.empty())
        return {line};

    // Counted before the points are moved into the coordinate node.
    const auto count = int32_t(points.size());
    line->FdCoord.SetValue(MakeCoordinate(*this, std::move(points)));
    line->FdVertexCount.SetValue({count});
    return {line};
}

} // namespace tarn
