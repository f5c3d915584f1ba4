#pragma once

#include "x3d/nodes/rendering/AbstractCoordinateNodeFields.h"

namespace tarn {

class TAbstractCoordinateNode : public TAbstractCoordinateNodeFields {
public:
    virtual size_t CoordCount() const { return 0; }

    /// The points that geometry is made of, in single precision; null for a node that gives none. They stay valid
    /// until the node's points change.
    virtual TMFVec3f* GeometryPoints() { return nullptr; }
};

} // namespace tarn
