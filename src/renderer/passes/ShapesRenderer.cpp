/*
 * Draws one pass: runs its render events, sorts its shapes, opens the renderer with the lights,
 * and sends the shapes down one of three routes: through the batcher, through occlusion queries,
 * or straight. All three end in RenderShape, which sets the state for a shape and leaves its faces
 * and lines to DrawWithEffect. Render opens and closes the pass, so the private drawing methods
 * work only within it.
 */
#include "renderer/passes/ShapesRenderer.h"

#include "base/time/FrameProfiler.h"
#include "glbase/GLFeatures.h"
#include "glbase/RenderContext.h"
#include "glbase/RenderOptions.h"
#include "renderer/batching/BatchShapes.h"
#include "renderer/passes/PrepareRender.h"
#include "renderer/passes/ShapesCollector.h"
#include "renderer/pipeline/GLShape.h"
#include "scene/SceneCore.h"
#include "x3d/nodes/lighting/AbstractPunctualLightNode.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

// Called for a shape and a light; it can turn a light off but never on.
void LightRenderDisableShadowVolumeCastingLights(TShape&, const TLightInstance& light, bool, bool& lightOn)
{
    if (light.Node->ShadowVolumes())
        lightOn = false;
}

auto ScopedPolygonOffset(float scale, float bias)
{
    // The returned guard puts back the offset found here. The caller has to keep it in a variable,
    // or the offset would be gone before anything is drawn.
    const TPolygonOffset saved = RenderContext->PolygonOffset();
    RenderContext->PolygonOffsetEnable(scale, bias);
    return TScopeExit([saved] { RenderContext->SetPolygonOffset(saved); });
}

} // namespace

TShapesRenderer::TShapesRenderer() = default;
TShapesRenderer::~TShapesRenderer() = default;

bool TShapesRenderer::EffectiveOcclusionCulling() const
{
    // Also false while GLFeatures is null. With zero counter bits, a context accepts queries but
    // cannot count samples.
    return OcclusionCulling && GLFeatures && GLFeatures->OcclusionQuery && GLFeatures->VertexBufferObject &&
           GLFeatures->OcclusionQueryCounterBits > 0;
}

TBatchShapes& TShapesRenderer::Batching()
{
    if (!FBatching)
        FBatching = std::make_unique<TBatchShapes>();
    return *FBatching;
}

void TShapesRenderer::PrepareResources()
{
    if (!EffectiveDynamicBatching())
        return;

    const TTarnRenderOptions options;
    // The pass stays open until this object is destroyed, so the pool shapes are prepared between
    // RenderBegin and RenderEnd.
    TPrepareRender render(FRenderer, nullptr, true);
    Batching().EnumeratePoolShapes([&](TGLShape& shape) { render.Prepare(shape, options); });
}

void TShapesRenderer::GLContextClose()
{
    FOcclusionCullingRenderer.GLContextClose();
    // Tested directly, as Batching() would make a batcher only to close it.
    if (FBatching)
        FBatching->EnumeratePoolShapes([](TGLShape& shape) { shape.GLContextClose(); });
}

void TShapesRenderer::RenderFiltered(const TShapesCollector& all, TShapesCollector& filtered, TRenderParams& params,
                                     const TRenderOnePassParams& passParams)
{
    // The two collectors must differ, or this would empty the source before it is read.
    filtered.Clear();
    filtered.AddFiltered(all, passParams.UsingBlending, passParams.FilterShadowVolumesReceivers);
    Render(filtered, params, passParams);
}

void TShapesRenderer::Render(TShapesCollector& shapes, TRenderParams& params, const TRenderOnePassParams& passParams)
{
    // The events run even when the list is empty, and before the renderer's pass begins.
    shapes.ExecuteRenderEvents(passParams);
    TCollectedShapeList& list = shapes.Collected();
    if (list.empty())
        return;

    const bool blended = passParams.UsingBlending;
    Sort(list, params.RenderingCamera->View, blended);

    FRenderer.RenderBegin(params.GlobalLights(), *params.RenderingCamera,
                          passParams.DisableShadowVolumeCastingLights
                              ? TLightRenderEvent(LightRenderDisableShadowVolumeCastingLights)
                              : TLightRenderEvent(),
                          params.InternalPass, 0, params.UserPass, &params.Statistics);
    // Runs on each way out from here. The box state has to end first: in a blended pass it has
    // saved depth writes as off, and restoring that after FBlendingRenderer.RenderEnd would leave
    // them off for later passes.
    const TScopeExit endPass([&] {
        FOcclusionCullingRenderer.OcclusionBoxStateEnd();
        FBlendingRenderer.RenderEnd();
        FRenderer.RenderEnd();
    });
    if (blended)
        FBlendingRenderer.RenderBegin();

    if (EffectiveDynamicBatching()) {
        RenderBatched(list, params, blended);
    } else if (EffectiveOcclusionCulling() && params.RenderingCamera->Target == TRenderTarget::rtScreen) {
        // A shape holds a single query, and other targets may see it from another camera, so only
        // the screen uses it.
        for (const TCollectedShape* shape : list)
            FOcclusionCullingRenderer.Render(*shape, params, passParams, [&] { RenderShape(*shape, params, blended); });
    } else {
        for (const TCollectedShape* shape : list)
            RenderShape(*shape, params, blended);
    }
}

