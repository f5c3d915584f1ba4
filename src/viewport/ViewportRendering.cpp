/*
 * Draws the viewport's world and prepares what the drawing needs. BeforeRender prepares resources
 * once; RenderWithoutScreenEffects then checks the camera, sets the projection and hands over to
 * RenderFromViewEverything, which clears, draws the background and gathers the lights.
 * RenderFromView3D lets the items collect their shapes into one list, and RenderOnePass draws a
 * filtered part of it for each pass. FRendering holds the lists, parameters and renderers shared
 * by these steps, so whatever changes its lights has to mark them as no longer kept.
 */
#include "viewport/ViewportRendering.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLUtils.h"
#include "glbase/RenderContext.h"
#include "renderer/Scene.h"
#include "renderer/background/BackgroundRenderer.h"
#include "scene/SceneParts.h"
#include "scene/bindables/BindableStack.h"
#include "ui/controls/Label.h"
#include "ui/controls/RectangleControl.h"
#include "x3d/nodes/environmentaleffects/FogNode.h"
#include "x3d/nodes/lighting/AbstractLightNode.h"

#include <epoxy/gl.h>

#include <limits>

namespace tarn {
namespace {

/// The light that casts the shadow volumes, in world space, when the scene has one.
std::optional<TVector4> WorldShadowLight(TTarnScene& scene)
{
    // W tells the kind of light: zero is a direction, anything else a position in homogeneous
    // coordinates. So (2, 4, 6, 2) is the point (1, 2, 3), which is moved to world space and
    // returned with W 1.
    const std::optional<TVector4> light = scene.InternalMainLightForShadowVolumes();
    if (!light || !scene.HasWorldTransform())
        return std::nullopt;
    if (light->W != 0)
        return Vector4(scene.LocalToWorld(light->XYZ() / light->W), 1);
    return Vector4(scene.LocalToWorldDirection(light->XYZ()), 0);
}

/// Appends the scene's global lights, in world space, and says where those of each scene lie among them.
void AddGlobalLights(TTarnScene& scene, TLightInstancesList& lights, std::vector<TLightsOfScene>& scenes)
{
    const TMatrix4& sceneTransform = scene.WorldTransform();
    const float sceneScale = Approximate3DScale(sceneTransform);
    std::vector<TLightInstance>& items = lights.EditItems();
    for (const TLightInstance& light : scene.InternalGlobalLights()) {
        const TX3DEventsEngine* lightScene = light.Node->Scene();
        // Neighbouring lights from one scene share a range, whose end lies one past its last
        // light. With a headlight already at index 0 and three lights from one scene, the range
        // starts as 1 to 1 and grows to 1 to 4.
        if (scenes.empty() || scenes.back().Scene != lightScene || scenes.back().End != items.size())
            scenes.push_back({lightScene, items.size(), items.size()});
        ++scenes.back().End;

        TLightInstance& added = items.emplace_back(light);
        // The light's own transform applies first, then the scene's, which brings the light into
        // world space; the scale is combined in the same way.
        added.Transform = sceneTransform * light.Transform;
        added.TransformScale = light.TransformScale * sceneScale;
        added.WorldCoordinates = true;
        // Called last, when the new transform and scale are in place for the node to work with.
        added.Node->UpdateLightInstance(added);
    }
}

} // namespace

const TRenderStatistics& TTarnViewport::Statistics() const
{
    return FRendering->Params.Statistics;
}

void TTarnViewport::RenderWithoutScreenEffects()
{
    TTarnScreenEffects::RenderWithoutScreenEffects();
    // Shows the notice when there is no usable camera. Past the return below, the camera is known
    // to be non-null and to exist.
    UpdateMissingCamera();
    TTarnCamera* camera = InternalCamera();
    if (FMissingCameraRect->Exists())
        return;
    if (camera->World() != FItems.Get())
        throw EError(
            "Camera \"{}\" of viewport \"{}\" is not part of this viewport's Items. You must add the camera to "
            "{}.Items.",
            camera->Name(), Name(), Name());

    // Has to precede the drawing, which passes FProjection to the background and tests it for
    // shadow volumes.
    ApplyProjection();
    TRenderingCamera& renderingCamera = FRendering->Camera;
    renderingCamera.Target = TRenderTarget::rtScreen;
    renderingCamera.FromCameraObject(*camera);

    // Drawing into the effects' texture needs no scissor: the texture is as large as the viewport.
    const bool scissor = !FillsWholeContainer() && !RenderScreenEffects();
    if (scissor) {
        const TVector2Integer delta = RenderContext->ViewportDelta();
        // The scissor works in the coordinates of the render target, so the rectangle is moved by
        // the context's viewport delta.
        RenderContext->ScissorEnable(RenderRect().Translate(TVector2(float(delta.X), float(delta.Y))).Round());
    }
    RenderFromViewEverything(renderingCamera);
    if (scissor)
        RenderContext->ScissorDisable();
}

// Sets the notice on or off at each rendering, so it goes away by itself once a camera is there.
void TTarnViewport::UpdateMissingCamera()
{
    const TTarnCamera* camera = InternalCamera();
    const bool missing = !camera || !camera->ExistsInRoot();
    FMissingCameraRect->SetExists(missing);
    if (!missing)
        return;
    FMissingCameraRect->SetColor(BackgroundColor);
    auto& label = static_cast<TTarnLabel&>(FMissingCameraRect->Controls(0));
    // The inverted background colour keeps the text readable on most backgrounds: (0.2, 0.3, 0.1)
    // gives (0.8, 0.7, 0.9).
    label.SetColor({1 - BackgroundColor.X, 1 - BackgroundColor.Y, 1 - BackgroundColor.Z, 1});
    label.SetMaxWidth(FMissingCameraRect->EffectiveWidthForChildren());
}

// The main scene has precedence; the others are asked in the order of the list, and the first
// light found is used. One light at most casts shadow volumes.
std::optional<TVector4> TTarnViewport::MainLightForShadowVolumes() const
{
    TTarnScene* main = MainScene();
    if (main)
        if (const std::optional<TVector4> light = WorldShadowLight(*main))
            return light;
    // The main scene may be in this list as well and has already been asked, so it is skipped.
    for (TTarnScene* scene : FItems->InternalScenesCastGlobalLights())
        if (scene != main)
            if (const std::optional<TVector4> light = WorldShadowLight(*scene))
                return light;
    return std::nullopt;
}

// A transparent viewport has no background at all; otherwise the viewport's own one wins over the
// main scene's. Null means that only the clear colour is seen.
TBackgroundRenderer* TTarnViewport::BackgroundRenderer() const
{
    if (Transparent)
        return nullptr;
    if (FBackground)
        return FBackground->InternalBackgroundRenderer();
    TTarnScene* scene = MainScene();
    return scene ? scene->InternalBackgroundRenderer() : nullptr;
}

void TTarnViewport::UpdateBackground(float secondsPassed)
{
    if (TBackgroundRenderer* background = BackgroundRenderer())
        background->Update(secondsPassed);
}

TFogNode* TTarnViewport::GlobalFog() const
{
    // The viewport's own fog applies whatever UseGlobalFog says; that switch governs just the fog
    // of the main scene.
    if (FFog)
        return &FFog->InternalFogNode();
    TTarnScene* scene = MainScene();
    return UseGlobalFog && scene ? scene->FogStack().Top() : nullptr;
}

// The steps depend on their order: the clear comes before the background, the background before
// the shapes that cover it, and the lights are complete before RenderFromView3D reads them.
void TTarnViewport::RenderFromViewEverything(TRenderingCamera& camera)
{
    const bool variance = camera.Target == TRenderTarget::rtVarianceShadowMap;
    TClearBuffers buffers;
    TTarnColor color = Black;
    if (ClearDepth)
        buffers += TClearBuffer::cbDepth;
    // A variance shadow map keeps its values in the colour buffer, so that buffer is cleared even
    // for a transparent viewport.
    if (variance) {
        buffers += TClearBuffer::cbColor;
        color = {1, 1, 0, 1};
    } else if (!Transparent) {
        buffers += TClearBuffer::cbColor;
        color = BackgroundColor;
    }
    // The same condition is used in RenderFromView3D. The two have to agree, or shadow volumes
    // would be counted in a stencil buffer that was not cleared.
    const std::optional<TVector4> shadowLight =
        GLFeatures->ShadowVolumesPossible && ShadowVolumes ? MainLightForShadowVolumes() : std::nullopt;
    if (shadowLight)
        buffers += TClearBuffer::cbStencil;
    RenderContext->Clear(buffers, color);

    TRendering& rendering = *FRendering;
    if (TBackgroundRenderer* background = BackgroundRenderer()) {
        if (GLFeatures->EnableFixedFunction)
            glLoadMatrix(camera.RotationMatrix());
        // The background follows the camera's turning but not its position, so it seems infinitely
        // far away. The flag is taken back right after, since the shapes need the full matrix.
        camera.RotationOnly = true;
        background->Render(camera, BackgroundWireframe, RenderRect(), FProjection, rendering.AllShapes,
                           rendering.FilteredShapes, rendering.ShapesRenderer);
        camera.RotationOnly = false;
    }
    if (GLFeatures->EnableFixedFunction)
        glLoadMatrix(camera.Matrix());

    TBasicRenderParams& params = rendering.Params;
    params.InternalPass = 0;
    // Counts start at zero for each view, so Statistics tells about the last one rendered.
    params.Statistics = {};
    params.UserPass = CustomRenderingPass;
    params.RenderingCamera = &camera;
    // FItems->Render puts the shapes it finds into this list; drawing them comes later, pass by
    // pass.
    params.Collector = &rendering.AllShapes;
    params.RendererToPrepareShapes = &rendering.ShapesRenderer.Renderer();
    params.ProjectionBoxWithoutGizmos = Bind<&TTarnViewport::ItemsBoundingBox>(this);
    params.ProjectionBoxWithGizmos = Bind<&TTarnViewport::ItemsWithGizmosBoundingBox>(this);
    params.ProjectionViewportWidth = EffectiveWidthForChildren();
    params.ProjectionViewportHeight = EffectiveHeightForChildren();

    TLightInstancesList& lights = *params.GlobalLights();
    std::vector<TRendering::TLightsSource>& sources = rendering.LightsSourcesNow;
    sources.clear();
    // Records what the gathered lights depend on: the scene, the stamp of its lights and its place
    // in the world. If one of these differs from the last time, the comparison below fails.
    const auto addSource = [&sources](TTarnScene& scene) {
        if (scene.ExistsInRoot())
            sources.push_back({&scene, scene.InternalParts().Lights.Stamp(), scene.WorldTransform()});
    };
    TTarnScene* main = MainScene();
    if (main)
        addSource(*main);
    for (TTarnScene* scene : FItems->InternalScenesCastGlobalLights())
        if (scene != main)
            addSource(*scene);

    // Collected apart from the scenes' lights because the headlight moves with the camera and is
    // renewed at each rendering.
    TLightInstancesList headlights;
    InitializeGlobalLights(headlights);
    // The scenes' lights are gathered again only when they, or the scenes' places, have changed.
    const bool kept =
        rendering.LightsKept && sources == rendering.LightsSources && headlights.size() == rendering.HeadlightsCount;
    if (kept && !headlights.empty()) {
        // Headlights take the first places of the list, and their number is known to be unchanged,
        // so writing over these places leaves the scenes' lights and their ranges as they were.
        std::ranges::copy(headlights, lights.EditItems().begin());
    } else if (!kept) {
        // Keeps the memory of the list, unless the shapes of the last frame still share it.
        lights.EditItems().clear();
        // Headlights go in before the scenes' lights, since the ranges made below are positions in
        // this whole list.
        AddRange(lights.EditItems(), headlights);
        std::vector<TLightsOfScene> scenes;
        for (const TRendering::TLightsSource& source : sources)
            AddGlobalLights(*source.Scene, lights, scenes);
        rendering.ShapesRenderer.Renderer().SetGlobalLightsByScene(lights, std::move(scenes));
        // Swapped and not copied, so both lists keep their memory for the next frame;
        // LightsSourcesNow is cleared before it is filled again.
        std::swap(rendering.LightsSources, sources);
        rendering.HeadlightsCount = headlights.size();
        rendering.LightsKept = true;
    }
    params.GlobalFog = GlobalFog();
    params.DepthRange = TDepthRange::drFar;
    RenderFromView3D(params);
}

// Appends one light at most, and none when the items have no headlight or there is no camera to
// carry it.
void TTarnViewport::InitializeGlobalLights(TLightInstancesList& lights)
{
    TAbstractLightNode* headlight = FItems->InternalHeadlight();
    const TTarnCamera* camera = InternalHeadlightCamera();
    if (!headlight || !camera)
        return;
    headlight->InternalHeadlight = true;
    const TViewVectors view = camera->WorldView();
    TLightInstance& instance = lights.EditItems().emplace_back(headlight->CreateLightInstance({}));
    // Placed at the camera and turned along its view, already in world space, with a radius that
    // takes in everything.
    instance.Location = view.Translation;
    instance.Direction = view.Direction.Normalize();
    instance.Radius = std::numeric_limits<float>::max();
    instance.WorldCoordinates = true;
}

TTarnCamera* TTarnViewport::InternalHeadlightCamera()
{
    // While designing, the light follows the viewport's own camera; otherwise it follows the main
    // camera of the items, even if another camera is rendering.
    TTarnCamera* camera = FDesignManipulation ? FCamera.Get() : FItems->MainCamera();
    return camera && camera->ExistsInRoot() ? camera : nullptr;
}

// Collects all shapes once, then draws from that list in passes, either directly or under the
// control of the shadow volume renderer.
void TTarnViewport::RenderFromView3D(TRenderParams& params)
{
    TRendering& rendering = *FRendering;
    rendering.AllShapes.Clear();
    const TFrustum& frustum = params.RenderingCamera->Frustum;
    const std::optional<TVector4> shadowLight =
        GLFeatures->ShadowVolumesPossible && ShadowVolumes ? MainLightForShadowVolumes() : std::nullopt;
    // Set before the items render, so that they already see it while collecting.
    params.UsingShadowVolumes = shadowLight.has_value();
    FItems->Render(frustum, params);

    const auto renderOnePass = [this](TRenderParams& passRenderParams, const TRenderOnePassParams& pass) {
        RenderOnePass(passRenderParams, pass);
    };
    if (!shadowLight) {
        // Opaque shapes go first, so that blended ones are mixed with what is already behind them
        // and hidden by nearer opaque ones.
        renderOnePass(params, {});
        const TRenderTarget target = params.RenderingCamera->Target;
        // Blended shapes are left out of shadow maps, so they cast no shadows there.
        if (target != TRenderTarget::rtShadowMap && target != TRenderTarget::rtVarianceShadowMap)
            renderOnePass(params, {.UsingBlending = true});
        return;
    }

    if (FProjection.ProjectionFar != 0)
        WritelnWarningOnce(rendering.WarningZFarInfinityDone,
                           "Rendering with Shadow Volumes, but ProjectionFar is not ZFarInfinity. Shadow volumes "
                           "require ProjectionFar = ZFarInfinity. Leave TTarnCamera.ProjectionFar = 0.");
    // Made at the first need. GLContextClose drops it, and the next rendering with a shadow light
    // makes a new one.
    if (!rendering.ShadowVolumeRenderer)
        rendering.ShadowVolumeRenderer = std::make_unique<TGLShadowVolumeRenderer>();
    TGLShadowVolumeRenderer& shadows = *rendering.ShadowVolumeRenderer;
    shadows.DebugRender = ShadowVolumesRender;
    shadows.InitFrustumAndLight(frustum, *shadowLight);
    // The shadow renderer decides when each pass runs, so it gets the drawing of a pass and of the
    // volumes as callbacks.
    shadows.Render(params, renderOnePass, [&](TRenderParams& shadowParams) {
        shadowParams.Frustum = &frustum;
        FItems->RenderShadowVolume(shadowParams, shadows);
    });
}

void TTarnViewport::RenderOnePass(TRenderParams& params, const TRenderOnePassParams& passParams)
{
    TRendering& rendering = *FRendering;
    // The list is reused by every pass and holds only the shapes of the present one: those with
    // the wanted blending that also pass the filter for shadow receivers.
    rendering.FilteredShapes.Clear();
    rendering.FilteredShapes.AddFiltered(rendering.AllShapes, {passParams.UsingBlending},
                                         passParams.FilterShadowVolumesReceivers);

    TShapesRenderer& renderer = rendering.ShapesRenderer;
    renderer.OcclusionSort = OcclusionSort == TShapeSort::sortAuto ? TShapeSort::sortNone : OcclusionSort;
    renderer.BlendingSort = BlendingSort;
    if (BlendingSort == TShapeSort::sortAuto) {
        // Sorting by Z is enough when an orthographic camera looks exactly along -Z, as in a 2D
        // game. The direction is compared exactly, so a slightly tilted camera gets the 3D sort,
        // as does a viewport without a camera.
        const bool flat = FCamera && FCamera->ProjectionType() == TProjectionType::ptOrthographic &&
                          FCamera->WorldView().Direction == TVector3(0, 0, -1);
        renderer.BlendingSort = flat ? TShapeSort::sort2D : TShapeSort::sort3D;
    }
    renderer.OnCustomShapeSort = OnCustomShapeSort;
    renderer.Render(rendering.FilteredShapes, params, passParams);
}

// Works on the same list of lights as the rendering, but puts only the headlight into it. The
// reference leads into FRendering, and the next call fills it anew.
const TPrepareParams& TTarnViewport::PrepareParams()
{
    TRendering& rendering = *FRendering;
    TLightInstancesList& lights = *rendering.Params.GlobalLights();
    lights.EditItems().clear();
    InitializeGlobalLights(lights);
    // The list no longer holds the scenes' lights, so the next rendering has to gather them again
    // even if no scene has changed.
    rendering.LightsKept = false;
    rendering.ShapesRenderer.Renderer().SetGlobalLightsByScene(lights, {});
    rendering.PrepareParams.GlobalLights = &lights;
    rendering.PrepareParams.GlobalFog = GlobalFog();
    rendering.PrepareParams.RendererToPrepareShapes = &rendering.ShapesRenderer.Renderer();
    return rendering.PrepareParams;
}

void TTarnViewport::PrepareResources(TTarnTransform& item, TPrepareResourcesOptions options)
{
    if (!ApplicationProperties().IsGLContextOpen())
        WritelnWarning("It is best to call PrepareResources only once rendering context is initialized, to allow "
                       "preparing all rendering resources.\r\nVarious events and virtual methods can be used to wait "
                       "for the context:\r\n- (if you use TarnWindow) Application.OnInitialize\r\n- "
                       "TTarnUserInterface.GLContextOpen\r\nWe will continue, but some rendering resources may need to "
                       "be prepared on-demand later.");
    // GLFeatures may still be null here, as this can be called before the context is open. Shadow
    // volumes are prepared only if some light would cast them.
    if (GLFeatures && GLFeatures->ShadowVolumesPossible && ShadowVolumes && MainLightForShadowVolumes())
        options += TPrepareResourcesOption::prShadowVolume;
    TTarnScreenEffects::PrepareResources();
    item.PrepareResources(options, PrepareParams());
    FRendering->ShapesRenderer.PrepareResources();
}

void TTarnViewport::BeforeRender()
{
    TTarnScreenEffects::BeforeRender();
    if (FPrepareResourcesDone)
        return;
    using enum TPrepareResourcesOption;
    PrepareResources(*FItems, {prRenderSelf, prRenderClones, prBackground, prBoundingBox, prScreenEffects});
    // Set after the work, so if preparing throws, the next rendering tries again.
    FPrepareResourcesDone = true;
}

void TTarnViewport::GLContextOpen()
{
    TTarnScreenEffects::GLContextOpen();
}

// Frees this viewport's own resources before the base class closes its part.
void TTarnViewport::GLContextClose()
{
    FRendering->ShadowVolumeRenderer.reset();
    FRendering->AmbientOcclusion.GLContextClose();
    FRendering->Reflections.GLContextClose();
    FRendering->ShapesRenderer.GLContextClose();
    TTarnScreenEffects::GLContextClose();
}

bool TTarnViewport::ScreenSpaceAmbientOcclusionAvailable()
{
    // Trying to set the effect up is the test: null means that it cannot be used here. The same
    // goes for the reflections below.
    return FRendering->AmbientOcclusion.Initialize(*this, FScreenSpaceAmbientOcclusion) != nullptr;
}

bool TTarnViewport::ScreenSpaceReflectionsAvailable()
{
    return FRendering->Reflections.Initialize(*this, FScreenSpaceReflections) != nullptr;
}

// Rebuilt at each call in a fixed order: ambient occlusion, reflections, then the main scene's
// effects. With both on and two effects in the scene, the scene's are at 2 and 3; if one of the
// viewport's own cannot be set up, they move down to 1 and 2. The list is shared, so the next call
// overwrites it.
std::vector<TGLSLProgram*>& TTarnViewport::ExtraScreenEffects()
{
    TRendering& rendering = *FRendering;
    std::vector<TGLSLProgram*>& effects = rendering.ExtraScreenEffects;
    effects.clear();
    if (FScreenSpaceAmbientOcclusion)
        if (TGLSLProgram* effect = rendering.AmbientOcclusion.Initialize(*this, FScreenSpaceAmbientOcclusion))
            effects.push_back(effect);
    if (FScreenSpaceReflections)
        if (TGLSLProgram* effect = rendering.Reflections.Initialize(*this, FScreenSpaceReflections))
            effects.push_back(effect);
    if (TTarnScene* scene = MainScene())
        for (size_t i = 0, count = scene->InternalScreenEffectsCount(); i < count; ++i)
            effects.push_back(&scene->InternalScreenEffects(i));
    return effects;
}

size_t TTarnViewport::InternalExtraScreenEffectsCount()
{
    return ExtraScreenEffects().size();
}

TGLSLProgram& TTarnViewport::InternalExtraGetScreenEffects(size_t index)
{
    // The index counts in the order of ExtraScreenEffects; one past the end makes at() throw.
    return *ExtraScreenEffects().at(index);
}

bool TTarnViewport::InternalExtraScreenEffectsNeedDepth()
{
    // Both of the viewport's own effects read the depth.
    ExtraScreenEffects();
    const TRendering& rendering = *FRendering;
    if ((FScreenSpaceAmbientOcclusion && rendering.AmbientOcclusion.Effect()) ||
        (FScreenSpaceReflections && rendering.Reflections.Effect()))
        return true;
    TTarnScene* scene = MainScene();
    return scene && scene->InternalScreenEffectsNeedDepth();
}

} // namespace tarn
