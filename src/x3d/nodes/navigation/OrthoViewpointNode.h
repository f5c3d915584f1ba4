#pragma once

#include "x3d/nodes/navigation/OrthoViewpointNodeFields.h"

namespace tarn {

class TOrthoViewpointNode : public TOrthoViewpointNodeFields {
public:
    /// The items are minimum X, minimum Y, maximum X and maximum Y. One that the field lacks has its default.
    float FieldOfView(size_t index) const;
    /// Lengthens the field as needed.
    void SetFieldOfView(size_t index, float value);
    /// What the four items enclose.
    TFloatRectangle FieldOfViewRectangle() const;

    TSFVec3f& PositionField() override { return FdPosition; }
    TProjectionType ProjectionType() const override { return TProjectionType::ptOrthographic; }
    TMatrix4 ProjectionMatrix() const override;
};

} // namespace tarn
