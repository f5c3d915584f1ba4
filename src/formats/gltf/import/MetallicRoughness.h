#pragma once

#include "formats/gltf/document/Document.h"

namespace tarn {

using TPbrMetallicRoughness = TGltf::TMaterial::TPBRMetallicRoughness;

/// Read in place of a material's own parameters.
constexpr std::string_view SpecularGlossinessExtension = "KHR_materials_pbrSpecularGlossiness";

/// The material's own parameters; or, with a warning, the nearest to its specular and glossiness if it has only those.
TPbrMetallicRoughness ReadMetallicRoughness(const TGltf::TMaterial& material);

} // namespace tarn
