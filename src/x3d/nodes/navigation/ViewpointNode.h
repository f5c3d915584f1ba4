/*
 * Gives a viewpoint a perspective projection, built from its field of view, taken as radians, and
 * the projector's near and far values.
 */
#pragma once

#include "x3d/nodes/navigation/ViewpointNodeFields.h"

namespace tarn {

class TViewpointNode : public TViewpointNodeFields {
public:
    TSFVec3f& PositionField() override { return FdPosition; }
    TProjectionType ProjectionType() const override { return TProjectionType::ptPerspective; }

    TMatrix4 ProjectionMatrix() const override
    {
        return PerspectiveProjectionMatrixRad(FieldOfView(), 1, ProjectorNear, ProjectorFar);
    }
};

} // namespace tarn
