#pragma once

#include "x3d/nodes/nurbs/CoordinateDoubleNodeFields.h"

namespace tarn {

class TCoordinateDoubleNode : public TCoordinateDoubleNodeFields {
public:
    size_t CoordCount() const override { return FdPoint.Count(); }

    /// The points in single precision, made again whenever "point" has changed. What is written is always "point", so
    /// an edit of these is lost.
    TMFVec3f* GeometryPoints() override;

private:
    TMFVec3f FSinglePoints;
    /// Shares the value of "point" that the single points were made from: a new value of "point", or an edit of it,
    /// ends the sharing.
    TMFVec3d FConverted;
};

} // namespace tarn
