/*
 * Builds the GLSL program of a screen effect node once and keeps it on the node. Prepare must come
 * before Program, which only looks up what is stored there. A resource without a program records
 * that the attempt was made.
 */
#include "renderer/scene/ScreenEffectResource.h"

#include "base/Log.h"
#include "glbase/GLFeatures.h"
#include "renderer/cache/X3DGLSLProgram.h"
#include "renderer/shaders/Shader.h"
#include "renderer/textures/TextureResource.h"
#include "transform/render/RenderingCamera.h"
#include "x3d/nodes/tarnengine/ScreenEffectNode.h"
#include "x3d/nodes/texturing/AbstractTextureNode.h"

namespace tarn {
namespace {

struct TScreenEffectResource : TInternalRendererResource {
    std::unique_ptr<TX3DGLSLProgram> ShaderProgram;
};

void PrepareDeclaredTextures(const TTarnRenderOptions& renderOptions, const TX3DNode& shader)
{
    const auto prepare = [&](TX3DNode* node) {
        TTextureResources::Prepare(renderOptions, NodeCast<TAbstractTextureNode>(node));
    };
    for (const TSFNode& field : shader.SFNodeFields())
        prepare(field.Value());
    for (const TMFNode& field : shader.MFNodeFields())
        std::ranges::for_each(field, prepare);
}

/// Null when none of the shaders is of use.
std::unique_ptr<TX3DGLSLProgram> BuildProgram(TScreenEffectNode& node)
{
    // Declared before the shader, which keeps a pointer to it, so that it is destroyed after the
    // shader.
    const TRenderingCamera camera;
    TShader shader;
    shader.RenderingCamera = &camera;
    if (!shader.EnableCustomShaderCode(node.FdShaders.Items()))
        return nullptr;

    auto program = std::make_unique<TX3DGLSLProgram>();
    shader.AddScreenEffectCode(node.NeedsDepth());
    shader.LinkProgram(*program, node.NiceName());
    // GLSL compilers drop uniforms that the code does not use, so an effect may lack some that the
    // renderer sets.
    program->UniformMissing = TUniformMissing::umIgnore;
    return program;
}

} // namespace

void TScreenEffectResources::Prepare(const TTarnRenderOptions& renderOptions, TScreenEffectNode& node)
{
    if (node.InternalRendererResource())
        return;

    auto resource = std::make_unique<TScreenEffectResource>();
    if (node.Enabled() && !GLFeatures->EnableFixedFunction) {
        for (const TX3DNode* shader : node.FdShaders)
            PrepareDeclaredTextures(renderOptions, *shader);
        // A failure leaves the program null, but the resource is still stored below, so the same
        // code is not compiled, nor the warning repeated, at each call.
        try {
            resource->ShaderProgram = BuildProgram(node);
        } catch (const EGLSLError& error) {
            WritelnWarning("Renderer", "Cannot use GLSL shader for ScreenEffect: {}", error.what());
        }
    }
    node.SetInternalRendererResource(std::move(resource));
}

TGLSLProgram* TScreenEffectResources::Program(const TScreenEffectNode& node)
{
    // The cast is unchecked: it relies on Prepare being what sets the resource of such a node.
    const auto* resource = static_cast<const TScreenEffectResource*>(node.InternalRendererResource());
    return resource ? resource->ShaderProgram.get() : nullptr;
}

} // namespace tarn
