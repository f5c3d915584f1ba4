#include "renderer/pipeline/Renderer.h"

#include "base/Guards.h"
#include "base/time/FrameProfiler.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLUtils.h"
#include "glbase/GLVersion.h"
#include "glbase/RenderContext.h"
#include "math/Plane.h"
#include "renderer/pipeline/FixedFunction.h"
#include "renderer/pipeline/MeshRenderer.h"
#include "renderer/pipeline/ShapeDrawing.h"
#include "renderer/pipeline/ShapeTextures.h"
#include "renderer/textures/TextureResource.h"
#include "transform/render/RenderingCamera.h"
#include "x3d/graph/Functionalities.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/environmentaleffects/LocalFogNode.h"
#include "x3d/nodes/lighting/EnvironmentLightNode.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/rendering/ClipPlaneNode.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/LinePropertiesNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/shape/PointPropertiesNode.h"
#include "x3d/nodes/tarnengine/EffectNode.h"
#include "x3d/nodes/tarnengine/EffectPartNode.h"
#include "x3d/nodes/tarnengine/GeneratedShadowMapNode.h"
#include "x3d/nodes/texturing/MultiTextureNode.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>

namespace tarn {

namespace {

bool IsShadowMap(const TX3DNode* node)
{
    return NodeCast<TGeneratedShadowMapNode>(node) != nullptr;
}

bool AppearanceForcesPhongShading(const TAppearanceNode& appearance)
{
    const auto* multi = NodeCast<TMultiTextureNode>(appearance.FdTexture.Value());
    return ShapeTextureForcesPhongShading(appearance) ||
           NodeCast<TPhysicalMaterialNode>(appearance.FdMaterial.Value()) ||
           IsShadowMap(appearance.FdTexture.Value()) || (multi && std::ranges::any_of(multi->FdTexture, IsShadowMap));
}

bool UsesPhongShading(TX3DRendererShape& shape, const TTarnRenderOptions& renderOptions)
{
    const TShading shading = shape.Node() ? shape.Node()->Shading() : TShading::shDefault;
    if (shading == TShading::shPhong || (shading != TShading::shGouraud && renderOptions.PhongShading()))
        return true;

    const TX3DGraphTraverseState& state = shape.State();
    const auto isEnvironment = [](const TLightInstance& light) {
        return NodeCast<TEnvironmentLightNode>(light.Node) != nullptr;
    };
    return (state.Appearance && AppearanceForcesPhongShading(*state.Appearance)) || !shape.InternalShadowMaps.empty() ||
           std::ranges::any_of(state.Lights, isEnvironment) || !shape.Geometry().GetSolid();
}

void ApplyLineAndPointProperties(const TAppearanceNode* appearance, const TTarnRenderOptions& renderOptions)
{
    const TLinePropertiesNode* line = appearance ? appearance->LineProperties() : nullptr;
    const bool applied = line && line->Applied();
    const float lineWidth = renderOptions.LineWidth();
    RenderContext->SetLineWidth(applied ? std::max(1.0f, lineWidth * line->LinewidthScaleFactor()) : lineWidth);
    RenderContext->SetLineType(applied ? line->LineType() : TLineType::ltSolid);

    float pointScale = 1;
    if (const TPointPropertiesNode* point = appearance ? appearance->PointProperties() : nullptr) {
        pointScale = point->PointSizeScaleFactor();
        // Both bounds at their default of 1 would hold every factor at 1: a file that gives only the factor sizes its
        // points by it, as a LineProperties' factor sizes lines. The file may give a minimum above the maximum.
        const float min = point->PointSizeMinValue();
        const float max = point->PointSizeMaxValue();
        if (min != 1 || max != 1)
            pointScale = pointScale < min ? min : std::min(pointScale, max);
    }
    RenderContext->SetPointSize(std::max(1.0f, renderOptions.PointSize() * pointScale));
}

void ApplyMaterial(TShapeDrawing& drawing)
{
    const TMaterialInfo* material = drawing.State.MaterialInfo();
    drawing.Shader.Material = material;

    TAbstractGeometryNode& geometry = drawing.Geometry;
    bool reflectsLight = false;
    if (const auto* phong = dynamic_cast<const TPhongMaterialInfo*>(material)) {
        drawing.MaterialModel = TLightingModel::lmPhong;
        if (TAbstractTextureNode* texture = drawing.State.MainTexture().Texture; texture && drawing.Options.Textures())
            drawing.TextureReplaces = drawing.State.MaterialReplacedBy(*texture);
        // A texture in place of the diffuse colour reflects the light, whatever the material's colour.
        reflectsLight = !phong->PureEmissive() || drawing.TextureReplaces.DiffuseColor || geometry.InternalColor() ||
                        geometry.InternalColorRGBA();
    } else if (dynamic_cast<const TPhysicalMaterialInfo*>(material)) {
        drawing.MaterialModel = TLightingModel::lmPhysical;
        reflectsLight = true;
    }

    drawing.Lighting = reflectsLight && geometry.Lit(drawing.State) && drawing.Options.Lighting() &&
                       drawing.Options.Mode() == TRenderingMode::rmFull;
    RenderContext->SetFixedFunctionLighting(drawing.Lighting);
    if (drawing.Lighting)
        drawing.Shader.EnableLighting();

    if (GLFeatures->EnableFixedFunction)
        SetFixedFunctionMaterial(drawing);
}

std::optional<TShapeFog> GetFog(const TFogFunctionality* source, const TX3DGraphTraverseState& state,
                                const TTarnRenderOptions& renderOptions)
{
    if (!source || renderOptions.Mode() != TRenderingMode::rmFull)
        return std::nullopt;

    TFogFunctionality::TFog fog = source->Fog();
    if (state.LocalFog && state.LocalFogScale && source == state.LocalFog->FogFunctionality())
        fog.TransformScale = *state.LocalFogScale;
    if (fog.VisibilityRange == 0)
        return std::nullopt;

    TShapeFog result = {fog.FogType, fog.Color, fog.VisibilityRange * fog.TransformScale};
    if (fog.Volumetric && !GLFeatures->EnableFixedFunction) {
        result.Volumetric = true;
        result.VolumetricDirection = fog.VolumetricDirection;
        result.VolumetricVisibilityStart = fog.VolumetricVisibilityStart * fog.TransformScale;
    }
    return result;
}

bool HasGeometryShader(TNodeSpan effects)
{
    const auto isGeometryPart = [](const TX3DNode* node) {
        const auto* part = NodeCast<TEffectPartNode>(node);
        return part && part->ShaderType() == TShaderType::stGeometry;
    };
    return std::ranges::any_of(effects, [&](const TX3DNode* node) {
        const auto* effect = NodeCast<TEffectNode>(node);
        return effect && effect->Enabled() && std::ranges::any_of(effect->FdParts, isGeometryPart);
    });
}

/// Counts the planes in `enabledCount`, so that they can be disabled whatever happens.
void EnableClipPlanes(const TShapeDrawing& drawing, uint32_t& enabledCount)
{
    const TX3DGraphTraverseState& state = drawing.State;
    if (state.ClipPlanes.empty())
        return;

    const bool geometryShader = HasGeometryShader(state.Effects.Items()) ||
                                (state.Appearance && HasGeometryShader(state.Appearance->FdEffects.Items()));
    for (const TClipPlane& clip : state.ClipPlanes) {
        if (clip.Node->Enabled() && enabledCount < GLFeatures->MaxClipPlanes) {
            drawing.Shader.EnableClipPlane(enabledCount, PlaneTransform(clip.Node->Plane(), clip.Transform),
                                           geometryShader);
            ++enabledCount;
        }
    }
}

} // namespace

void TRenderer::RenderBegin(const TLightInstancesList* globalLights, const TRenderingCamera& renderingCamera,
                            TLightRenderEvent lightRenderEvent, int internalPass, int wireframePass, int userPass,
                            TRenderStatistics* statistics)
{
    FrameProfiler().Start(TFrameMetric::fmRenderCoreRenderer);
    if (GLFeatures->EnableFixedFunction)
        FixedFunctionBegin();

    FGlobalLights = globalLights;
    FRenderingCamera = &renderingCamera;
    FStatistics = statistics;
    FInternalPass = internalPass;
    FWireframePass = wireframePass;
    FUserPass = userPass;

    FLightsRenderer.LightRenderEvent = lightRenderEvent;
    FLightsRenderer.Reset();
    FDepthsDrawn.clear();

    // No event reaches the nodes while the shapes of a pass are drawn; programs are shared by all renderers.
    static uint64_t passes = 0;
    FShader.LightsGeneration = ++passes;
}

void TRenderer::RenderEnd()
{
    FShader.Clear();
    FShader.LightsGeneration = 0;
    FFog.reset();
    FGlobalLights = nullptr;
    FRenderingCamera = nullptr;
    FStatistics = nullptr;

    TRenderContext& context = *RenderContext;
    context.SetCurrentProgram(nullptr);
    context.SetCurrentVao(nullptr);
    context.SetCullFace(false);
    context.SetFrontFaceCcw(true);
    context.FixedFunctionAlphaTestDisable();
    context.SetFixedFunctionLighting(false);
    context.SetDepthRange(TDepthRange::drFar);
    context.SetDepthTest(false);
    context.SetPointSize(1);
    context.SetLineWidth(1);
    context.SetLineType(TLineType::ltSolid);
    context.SetColorChannels(AllColorChannels);

    ActiveTexture(0);
    if (GLFeatures->EnableFixedFunction)
        FixedFunctionEnd();
    FrameProfiler().Stop(TFrameMetric::fmRenderCoreRenderer);
}

void TRenderer::RenderShape(TX3DRendererShape& shape, const TTarnRenderOptions& renderOptions,
                            const TMatrix4& sceneTransform, bool sceneTransformDynamic, TDepthRange depthRange)
{
    RenderContext->SetDepthTest(renderOptions.DepthTest());
    RenderContext->SetDepthRange(depthRange);
    RenderContext->SetColorChannels(renderOptions.InternalColorChannels());
    // Copies at one place in a shadow map are passed over before anything is set up for them.
    const TMatrix4 sceneModelView = FRenderingCamera->CurrentMatrix() * sceneTransform;
    if (!FDepthsDrawn.empty())
        if (const std::optional<TDepthDrawn> depth = DepthDrawnBy(shape, renderOptions, sceneModelView)) {
            if (const auto drawn = FDepthsDrawn.find(*depth); drawn != FDepthsDrawn.end()) {
                NoteDepthsCopy(shape, sceneTransform, drawn->second);
                return;
            }
        }

    InitializeShader(shape, renderOptions, sceneTransform, sceneTransformDynamic);
    TShapeDrawing drawing = {shape, shape.Geometry(), shape.State(), renderOptions, FShader};

    // The fixed-function pipeline takes lights and clip planes in the space of the scene, and then the shape's matrix.
    const bool fixedFunction = GLFeatures->EnableFixedFunction;
    if (fixedFunction) {
        glPushMatrix();
        glLoadMatrix(FShader.SceneModelView);
    }

    uint32_t clipPlaneCount = 0;
    const TScopeExit restore = [&] {
        for (uint32_t i = 0; i < clipPlaneCount; ++i)
            FShader.DisableClipPlane(i);
        FTextureMatrices.Restore();
        if (fixedFunction)
            glPopMatrix();
    };

    ApplyLineAndPointProperties(drawing.State.Appearance, renderOptions);
    ApplyMaterial(drawing);
    ApplyLights(drawing);
    ApplyFog(drawing);
    FTextureMatrices.Apply(drawing);
    EnableClipPlanes(drawing, clipPlaneCount);

    if (fixedFunction)
        glMultMatrix(drawing.State.Transform());
    RenderGeometry(drawing);
}

void TRenderer::InitializeShader(TX3DRendererShape& shape, const TTarnRenderOptions& renderOptions,
                                 const TMatrix4& sceneTransform, bool sceneTransformDynamic)
{
    const bool phongShading = UsesPhongShading(shape, renderOptions);
    FShader.Clear();
    FShader.Initialize(phongShading);
    FShader.ShapeRequiresShaders = phongShading;

    FShader.RenderingCamera = FRenderingCamera;
    FShader.ShapeBoundingBoxInSceneEvent = Bind<&TX3DRendererShape::BoundingBoxValue>(&shape);
    FShader.SceneTransform = sceneTransform;
    FShader.SceneTransformDynamic = sceneTransformDynamic;
    FShader.SceneModelView = FRenderingCamera->CurrentMatrix() * sceneTransform;
    FShader.ShadowSampling = renderOptions.ShadowSampling();
}

void TRenderer::ApplyLights(const TShapeDrawing& drawing)
{
    if (!drawing.Lighting || drawing.IntoShadowMapOnly())
        return;

    const TTarnRenderOptions& options = drawing.Options;
    FLightsRenderer.SetMaxLightsPerShape(options.MaxLightsPerShape());
    FLightsRenderer.Render(drawing.Shape, options.ReceiveGlobalLights() ? FGlobalLights : nullptr,
                           options.ReceiveSceneLights() ? &drawing.State.Lights : nullptr, FShader);
}

void TRenderer::ApplyFog(TShapeDrawing& drawing)
{
    const std::optional<TShapeFog> fog = GetFog(drawing.Shape.Fog, drawing.State, drawing.Options);
    if (GLFeatures->EnableFixedFunction && std::exchange(FFog, fog) != fog)
        SetFixedFunctionFog(fog);
    if (!fog)
        return;

    const auto source = fog->Volumetric ? TFogCoordinateSource::fcPassedCoordinate : TFogCoordinateSource::fcDepth;
    FShader.EnableFog(fog->Type, source, fog->Color, fog->VisibilityRange);

    drawing.Needs.FogVolumetric = fog->Volumetric;
    drawing.Needs.FogVolumetricDirection = fog->VolumetricDirection;
    drawing.Needs.FogVolumetricVisibilityStart = fog->VolumetricVisibilityStart;
}

void TRenderer::RenderGeometry(TShapeDrawing& drawing)
{
    TX3DRendererShape& shape = drawing.Shape;
    const std::optional<TArraysGenerator> generator = GetArraysGenerator(drawing.Geometry);
    if (!generator) {
        if (shape.NotRenderedWarningDone.First())
            WritelnWarning("VRML/X3D", "Rendering of node kind \"{}\" not implemented", shape.NiceName());
        return;
    }

    const TScopeExit disableTextures = [&] { DisableShapeTextures(drawing); };
    EnableShapeTextures(drawing, generator->BumpMappingAllowed());
    // The edges of faces drawn as lines have no plane to be lit by, and lighting at the vertices knows no planes.
    if ((FWireframePass != 0 && drawing.Options.Mode() == TRenderingMode::rmFull) || !drawing.Shader.PhongShading())
        drawing.Needs.NormalsOfFlatFaces = true;
    if (RenderMode == TRenderMode::rmPrepareRenderClones)
        return;

    if (!shape.Cache || (!TPlainBox::Serves(drawing.Needs) && shape.Cache.Key().Box))
        shape.Cache = RendererCache().Shape(shape, drawing.Options.Textures(), drawing.Needs);
    TShapeCache& cache = **shape.Cache;
    cache.Update(shape, *generator, drawing.Needs);

    TMeshRenderer mesh(drawing, cache);
    mesh.Prepare(FTextureMatrices, Pass(),
                 GLFeatures->EnableFixedFunction ? nullptr : FShadowMapPrograms.ProgramFor(drawing));
    if (RenderMode == TRenderMode::rmPrepareRenderSelf)
        return;

    const size_t drawCalls = mesh.Draw();
    // A test of alpha leaves out some of the depths, and without writing them a shape leaves all of them out; without
    // the depth test a copy drawn later would write its depths over those of the shapes between.
    if (!drawing.Shader.AlphaTest() && RenderContext->DepthBufferUpdate() && RenderContext->DepthTest())
        if (const std::optional<TDepthDrawn> depth =
                DepthDrawnBy(drawing.Shape, drawing.Options, drawing.Shader.SceneModelView))
            FDepthsDrawn.try_emplace(*depth, TDepthDrawer{&drawing.Shape, drawing.Shader.SceneTransform});
    FlushNowAndThen(cache.Arrays().VerticesCount());
    if (FStatistics)
        FStatistics->DrawCalls += int(drawCalls);
}

size_t TRenderer::TDepthDrawnHash::operator()(const TDepthDrawn& drawn) const
{
    size_t hash = std::hash<const void*>()(drawn.Cache) ^ std::hash<const void*>()(drawn.Options);
    for (const auto& column : drawn.ModelView.Data)
        for (int row = 0; row < 4; ++row)
            hash = hash * 31 + std::bit_cast<uint32_t>(column[row]);
    return hash;
}

std::optional<TRenderer::TDepthDrawn> TRenderer::DepthDrawnBy(TX3DRendererShape& shape,
                                                              const TTarnRenderOptions& options,
                                                              const TMatrix4& sceneModelView) const
{
    // The small program of a shadow map knows no clip planes; it takes nothing else of the shape than its arrays, the
    // way its faces are culled, which follows from them and the place, and the alpha of its texture.
    const TX3DGraphTraverseState& state = shape.State();
    if (!shape.Cache || !state.ClipPlanes.empty() || !IntoShadowMapOnly(FRenderingCamera, state))
        return std::nullopt;
    return TDepthDrawn{&**shape.Cache, &options, sceneModelView * state.Transform()};
}

void TRenderer::NoteDepthsCopy(TX3DRendererShape& shape, const TMatrix4& sceneTransform, const TDepthDrawer& drawer)
{
    // Only where no camera can tell them apart: the same place in the same scene, and the same box, which culling and
    // sorting look at.
    const uint32_t kept = TAlphaChannelsKept::Active();
    TX3DRendererShape& first = *drawer.Shape;
    if (kept == 0 || &first == &shape || first.ParentScene() != shape.ParentScene() ||
        !PerfectlyEquals(drawer.SceneTransform, sceneTransform) ||
        !PerfectlyEquals(first.State().Transform(), shape.State().Transform()) ||
        first.BoundingBox() != shape.BoundingBox())
        return;
    shape.InternalDepthsCopyOf = &first;
    shape.InternalDepthsCopyKeptBy = kept;
}

void TRenderer::FlushNowAndThen(size_t vertices)
{
    // A software rasterizer keeps some 300 bytes of each draw until the frame is flushed, which a frame of 250,000
    // small shapes would hold all at once, in fresh pages: a flush every so many draws has it reuse that memory.
    // Flushes far more often cost large shapes time, and on the screen each would cost every frame.
    constexpr size_t DrawsBetweenFlushes = 8192;
    // It also keeps each primitive, sorted into the tiles that it covers, until it has filled them, and sorts the next
    // batch while it fills one. Once so many vertices went to it, waiting for it to fill them has it reuse that memory
    // for the next: a picture of a few shapes of many primitives then holds the largest, not all of them.
    constexpr size_t VerticesBetweenWaits = 16'384;
    if (!RenderContext->FrameForImage || !GLVersion->SoftwareRasterizer)
        return;
    FVerticesSinceWait += vertices;
    if (FVerticesSinceWait >= VerticesBetweenWaits) {
        glFinish();
        FVerticesSinceWait = 0;
        FDrawsSinceFlush = 0;
    } else if (++FDrawsSinceFlush >= DrawsBetweenFlushes) {
        glFlush();
        FDrawsSinceFlush = 0;
    }
}

} // namespace tarn
