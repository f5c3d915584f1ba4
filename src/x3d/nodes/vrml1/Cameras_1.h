#pragma once

#include "x3d/nodes/vrml1/OrthographicCameraNode_1Fields.h"
#include "x3d/nodes/vrml1/PerspectiveCameraNode_1Fields.h"

namespace tarn {

/// Shows a square with the side "height", widened to the proportions of the viewport.
class TOrthographicCameraNode_1 : public TOrthographicCameraNode_1Fields {
public:
    TSFVec3f& PositionField() override { return FdPosition; }
    TProjectionType ProjectionType() const override { return TProjectionType::ptOrthographic; }
};

/// "heightAngle" is the angle of view along the smaller side of the viewport.
class TPerspectiveCameraNode_1 : public TPerspectiveCameraNode_1Fields {
public:
    TSFVec3f& PositionField() override { return FdPosition; }
    TProjectionType ProjectionType() const override { return TProjectionType::ptPerspective; }
};

} // namespace tarn
