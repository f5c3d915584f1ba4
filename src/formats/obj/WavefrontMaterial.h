#pragma once

#include "math/Vector.h"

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
};

struct TWavefrontMaterial {
    std::string Name;
    /// The folder of the library that holds the material, relative to the model; empty beside it. Its textures are
    /// looked for there first.
    std::string Folder;
    TVector3 AmbientColor{0.2f, 0.2f, 0.2f};
    TVector3 DiffuseColor{0.8f, 0.8f, 0.8f};
    TVector3 SpecularColor;
    float Opacity = 1;
    float SpecularExponent = 1;
    TWavefrontTexture DiffuseTexture;
    TWavefrontTexture NormalTexture;
    TWavefrontTexture RoughnessTexture;
};

/// The materials of an MTL text. Raises EInvalidOBJFile or EConvertError, whose message names the line, and the
/// library's `name` when it is given.
std::vector<TWavefrontMaterial> ReadWavefrontMaterials(std::string_view text, std::string_view name = {});

} // namespace tarn
