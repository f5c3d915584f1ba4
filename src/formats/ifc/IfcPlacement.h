#pragma once

#include "formats/ifc/IfcEntity.h"

namespace tarn {

/// A placement or transformation operator as an X3D Transform takes it. The rotation is an axis with an angle in
/// radians.
struct TIfcTransform {
    TVector3 Translation;
    TVector4 Rotation{0, 0, 1, 0};
    TVector3 Scale{1, 1, 1};
};

/// Of an IfcPlacement. One that is neither of the two axis placements only moves, and its rotation is all zero.
TIfcTransform PlacementTransform(const TIfcEntity& placement);

/// An axis of an IfcAxis2Placement3D: 0 for X, 1 for Y, 2 for Z; all of length 1 and at right angles. A reference
/// direction along Z is replaced by +Y.
TVector3 Axis2Placement3DAxis(const TIfcEntity& placement, int axis);
/// 0 for X, 1 for Y.
TVector2 Axis2Placement2DAxis(const TIfcEntity& placement, int axis);

/// The rotation that turns +X, +Y and +Z into these columns; exactly (0, 0, 1, 0) for those very axes.
TVector4 RotationFrom3Axis(const TVector3& x, const TVector3& y, const TVector3& z);

/// Of an IfcCartesianTransformationOperator. Its axes are normalized; a scale of 0 means 1.
TIfcTransform OperatorTransform(const TIfcEntity& transformationOperator);

/// The direction of an IfcDirection with length 1, or `fallback` for none or a zero one.
TVector3 NormalizedDirection(const TIfcEntity* direction, const TVector3& fallback);

} // namespace tarn
