#pragma once

#include "x3d/load/ModelFormat.h"

namespace tarn {

/// Videoscape: a text of vertices and polygons.
TModelFormat GeoFormat();

} // namespace tarn
