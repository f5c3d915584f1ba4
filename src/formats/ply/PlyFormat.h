#pragma once

#include "x3d/load/ModelFormat.h"

namespace tarn {

/// The Polygon File Format in its three encodings: meshes, point clouds, and Gaussian splats as coloured points.
TModelFormat PlyFormat();

} // namespace tarn
