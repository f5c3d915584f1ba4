#pragma once

#include "glbase/GLSLProgram.h"
#include "x3d/graph/NodePtr.h"

#include <memory>

namespace tarn {

class TFeatureUniforms;
class TX3DEvent;
class TX3DField;
class TX3DFieldOrEvent;
struct TX3DTime;

/// A program with handles to the variables that the renderer sets for every shape. They are good after `Link`.
class TX3DShaderProgramBase : public TGLSLProgram {
public:
    TGLSLUniform UniformTarn_ModelViewMatrix;
    TGLSLUniform UniformTarn_ProjectionMatrix;
    TGLSLUniform UniformTarn_NormalMatrix;
    TGLSLUniform UniformTarn_MaterialDiffuseAlpha;
    TGLSLUniform UniformTarn_MaterialBaseAlpha;
    TGLSLUniform UniformTarn_MaterialEmissiveAlpha;
    TGLSLUniform UniformTarn_MaterialShininess;
    TGLSLUniform UniformTarn_MaterialReflectedHighlight;
    TGLSLUniform UniformTarn_MaterialEmissive;
    TGLSLUniform UniformTarn_MaterialAmbient;
    TGLSLUniform UniformTarn_MaterialSpecular;
    TGLSLUniform UniformTarn_MaterialMetallic;
    TGLSLUniform UniformTarn_MaterialRoughness;
    TGLSLUniform UniformTarn_MaterialOcclusionStrength;
    TGLSLUniform UniformTarn_GlobalAmbient;
    TGLSLUniform UniformTarn_UnlitColor;

    TGLSLAttribute AttributeTarn_Vertex;
    TGLSLAttribute AttributeTarn_Normal;
    TGLSLAttribute AttributeTarn_Tangent;
    TGLSLAttribute AttributeTarn_ColorPerVertex;
    TGLSLAttribute AttributeTarn_FogCoord;
    TGLSLAttribute AttributeTarn_SkinWeights0;
    TGLSLAttribute AttributeTarn_SkinJoints0;

    /// Its vertex stage puts each vertex at tarn_ProjectionMatrix * tarn_ModelViewMatrix * tarn_Vertex, and no later
    /// stage moves it, so the arrays and those two matrices tell where a triangle lands. Set by who attaches the code.
    bool PlainPosition = false;

    void Link() override;
};

/// A program whose uniforms follow the fields that are declared on shader nodes. It holds those nodes.
class TX3DShaderProgram : public TX3DShaderProgramBase {
public:
    TX3DShaderProgram();
    ~TX3DShaderProgram() override;

    /// Sets a uniform from each declared field, now and whenever it changes; an input event sets one when it arrives.
    /// May leave the program current.
    void BindUniforms(TX3DNode& node);
    /// Adds an SFNode or MFNode field of some node to `UniformsTextures`.
    void BindTextureField(TX3DField& field);
    /// Warns of a type that GLSL has no match for. May leave the program current.
    void SetUniformFromField(std::string_view name, const TX3DField& field, TUniformMissing missing);

protected:
    /// The fields whose textures a descendant binds in `SetupUniforms`, to the samplers of the same names.
    std::span<TX3DField* const> UniformsTextures() const { return FUniformsTextures; }

private:
    friend class TShader;

    void BindNonTextureUniform(TX3DFieldOrEvent& declaration, TUniformMissing missing);
    void EventReceive(TX3DEvent& event, const TX3DField& value, const TX3DTime& time);

    TNodeRefs FNodes;
    std::vector<TX3DEvent*> FEventsObserved;
    std::vector<TX3DField*> FUniformsTextures;
    /// Made when the first shape is drawn.
    std::unique_ptr<TFeatureUniforms> FFeatureUniforms;
};

/// The field "uniformMissing" of an Effect or a ComposedShader; `umWarning` for any other node, and for null.
TUniformMissing UniformMissingFromNode(const TX3DNode* node);

} // namespace tarn