void TShapesRenderer::Sort(TCollectedShapeList& shapes, const TViewVectors& view, bool blended) const
{
    const TFrameMetricScope metric(TFrameMetric::fmRenderCollectedShapesSort);
    shapes.OnCustomShapeSort = OnCustomShapeSort;
    if (blended)
        shapes.SortBackToFront(view, BlendingSort);
    else
        shapes.SortFrontToBack(view, OcclusionSort);
}

void TShapesRenderer::RenderBatched(const TCollectedShapeList& shapes, TRenderParams& params, bool blended)
{
    TBatchShapes& batching = Batching();
    // Blended shapes were sorted from back to front, and merging must not upset that.
    batching.PreserveShapeOrder = blended;
    // The merged shapes have to last until they are drawn below, and are released even if drawing
    // throws.
    const TScopeExit release([&] { batching.FreeBatched(); });

    // A shape that the batcher declines is drawn at once. The others wait for Commit and are drawn
    // from Batched().
    for (const TCollectedShape* shape : shapes)
        if (!batching.Batch(*shape))
            RenderShape(*shape, params, blended);

    batching.Commit();
    for (const TCollectedShape* shape : batching.Batched())
        RenderShape(*shape, params, blended);
}

void TShapesRenderer::RenderShape(const TCollectedShape& collected, TRenderParams& params, bool blended)
{
    // Only internal pass 0 counts, so a shape drawn in several of them is not counted again. The
    // bool adds 1 or 0.
    if (params.InternalPass == 0) {
        ++params.Statistics.ShapesRendered;
        params.Statistics.ShapesRenderedBlending += blended;
    }

    // A box drawn just before may have left color and depth writes off. This comes before blending
    // is set up for the shape.
    FOcclusionCullingRenderer.OcclusionBoxStateEnd();
    FBlendingRenderer.BeforeRenderShape(*collected.Shape, *collected.RenderOptions);

    const TRenderTarget target = params.RenderingCamera->Target;
    // Depths in a shadow map are compared with one another, so the shape's own depth range is not
    // applied there.
    const bool intoShadowMap = target == TRenderTarget::rtShadowMap || target == TRenderTarget::rtVarianceShadowMap;
    DrawWithEffect(collected, intoShadowMap ? TDepthRange::drFull : collected.DepthRange);
}

void TShapesRenderer::DrawWithEffect(const TCollectedShape& collected, TDepthRange depthRange)
{
    const TTarnRenderOptions& options = *collected.RenderOptions;
    switch (options.WireframeEffect()) {
    case TWireframeEffect::weNormal: return DrawFaces(collected, depthRange);

    case TWireframeEffect::weWireframeOnly:
        // The lines keep the look of the shape, except in solid color mode, where WireframeColor
        // replaces it.
        return DrawWireframe(collected, depthRange, options.Mode() == TRenderingMode::rmSolidColor);

    case TWireframeEffect::weSolidWireframe: {
        {
            // The inner block ends the offset before the lines are drawn. Faces and lines share
            // their geometry, and only the offset separates their depths.
            const auto offset = ScopedPolygonOffset(options.SolidWireframeScale(), options.SolidWireframeBias());
            DrawFaces(collected, depthRange);
        }
        return DrawWireframe(collected, depthRange, true);
    }

    case TWireframeEffect::weSilhouette: {
        DrawFaces(collected, depthRange);
        // Here the faces keep their depths, and the offset applies to the lines until the function
        // returns.
        const auto offset = ScopedPolygonOffset(options.SilhouetteScale(), options.SilhouetteBias());
        return DrawWireframe(collected, depthRange, true);
    }
    }
    // Each case returns, so only a value without a case gets here.
    throw EInternalError("Render: RenderOptions.WireframeEffect ?");
}

void TShapesRenderer::DrawFaces(const TCollectedShape& collected, TDepthRange depthRange)
{
    // Faces are wireframe pass 0 and lines are 1, which lets the renderer tell the two draws of
    // one shape apart.
    FRenderer.SetWireframePass(0);
    FRenderer.RenderShape(*collected.Shape, *collected.RenderOptions, *collected.SceneTransform,
                          collected.SceneTransformDynamic, depthRange);
}

void TShapesRenderer::DrawWireframe(const TCollectedShape& collected, TDepthRange depthRange, bool useWireframeColor)
{
    const TTarnRenderOptions* options = collected.RenderOptions;
    if (useWireframeColor) {
        if (!FWireframeOptions)
            FWireframeOptions = std::make_unique<TTarnRenderOptions>();
        // The changes go to a copy, so the options of the shape stay as they are. The copy is
        // assigned anew for each shape.
        FWireframeOptions->Assign(*options);
        FWireframeOptions->SetMode(TRenderingMode::rmSolidColor);
        FWireframeOptions->SetSolidColor(options->WireframeColor());
        options = FWireframeOptions.get();
    }

    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // The polygon mode is global GL state: left at GL_LINE, it would turn later shapes into lines.
    const TScopeExit fill([] { glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); });
    FRenderer.SetWireframePass(1);
    FRenderer.RenderShape(*collected.Shape, *options, *collected.SceneTransform, collected.SceneTransformDynamic,
                          depthRange);
}

} // namespace tarn
