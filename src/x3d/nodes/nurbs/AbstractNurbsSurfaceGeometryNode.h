/*
 * Evaluates a NURBS surface given as a grid of control points, or replaces it by quads for
 * rendering. The private helpers gather the dimension, order, knots and sample count of each
 * direction, so that the proxy and the triangle count work from the same numbers.
 */
#pragma once

#include "x3d/nodes/nurbs/AbstractNurbsSurfaceGeometryNodeFields.h"
#include "x3d/nodes/nurbs/NurbsGeometry.h"

namespace tarn {

class TAbstractNurbsSurfaceGeometryNode : public TNurbsGeometry<TAbstractNurbsSurfaceGeometryNodeFields> {
public:
    /// The parameters are in the units of the knots. These raise `EInvalidNurbs`.
    TVector3 Point(float u, float v) const;
    TVector3 Normal(float u, float v) const;

    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
    size_t TrianglesCount(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy) override;
    TSFBool* SolidField() override { return &FdSolid; }
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdControlPoint, FdTexCoord); }

private:
    TNurbsAxis UAxis() const { return {UDimension(), UOrder(), UKnot()}; }
    TNurbsAxis VAxis() const { return {VDimension(), VOrder(), VKnot()}; }
    uint64_t USamples() const { return ActualTessellation(UTessellation(), UDimension()); }
    uint64_t VSamples() const { return ActualTessellation(VTessellation(), VDimension()); }

    // Throws before the calculator is assigned anything if the grid, the orders or the dimensions
    // do not fit together.
    void Prepare(TNurbsSurfaceCalculator& surface) const;
};

} // namespace tarn
