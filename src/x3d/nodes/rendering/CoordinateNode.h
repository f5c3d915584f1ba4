#pragma once

#include "x3d/nodes/rendering/CoordinateNodeFields.h"

namespace tarn {

class TCoordinateNode : public TCoordinateNodeFields {
public:
    size_t CoordCount() const override { return FdPoint.Count(); }
    TMFVec3f* GeometryPoints() override { return &FdPoint; }
};

/// The points of the Coordinate in the field, for those who change them. Null for any other node.
inline TMFVec3f* CoordinatePoints(const TSFNode& field)
{
    auto* coordinate = NodeCast<TCoordinateNode>(field.Value());
    return coordinate ? &coordinate->FdPoint : nullptr;
}

/// The points that the coordinate node in the field gives to geometry: those of a Coordinate, or of a
/// CoordinateDouble in single precision. Null without such a node.
inline TMFVec3f* GeometryPoints(const TSFNode& field)
{
    auto* coordinate = NodeCast<TAbstractCoordinateNode>(field.Value());
    return coordinate ? coordinate->GeometryPoints() : nullptr;
}

} // namespace tarn
