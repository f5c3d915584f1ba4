#pragma once

#include <string_view>

// The names of the glTF extensions that are understood.

namespace tarn::TGltf {

constexpr std::string_view LightsExtension = "KHR_lights_punctual";
/// Attributes of integer components, which are read as every accessor is.
constexpr std::string_view QuantizationExtension = "KHR_mesh_quantization";
constexpr std::string_view SpecularGlossinessExtension = "KHR_materials_pbrSpecularGlossiness";
constexpr std::string_view TextureTransformExtension = "KHR_texture_transform";
constexpr std::string_view UnlitExtension = "KHR_materials_unlit";
constexpr std::string_view VisibilityExtension = "KHR_node_visibility";

constexpr std::string_view SupportedExtensions[] = {
    LightsExtension,           QuantizationExtension, SpecularGlossinessExtension,
    TextureTransformExtension, UnlitExtension,        VisibilityExtension};

} // namespace tarn::TGltf
