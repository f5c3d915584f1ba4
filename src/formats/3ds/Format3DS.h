#pragma once

#include "x3d/load/ModelFormat.h"

namespace tarn {

/// 3D Studio: meshes, materials, cameras and lights. The key frames are not read; what is not read is told of.
TModelFormat Format3DS();

} // namespace tarn
