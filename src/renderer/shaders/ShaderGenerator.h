#pragma once

#include "renderer/shaders/ShaderCode.h"
#include "renderer/shaders/ShaderFeatures.h"
#include "x3d/nodes/shaders/ShaderLanguage.h"

namespace tarn {

class TX3DField;

struct TSamplerUnit {
    std::string Name;
    int TextureUnit;
};

struct TGeneratedShader {
    TShaderParts Source;
    /// To be set once the program is linked.
    std::vector<TSamplerUnit> Samplers;
    /// The nodes whose declared fields are uniforms, and the further fields whose textures the code samples.
    TX3DNodeList UniformsNodes;
    std::vector<TX3DField*> TextureFields;
    /// The vertex stage puts each vertex at tarn_ProjectionMatrix * tarn_ModelViewMatrix * tarn_Vertex, and no code
    /// of the model's own or of skinning moves it there or later.
    bool PlainPosition = false;
};

/// Depends on nothing but the features, the nodes that they hold and the context. Raises EGLSLError.
TGeneratedShader GenerateShader(const TShaderFeatures& features);

/// The only library that an Effect can ask for.
constexpr std::string_view EyeWorldSpaceLibraryUrl = "tarn-shader:/EyeWorldSpace.glsl";

/// Whether a shader node of this language can be used.
bool IsGLSL(TShaderLanguage language);

} // namespace tarn
