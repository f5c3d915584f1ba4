#pragma once

#include "x3d/nodes/nurbs/CoordinateDoubleNodeFields.h"

namespace tarn {

class TCoordinateDoubleNode : public TCoordinateDoubleNodeFields {
public:
    size_t CoordCount() const override { return FdPoint.Count(); }
};

} // namespace tarn
