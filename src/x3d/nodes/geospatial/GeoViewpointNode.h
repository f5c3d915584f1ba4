#pragma once

#include "x3d/nodes/geospatial/GeoViewpointNodeFields.h"

namespace tarn {

/// Geographic coordinates are not interpreted, so the camera stands at a fixed place whatever "position" says.
class TGeoViewpointNode : public TGeoViewpointNodeFields {
public:
    TSFVec3f& PositionField() override { return FDummyPositionSingle; }
    TProjectionType ProjectionType() const override { return TProjectionType::ptPerspective; }

private:
    TSFVec3f FDummyPositionSingle{TVector3{0, 0, 100'000}};
};

} // namespace tarn
