#pragma once

#include "x3d/nodes/nurbs/NurbsCurveNodeFields.h"
#include "x3d/nodes/nurbs/NurbsGeometry.h"

namespace tarn {

class TNurbsCurveNode : public TNurbsGeometry<TNurbsCurveNodeFields> {
public:
    /// The fraction runs from 0 to 1 over the whole curve. These raise `EInvalidNurbs`.
    TVector3 Point(float fraction) const;
    TVector3 Tangent(float fraction) const;

    /// Sets the knots that make the control points a chain of Bezier segments, one for each unit of the parameter.
    /// Raises `EInvalidPiecewiseBezierCount`.
    void PiecewiseBezier();

    /// The points that the curve is drawn through; none, after a warning, when it cannot be evaluated.
    TVector3List Samples();

    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdControlPoint); }

private:
    void Prepare(TNurbsCurveCalculator& curve) const;
};

} // namespace tarn
