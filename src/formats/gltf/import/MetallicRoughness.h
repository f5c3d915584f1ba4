#pragma once

#include "formats/gltf/document/Document.h"

namespace tarn {

using TPbrMetallicRoughness = TGltf::TMaterial::TPBRMetallicRoughness;

/// The material's own parameters; or, with a warning, the nearest to its specular and glossiness if it has only those.
TPbrMetallicRoughness ReadMetallicRoughness(const TGltf::TMaterial& material);

} // namespace tarn
