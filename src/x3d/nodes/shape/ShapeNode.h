#pragma once

#include "x3d/Errors.h"
#include "x3d/nodes/shape/ShapeNodeFields.h"

namespace tarn {

struct EInvalidGeometryIndex : EX3DError {
    using EX3DError::EX3DError;
};

class TShapeNode : public TShapeNodeFields {
public:
    /// Gives tangents to an IndexedTriangleSet that lacks them, if its material has a normal map and each of its
    /// points has a normal and texture coordinates. Throws `EInvalidGeometryIndex`, and then changes nothing.
    void GenerateTangents();
};

} // namespace tarn
