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
    TVector3 AmbientColor{0.2f, 0.2f, 0.2f};
    TVector3 DiffuseColor{0.8f, 0.8f, 0.8f};
    TVector3 SpecularColor;
    float Opacity = 1;
    float SpecularExponent = 1;
    TWavefrontTexture DiffuseTexture;
    TWavefrontTexture NormalTexture;
    TWavefrontTexture RoughnessTexture;
};

/// The materials of an MTL text. Raises EInvalidOBJFile or EConvertError.
std::vector<TWavefrontMaterial> ReadWavefrontMaterials(std::string_view text);

} // namespace tarn
