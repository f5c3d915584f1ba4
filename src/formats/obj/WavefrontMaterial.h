#pragma once

#include "math/Vector.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

/// A texture of a material, with those of its options that change the picture.
struct TWavefrontTexture {
    /// As the file has it; empty for no texture.
    std::string URL;
    bool Clamp = false;
    TVector3 Offset;
    TVector3 Scale{1, 1, 1};
    /// Of a bump or normal map.
    float BumpMultiplier = 1;
};

struct TWavefrontMaterial {
    std::string Name;
    /// The folder of the library that holds the material, relative to the model; empty beside it. Its textures are
    /// looked for there first.
    std::string Folder;
    TVector3 AmbientColor{0.2f, 0.2f, 0.2f};
    TVector3 DiffuseColor{0.8f, 0.8f, 0.8f};
    TVector3 SpecularColor;
    TVector3 EmissiveColor;
    float Opacity = 1;
    float SpecularExponent = 1;
    /// Whether the specular colour is drawn, as the illumination model may say it is not.
    bool Highlights = true;
    /// Of the physically based materials; nothing when the material does not give them.
    std::optional<float> Roughness;
    std::optional<float> Metallic;
    TWavefrontTexture DiffuseTexture;
    TWavefrontTexture EmissiveTexture;
    TWavefrontTexture NormalTexture;
    /// Whether `NormalTexture` is a normal map of its own ("norm"), which a bump map does not replace.
    bool HasNormalMap = false;
    TWavefrontTexture RoughnessTexture;
    TWavefrontTexture MetallicTexture;

    /// Whether it gives what only a physically based material holds.
    bool IsPhysical() const
    {
        return Roughness || Metallic || !RoughnessTexture.URL.empty() || !MetallicTexture.URL.empty();
    }
};

/// The category of the warnings of a material library.
constexpr std::string_view MaterialCategory = "Wavefront OBJ Material";

/// The materials of an MTL text. Raises EInvalidOBJFile or EConvertError, whose message names the line, and the
/// library's `name` when it is given.
std::vector<TWavefrontMaterial> ReadWavefrontMaterials(std::string_view text, std::string_view name = {});

} // namespace tarn
