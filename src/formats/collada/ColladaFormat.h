#pragma once

#include "x3d/load/ModelFormat.h"

namespace tarn {

/// Collada 1.3, 1.4 and 1.5: meshes, materials, cameras and lights. Animation and skinning are not read.
TModelFormat ColladaFormat();

} // namespace tarn
