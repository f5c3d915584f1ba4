#pragma once

#include "renderer/shaders/ShaderFeatures.h"

#include <string>

// The pieces of GLSL that sample and mix textures, and that make their coordinates.

namespace tarn {

std::string TexCoordName(uint32_t textureUnit);
std::string TextureMatrixName(uint32_t textureUnit);
std::string TextureSamplerName(uint32_t textureUnit);
/// The uniform of a generation that has a plane: "tarn_EyePlaneT1".
std::string TexGenPlaneName(const TTexGenFeature& texGen);

/// Neither of these two is for `ttShader`.
std::string_view SamplerType(TTextureType type);
std::string TextureQuery(TTextureType type, std::string_view sampler, std::string_view coord);

/// Statements that set "texture_color", followed by the plug point of that name.
std::string TextureSamplingCode(const TTextureFeature& texture, const TShaderSettings& settings);

/// Statements that mix "texture_color" into "fragment_color".
std::string TextureEnvMix(const TTextureEnv& env, const TVector4& multiTextureColor);

struct TTexCoordCode {
    std::string VertexDeclarations;
    /// For the place where the vertex has reached eye space.
    std::string VertexStatements;
    std::string FragmentDeclarations;
};

/// Reads, generates and transforms all sets of coordinates that the features use.
TTexCoordCode TexCoordCode(const TShaderFeatures& features);

} // namespace tarn
