#pragma once

#include "x3d/nodes/geospatial/GeoCoordinateNodeFields.h"

namespace tarn {

/// Geographic coordinates are not interpreted, so a geometry gets no points from this node.
class TGeoCoordinateNode : public TGeoCoordinateNodeFields {
public:
    size_t CoordCount() const override { return FdPoint.Count(); }
};

} // namespace tarn
