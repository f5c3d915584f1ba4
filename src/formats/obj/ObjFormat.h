#pragma once

#include "x3d/load/ModelFormat.h"

namespace tarn {

/// Whether OBJ materials become Material nodes, rather than PhysicalMaterial nodes.
inline bool ObjMaterialsAsPhong = true;

/// Wavefront OBJ, with the MTL libraries that it names.
TModelFormat ObjFormat();

} // namespace tarn
