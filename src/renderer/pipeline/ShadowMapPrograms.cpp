/*
 * Chooses among four small programs, by variance and by alpha test, the one that draws a shape
 * into a shadow map, and links it when the slot is empty or its program id is 0.
 */
#include "renderer/pipeline/ShadowMapPrograms.h"

#include "renderer/RendererShaders.h"
#include "renderer/cache/X3DGLSLProgram.h"
#include "renderer/pipeline/ShapeDrawing.h"
#include "transform/render/RenderingCamera.h"

namespace tarn {

namespace {

std::unique_ptr<TX3DGLSLProgram> CreateProgram(bool variance, bool alphaTest)
{
    std::string defines;
    if (variance)
        defines += "#define VARIANCE_SHADOW_MAPS\n";
    if (alphaTest)
        defines += "#define ALPHA_TEST\n";

    auto program = std::make_unique<TX3DGLSLProgram>();
    // Linking reports its failure by an exception. The half-built program is then dropped for a
    // new one with the fallback linked into it, so a failed compilation does not end the drawing.
    try {
        program->AttachVertexShader(defines + std::string(RendererShaders["ShadowMapGeneration.vert.glsl"]));
        program->AttachFragmentShader(defines + std::string(RendererShaders["ShadowMapGeneration.frag.glsl"]));
        program->Link();
        program->PlainPosition = true;
    } catch (const EGLSLError& error) {
        WritelnWarning("Scene", "Error compiling/linking GLSL shaders for shadow maps: {}", error.what());
        program = std::make_unique<TX3DGLSLProgram>();
        TShader::LinkFallbackProgram(*program);
    }
    return program;
}

} // namespace

TShadowMapPrograms::TShadowMapPrograms() = default;
TShadowMapPrograms::~TShadowMapPrograms() = default;

TX3DGLSLProgram* TShadowMapPrograms::ProgramFor(const TShapeDrawing& drawing)
{
    if (!drawing.IntoShadowMapOnly())
        return nullptr;

    const bool variance = drawing.Shader.RenderingCamera->Target == TRenderTarget::rtVarianceShadowMap;
    if (drawing.GpuSkin()) {
        // A skin gets this far only for a map of variances: for a plain shadow map,
        // IntoShadowMapOnly has already sent it to its generated program.
        WritelnWarningOnce(FSkinWarningDone,
                           "TODO: rtVarianceShadowMap is not correct togetehr with skinned animation on shaders");
    }

    const bool alphaTest = drawing.Shader.AlphaTest();
    std::unique_ptr<TX3DGLSLProgram>& program = FPrograms[variance][alphaTest];
    if (!program || program->ProgramId() == 0)
        program = CreateProgram(variance, alphaTest);
    return program.get();
}

} // namespace tarn
