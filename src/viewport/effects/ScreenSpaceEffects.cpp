/*
 * Builds the occlusion or reflections program on demand and feeds it the uniforms its kind needs.
 * The slot makes one attempt per context and remembers the outcome, so a frame can ask for the
 * effect each time at little cost. Closing the context clears both the program and the memory of
 * the attempt.
 */
#include "viewport/effects/ScreenSpaceEffects.h"

#include "base/Log.h"
#include "glbase/GLFeatures.h"
#include "viewport/Viewport.h"
#include "viewport/ViewportShaders.h"

namespace tarn {

TScreenSpaceEffect::TScreenSpaceEffect(TKind kind, TTarnViewport& viewport) : FKind(kind), FViewport(viewport)
{
    NeedsDepth = true;
    ScreenEffectShader =
        ViewportShaders[kind == TKind::Occlusion ? "AmbientOcclusion.frag.glsl" : "Reflections.frag.glsl"];
}

bool TScreenSpaceEffect::SetupUniforms(uint32_t& boundTextureUnits)
{
    if (!TGLSLScreenEffect::SetupUniforms(boundTextureUnits))
        return false;
    // Fixed planes: the effects look at the shape of the depths, not at true distances.
    if (FKind == TKind::Occlusion) {
        SetUniform("near", 1.0f);
        SetUniform("far", 1000.0f);
        return true;
    }
    SetUniform("near", 0.1f);
    SetUniform("far", 1000.0f);
    SetUniform("defaultSurfaceGlossiness", FViewport.ScreenSpaceReflectionsSurfaceGlossiness());
    const TTarnCamera& camera = *FViewport.InternalCamera();
    // Takes world positions to clip space; the inverse takes them back. A matrix that has no
    // inverse gives the identity, so the uniform is set all the same.
    const TMatrix4 viewProjection = camera.ProjectionMatrix() * camera.Matrix();
    SetUniform("tarn_ViewProjectionMatrix", viewProjection);
    SetUniform("tarn_ViewProjectionMatrixInverse", viewProjection.TryInverse().value_or(TMatrix4::Identity()));
    SetUniform("tarn_CameraPosition", camera.WorldTranslation());
    return true;
}

TScreenSpaceEffect* TScreenSpaceEffectSlot::Initialize(TTarnViewport& viewport, bool& enabled)
{
    // The flag is raised before anything can fail, so a failed build or a lack of shaders gives
    // null from then on without another try, until GLContextClose.
    if (std::exchange(FInitialized, true) || !GLFeatures->Shaders)
        return FEffect.get();
    FEffect = std::make_unique<TScreenSpaceEffect>(FKind, viewport);
    try {
        FEffect->Link();
    } catch (const EGLSLError& error) {
        if (FKind == TScreenSpaceEffect::TKind::Occlusion)
            WritelnLog("GLSL", "Error when initializing GLSL shader for ScreenSpaceAmbientOcclusionShader: {}",
                       error.what());
        else
            WritelnLog("GLSL", "Error when initializing GLSL shader for ScreenSpaceReflectionsShader: {}",
                       error.what());
        FEffect.reset();
        enabled = false;
    }
    return FEffect.get();
}

void TScreenSpaceEffectSlot::GLContextClose()
{
    FEffect.reset();
    FInitialized = false;
}

} // namespace tarn
