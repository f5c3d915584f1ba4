#pragma once

#include "x3d/nodes/nurbs/NurbsSweptSurfaceNodeFields.h"
#include "x3d/nodes/nurbs/NurbsSwungSurfaceNodeFields.h"
#include "x3d/nodes/rendering/GeometryMixins.h"

namespace tarn {

/// The cross-section curve, in the XZ plane, extruded along the trajectory curve as an Extrusion does along its spine;
/// open at both ends.
class TNurbsSweptSurfaceNode : public TWithSolidField<TNurbsSweptSurfaceNodeFields> {
public:
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
    bool DirectEnumerateActive(TChildVisitor visit) override
    {
        return VisitFields(visit, FdCrossSectionCurve, FdTrajectoryCurve);
    }
};

/// The profile curve, in the YZ plane as seen from its side (its first coordinate the distance from the Y axis, its
/// second the height), swung around the Y axis along the trajectory curve in the XZ plane: a point (d, h) of the
/// profile and (x, z) of the trajectory give the point (d x, h, d z). A trajectory on the unit circle makes a surface
/// of revolution whose outline is the profile.
class TNurbsSwungSurfaceNode : public TWithSolidField<TNurbsSwungSurfaceNodeFields> {
public:
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
    bool DirectEnumerateActive(TChildVisitor visit) override
    {
        return VisitFields(visit, FdProfileCurve, FdTrajectoryCurve);
    }
};

} // namespace tarn
