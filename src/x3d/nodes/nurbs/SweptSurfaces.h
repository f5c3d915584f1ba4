#pragma once

#include "x3d/nodes/nurbs/NurbsSweptSurfaceNodeFields.h"
#include "x3d/nodes/nurbs/NurbsSwungSurfaceNodeFields.h"
#include "x3d/nodes/rendering/GeometryMixins.h"

namespace tarn {

class TNurbsSweptSurfaceNode : public TWithSolidField<TEmptyGeometry<TNurbsSweptSurfaceNodeFields>> {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override
    {
        return VisitFields(visit, FdCrossSectionCurve, FdTrajectoryCurve);
    }
};

class TNurbsSwungSurfaceNode : public TWithSolidField<TEmptyGeometry<TNurbsSwungSurfaceNodeFields>> {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override
    {
        return VisitFields(visit, FdProfileCurve, FdTrajectoryCurve);
    }
};

} // namespace tarn
