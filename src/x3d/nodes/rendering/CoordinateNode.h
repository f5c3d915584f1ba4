#pragma once

#include "x3d/nodes/rendering/CoordinateNodeFields.h"

namespace tarn {

class TCoordinateNode : public TCoordinateNodeFields {
public:
    size_t CoordCount() const override { return FdPoint.Count(); }
};

/// The points of the Coordinate in the field. Null for any other node: no geometry draws a CoordinateDouble.
inline TMFVec3f* CoordinatePoints(const TSFNode& field)
{
    auto* coordinate = NodeCast<TCoordinateNode>(field.Value());
    return coordinate ? &coordinate->FdPoint : nullptr;
}

} // namespace tarn
