#pragma once

#include "math/Nurbs.h"
#include "x3d/nodes/nurbs/NurbsOrientationInterpolatorNodeFields.h"
#include "x3d/nodes/nurbs/NurbsPositionInterpolatorNodeFields.h"
#include "x3d/nodes/nurbs/NurbsSurfaceInterpolatorNodeFields.h"

// The fraction that these receive is the parameter itself, in the units of the knots. Each keeps its calculator only
// for the memory, and gives it the current fields at every event.

namespace tarn {

class TNurbsPositionInterpolatorNode : public TNurbsPositionInterpolatorNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdControlPoint); }

protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;

private:
    TNurbsCurveCalculator FCurve;
};

/// Turns -Z along the curve.
class TNurbsOrientationInterpolatorNode : public TNurbsOrientationInterpolatorNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdControlPoint); }

protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;

private:
    TNurbsCurveCalculator FCurve;
};

class TNurbsSurfaceInterpolatorNode : public TNurbsSurfaceInterpolatorNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdControlPoint); }

protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;

private:
    bool PrepareSurface();

    TNurbsSurfaceCalculator FSurface;
};

} // namespace tarn
