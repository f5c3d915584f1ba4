#pragma once

#include "x3d/load/ModelFormat.h"

namespace tarn {

/// Gives every glTF model that is loaded from now on Phong materials in place of physical ones.
inline bool GltfMaterialsAsPhong = false;

/// Both read either form of glTF; they differ in the one that they write.
TModelFormat GltfBinaryFormat();
TModelFormat GltfJsonFormat();

} // namespace tarn
