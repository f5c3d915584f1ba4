/*
 * Adds no members of its own: the behaviour comes from two mixins around the fields class.
 */
#pragma once

#include "x3d/nodes/geospatial/GeoElevationGridNodeFields.h"
#include "x3d/nodes/rendering/GeometryMixins.h"

namespace tarn {

class TGeoElevationGridNode : public TWithSolidField<TEmptyGeometry<TGeoElevationGridNodeFields>> {};

} // namespace tarn
