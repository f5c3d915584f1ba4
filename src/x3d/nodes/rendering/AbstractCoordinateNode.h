#pragma once

#include "x3d/nodes/rendering/AbstractCoordinateNodeFields.h"

namespace tarn {

class TAbstractCoordinateNode : public TAbstractCoordinateNodeFields {
public:
    virtual size_t CoordCount() const { return 0; }
};

} // namespace tarn
