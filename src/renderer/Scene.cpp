/*
 * Renders a scene by choosing its visible shapes and handing them to a collector, and looks after
 * the graphics resources this needs. LocalRender is the path of a frame: it updates visibility
 * sensors, culls, prepares what is missing and then collects; shadow volumes have a similar path
 * of their own. Preparation is remembered in a few flags, a hash of the active shapes and a list
 * of changed shapes. GLContextClose resets all of these, so the next drawing prepares anew. Update
 * redraws generated textures at most once a frame, and backgrounds and screen effects are made
 * when asked for.
 */
#include "renderer/Scene.h"

#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/Log.h"
#include "base/component/Property.h"
#include "base/time/FrameProfiler.h"
#include "base/time/FramesPerSecond.h"
#include "base/time/Profiler.h"
#include "base/url/Uri.h"
#include "renderer/RootTransform.h"
#include "renderer/background/BackgroundRenderer.h"
#include "renderer/passes/PrepareRender.h"
#include "renderer/passes/ShapesCollector.h"
#include "renderer/pipeline/GLShape.h"
#include "renderer/scene/GeneratedTexturesUpdater.h"
#include "renderer/scene/SceneCulling.h"
#include "renderer/scene/ScreenEffectResource.h"
#include "renderer/shadows/ShadowVolumeRenderer.h"
#include "scene/bindables/BindableStack.h"
#include "scene/sensors/VisibilitySensors.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "scene/shapes/ShapeTreeInstances.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/environmentaleffects/AbstractBackgroundNode.h"
#include "x3d/nodes/environmentaleffects/FogNode.h"
#include "x3d/nodes/environmentaleffects/LocalFogNode.h"
#include "x3d/nodes/environmentalsensor/VisibilitySensorNode.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"
#include "x3d/nodes/tarnengine/EffectNode.h"
#include "x3d/nodes/tarnengine/ScreenEffectNode.h"

namespace tarn {
namespace {

using enum TPrepareResourcesOption;

/// Has the scene prepare itself anew after a change that spoils what it has prepared.
class TSceneRenderOptions : public TTarnRenderOptions {
public:
    explicit TSceneRenderOptions(TTarnScene& scene) : FOwnerScene(scene) {}

    // Closing the scene's resources also clears its preparation flags, which is what makes the
    // next drawing build everything under the new options.
    void ReleaseCachedResources() override { FOwnerScene.GLContextClose(); }

private:
    TTarnScene& FOwnerScene;
};

TGLShape& AsGLShape(TShape& shape)
{
    // The cast is unchecked. It holds because CreateShape makes TGLShape objects for this scene.
    return static_cast<TGLShape&>(shape);
}

TScreenEffectNode& AsScreenEffect(TX3DNode* node)
{
    // Also unchecked, so it is meant for entries of ScreenEffectNodes.
    return static_cast<TScreenEffectNode&>(*node);
}

bool IsEffect(const TX3DNode* node)
{
    return node->Is<TEffectNode>();
}

} // namespace

const TComponentClass& TTarnScene::StaticClass()
{
    using T = TTarnScene;
    static const auto description = DescribeComponent<T, TTarnSceneCore>({
        Property<&T::ShapeFrustumCulling>("ShapeFrustumCulling").WithDefault(true),
        Property<&T::SceneFrustumCulling>("SceneFrustumCulling").WithDefault(true),
        Property<&T::ReceiveShadowVolumes>("ReceiveShadowVolumes").WithDefault(true),
        Property<&T::DistanceCulling>("DistanceCulling").WithDefault(0),
        SubComponentProperty<&T::RenderOptions>("RenderOptions").Basic(),
        Property<&T::CastGlobalLights, &T::SetCastGlobalLights>("CastGlobalLights").WithDefault(false).Basic(),
        Property<&T::TransformOptimization>("TransformOptimization").WithDefault(TTransformOptimization::toAutomatic),
    });
    return description;
}

TTarnScene::TTarnScene()
    : FRenderOptions(CreateSubComponent<TSceneRenderOptions>("RenderOptions", *this)),
      FGeneratedTextures(std::make_unique<TGeneratedTexturesUpdater>(*this))
{}

TTarnScene::~TTarnScene()
{
    // The order matters: graphics resources are released while shapes and nodes still exist, and
    // the nodes go last. It must happen in this destructor, because once it has ended virtual
    // calls no longer reach the overrides of this class.
    BeginDestruction();
    GLContextClose();
    FreeResources(TSceneFreeResource::frTextureDataInNodes);
    FreeRootNode();
}

std::unique_ptr<TTarnScene> TTarnScene::Clone() const
{
    // The base class returns a pointer of a wider type. Ownership passes straight from one pointer
    // to the other, and the cast relies on the copy being of this class.
    return std::unique_ptr<TTarnScene>(static_cast<TTarnScene*>(TTarnSceneCore::Clone().release()));
}

std::unique_ptr<TShape> TTarnScene::CreateShape(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state,
                                                const TTraversingInfo* parentInfo)
{
    auto shape = std::make_unique<TGLShape>(this, geometry, state, parentInfo);
    // This is how a shape reports that its resources need preparing again; the report ends up in
    // FChangedShapes.
    shape->OnSchedulePrepareResources = Bind<&TTarnScene::SchedulePrepareResources>(this);
    return shape;
}

void TTarnScene::ColliderMesh(const TTriangleEvent& visit)
{
    TTarnSceneCore::ColliderMesh(visit);
    // Adds the active shapes that are collidable to whatever the base class has already visited.
    for (TShape* shape : Shapes().TraverseList(ActiveShapes))
        if (shape->Collidable())
            shape->Triangulate(visit, true);
}

void TTarnScene::SetEffects(std::span<TEffectNode* const> effects)
{
    if (!RootNode())
        throw EError("Adding effects requires RootNode to be set, which means you should load the scene model, "
                     "setting TTarnScene.Url or calling TTarnScene.Load");

    TMFNode& children = RootNode()->FdChildren;
    TX3DNodeList previous;
    // Effects are looked for among the direct children of the root, not deeper in the graph.
    std::ranges::copy_if(children, std::back_inserter(previous), IsEffect);
    // The same effects in the same order leave the scene untouched, so this can be called
    // repeatedly without causing a change.
    if (std::equal(previous.begin(), previous.end(), effects.begin(), effects.end()))
        return;

    // The new effects go in front before the old ones are deleted, so an effect in both lists
    // never leaves the children in between. With children E1, S, E2 and new effects E2, E3, the
    // list becomes E2, E3, E1, S, E2 and then E2, E3, S.
    for (size_t i = 0; i < effects.size(); ++i)
        children.Insert(i, effects[i]);
    // Counting down keeps a deletion from shifting children still to be looked at. The loop stops
    // before the entries just inserted.
    for (size_t i = children.Count(); i-- > effects.size();)
        if (IsEffect(children.Item(i)))
            children.Delete(i);

    // With no earlier effects this was purely an addition, which can be announced as such.
    // Otherwise nodes were removed or reordered as well, and the general notification is needed.
    if (previous.empty())
        InternalChangedField(children, TX3DChange::chGroupChildrenAdd);
    else
        children.Changed();
}

// The world.

void TTarnScene::SetCastGlobalLights(bool cast)
{
    // Acts on a real change only, since registering twice would put the scene on the world's list
    // twice.
    if (std::exchange(FCastGlobalLights, cast) != cast)
        ListInWorld(cast);
}

void TTarnScene::ChangeWorld(TTarnAbstractRootTransform* world)
{
    // Decided before the base class runs, because World() gives the new world afterwards. The
    // scene leaves the old list while that world is still reachable, and joins the new one once it
    // is set.
    const bool movesLights = FCastGlobalLights && world != World();
    if (movesLights)
        ListInWorld(false);
    TTarnSceneCore::ChangeWorld(world);
    if (movesLights)
        ListInWorld(true);
}

void TTarnScene::ListInWorld(bool listed)
{
    // The cast gives null both without a world and with a root of another type, and then there is
    // no list to change.
    auto* root = dynamic_cast<TTarnRootTransform*>(World());
    if (root && listed)
        root->RegisterCastGlobalLights(*this);
    else if (root)
        root->UnregisterCastGlobalLights(*this);
}

// Rendering.

TTarnRenderOptions& TTarnScene::CollectedRenderOptions() const
{
    // The override, when set, replaces the scene's own options as a whole; the two are not merged.
    return InternalOverrideRenderOptions ? *InternalOverrideRenderOptions : FRenderOptions;
}

bool TTarnScene::SceneTransformDynamic() const
{
    // In automatic mode one reference counts as static and two or more as dynamic.
    if (TransformOptimization == TTransformOptimization::toAutomatic)
        return WorldReferences() > 1;
    return TransformOptimization == TTransformOptimization::toDynamic;
}

bool TTarnScene::WasVisible() const
{
    // CollectShapes stores the number of the frame being rendered, so the answer turns false by
    // itself when a new frame starts.
    return FWasVisibleFrameId == TFramesPerSecond::RenderFrameId();
}

TFogFunctionality* TTarnScene::ShapeFog(const TShape& shape, TFogNode* globalFog) const
{
    // Fog bound in this scene goes before the global one. The call below names the namespace
    // because this method hides the function of the same name.
    TFogNode* bound = FogStack().Top();
    return tarn::ShapeFog(shape.OriginalState(), bound ? bound : globalFog);
}

void TTarnScene::LocalRender(TRenderParams& params)
{
    TTarnSceneCore::LocalRender(params);
    // While InternalDirty is raised the scene is being changed or prepared, and drawing it then
    // could use half-made resources.
    if (!CheckVisible() || InternalDirty != 0)
        return;

    const TFrameMetricScope metric(TFrameMetric::fmRenderScene);
    // A frame can draw a scene in several passes. Counting in pass 0 alone keeps the statistics
    // and the sensors from being updated once per pass.
    const bool counted = params.InternalPass == 0;
    params.Statistics.ScenesVisible += counted;

    // Before any culling: a sensor must also hear that the camera has turned away from the whole scene.
    if (counted && params.Frustum && params.RenderingCamera->Target == TRenderTarget::rtScreen)
        UpdateVisibilitySensors(*params.Frustum);

    UseShadowVolumes(params.UsingShadowVolumes);
    // A scene culled here is neither prepared nor counted as rendered, though it has already been
    // counted as visible.
    if (!TSceneCulling(*this, params).ScenePossiblyVisible())
        return;

    PrepareForDrawing(params);
    if (counted) {
        ++params.Statistics.ScenesRendered;
        params.Statistics.ShapesVisible += ShapesActiveVisibleCount();
    }
    CollectShapes(params);
}

void TTarnScene::UpdateVisibilitySensors(const TFrustum& frustum)
{
    if (VisibilitySensors().Items().empty() || !ProcessEvents())
        return;

    // A sensor node can occur at several places in the scene, and one instance in view is enough:
    // with three boxes and one inside the frustum, the node is active.
    const auto inView = [&](const TVisibilitySensorInstance* instance) {
        return frustum.Box3DCollisionPossibleSimple(instance->Box());
    };
    // The sensors' events run inside one schedule of changes. Disabled sensors are left as they
    // are.
    InChangesSchedule([&] {
        for (const TVisibilitySensors::TSensor& sensor : VisibilitySensors().Items())
            if (sensor.Node->Enabled())
                sensor.Node->SetIsActive(std::ranges::any_of(sensor.Instances, inView), NextEventTime());
    });
}

void TTarnScene::CollectShapes(TRenderParams& params)
{
    const TFrameMetricScope metric(TFrameMetric::fmRenderShapesFilter);
    // A collector of another type throws here, as the cast is to a reference.
    auto& collector = dynamic_cast<TShapesCollector&>(*params.Collector);
    const TTarnRenderOptions& options = CollectedRenderOptions();
    const bool transformDynamic = SceneTransformDynamic();
    const int64_t frame = TFramesPerSecond::RenderFrameId();
    // Within the shadow maps of one frame, a copy that its first draws over adds nothing where that one is taken.
    const TRenderTarget target = params.RenderingCamera->Target;
    // Nonzero only for shadow map targets while a TAlphaChannelsKept is active. Zero turns the
    // skipping of copies below off.
    const uint32_t copiesKept = target == TRenderTarget::rtShadowMap || target == TRenderTarget::rtVarianceShadowMap
                                    ? TAlphaChannelsKept::Active()
                                    : 0;
    // The counter is shared by all scenes, so a number stands for one call of this method and
    // marks left by earlier calls do not match it.
    static uint64_t collections = 0;
    const uint64_t collection = ++collections;

    TSceneCulling(*this, params).EnumerateVisibleShapes([&](TGLShape& shape) {
        TAbstractShapeNode* node = shape.Node();
        // Skipped shapes are not marked as visible, neither on the node nor for the scene.
        if ((node && !node->Visible()) || FGeneratedTextures->Avoids(shape))
            return;

        // Set before the test for copies, so a copy left out of a shadow map still counts as
        // visible.
        IsVisibleNow = true;
        FWasVisibleFrameId = frame;
        if (node)
            node->InternalWasVisibleFrameId = frame;
        // A copy is left out only if its original was collected earlier in this same call. If the
        // original was culled, or comes later, its mark differs and the copy is drawn. The pointer
        // to the original is followed only after the first two tests, so it must be set whenever
        // InternalDepthsCopyKeptBy matches.
        if (copiesKept != 0 && shape.InternalDepthsCopyKeptBy == copiesKept &&
            shape.InternalDepthsCopyOf->InternalCollectedBy == collection)
            return;
        shape.InternalCollectedBy = collection;

        // The fog is set before the shape is handed over, as the global fog can differ between
        // renderings.
        shape.Fog = ShapeFog(shape, params.GlobalFog);
        collector.Add(shape, options, params.Transformation->Transform, transformDynamic, params.DepthRange,
                      ReceiveShadowVolumes);
    });
}

// Shadow volumes.

bool TTarnScene::EffectiveCastShadowVolumes() const
{
    // A scene drawn purely as wireframe has no filled surface to cast from, so it casts nothing.
    return CheckVisible() && CastShadows && FRenderOptions.WireframeEffect() != TWireframeEffect::weWireframeOnly;
}

bool TTarnScene::EffectiveWholeSceneManifold()
{
    return FRenderOptions.WholeSceneManifold() || InternalDetectedWholeSceneManifold();
}

bool TTarnScene::InternalCastingShadowVolumesNow() const
{
    return FRenderUsingShadowVolumes && EffectiveCastShadowVolumes();
}

void TTarnScene::UseShadowVolumes(bool use)
{
    // Must be stored first, since InternalCastingShadowVolumesNow reads it for the pair below.
    FRenderUsingShadowVolumes = use;
    // Shadow volumes are built from the meshes as the processor has them, so a skin that casts them is deformed there
    // rather than by the shaders, as is every skin where the options leave shaders out: a change of the one way for
    // the other poses the skins again, before they are drawn.
    const std::pair skinning(InternalCastingShadowVolumesNow(), CollectedRenderOptions().SkinnedAnimationShaders());
    // The skins are posed once per switch: going from no volumes to volumes changes the pair,
    // while another call with the same value finds it equal and does nothing.
    if (std::exchange(FSkinning, skinning) != skinning)
        PoseSkins();
}

void TTarnScene::LocalRenderShadowVolume(TRenderParams& params, TBaseShadowVolumeRenderer& renderer)
{
    TTarnSceneCore::LocalRenderShadowVolume(params, renderer);
    if (!EffectiveCastShadowVolumes())
        return;

    // Repeated here because this pass can be reached without the one that draws the scene.
    UseShadowVolumes(params.UsingShadowVolumes);
    auto& volumes = dynamic_cast<TGLShadowVolumeRenderer&>(renderer);
    const TMatrix4& toWorld = params.Transformation->Transform;
    const TSceneCulling culling(*this, params);
    // The bounding box of the whole scene gives a cheap first test, in world coordinates, before
    // any shape is looked at.
    if (!volumes.GetCasterShadowPossiblyVisible(LocalBoundingBox().Transform(toWorld)) || !culling.SceneNearEnough())
        return;

    // The volume of a scene that is closed only as a whole would leak without any one of its shapes.
    const bool wholeScene = EffectiveWholeSceneManifold();
    // Without blending, or in a mode other than full rendering, transparent shapes are drawn as
    // opaque ones, and their volumes have to agree.
    const bool forceOpaque = !FRenderOptions.Blending() || FRenderOptions.Mode() != TRenderingMode::rmFull;
    for (TShape* shape : Shapes().TraverseList(ActiveVisibleShapes)) {
        if (!wholeScene && !culling.ShapeNearEnough(*shape))
            continue;

        // The caster is set before it is asked about or drawn. The box needs only the scene's
        // transformation, while the geometry below also needs the shape's own, applied first.
        volumes.InitCaster(shape->BoundingBox().Transform(toWorld));
        if (wholeScene || volumes.CasterShadowPossiblyVisible())
            volumes.RenderSilhouetteShadowVolume(params, *shape, toWorld * shape->Transformation().Transform,
                                                 forceOpaque, wholeScene);
    }
}

// Generated textures.

TRemoveType TTarnScene::Update(float secondsPassed)
{
    const TRemoveType removal = TTarnSceneCore::Update(secondsPassed);

    const int64_t frame = TFramesPerSecond::FrameId();
    // A scene referenced several times in a world may be updated several times in a frame; the
    // stored frame number lets the first of these through. Without a world the number is left
    // alone.
    if (const TTarnAbstractRootTransform* world = World();
        world && std::exchange(FGeneratedTexturesFrameId, frame) != frame)
        UpdateGeneratedTextures(world->InternalRenderEverythingEvent, world->InternalProjectionNear,
                                world->InternalProjectionFar);
    return removal;
}

void TTarnScene::UpdateGeneratedTextures(TRenderFromViewFunction render, float projectionNear, float projectionFar)
{
    // Each of these is needed: something to update, a world to draw, a function that draws it and
    // an open context. Otherwise the textures keep their contents.
    if (FGeneratedTextures->IsEmpty() || !World() || !render || !ApplicationProperties().IsGLContextOpen())
        return;

    const TFrameMetricScope metric(TFrameMetric::fmUpdateGeneratedTextures);
    RegisterGLContextClose();
    // Pending transformations are applied first, so that the textures show the shapes where they
    // are now.
    FinishTransformationChanges();
    InChangesSchedule([&] {
        PrepareChangedTextures();
        // The textures' passes, a shadow map's for each light, draw a scene that does not change between them.
        const TAlphaChannelsKept alphaChannels;
        FGeneratedTextures->Update(render, projectionNear, projectionFar);
    });
}

void TTarnScene::InternalCameraChanged()
{
    TTarnSceneCore::InternalCameraChanged();
    // Textures rendered from the scene may depend on the camera, so these alone are invalidated
    // here, unlike the changes that call InvalidateAll.
    FGeneratedTextures->InvalidateRenderedTextures();
}

// Resources.

void TTarnScene::PrepareResources(TPrepareResourcesOptions options, const TPrepareParams& params)
{
    TTarnSceneCore::PrepareResources(options, params);
    if (InternalDirty != 0)
        return;
    // Without a context this returns with the flags unset, so a later call still does the whole
    // work.
    if (!ApplicationProperties().IsGLContextOpen()) {
        WritelnLog("PrepareResources",
                   "Rendering context not available, skipping preparing TTarnScene rendering resources for \"{}\"",
                   UriDisplay(Url()));
        return;
    }

    // Loading a texture can send events, and these must not free the shapes under us.
    InChangesSchedule([&] {
        // While this is raised, a nested PrepareResources or LocalRender of this scene returns
        // early, so events sent during the work cannot start it again.
        const TScopedValue dirty(InternalDirty, InternalDirty + 1);
        PrepareShapes(options, params);
        if (options.Contains(prBackground))
            PrepareBackground();
        if (options.Contains(prScreenEffects))
            PrepareScreenEffects();
    });
}

void TTarnScene::PrepareForDrawing(TRenderParams& params)
{
    // Complete preparation happens before the first drawing. With PrepareShapesOnFirstDraw it is
    // skipped, and the shapes are served by the hash test below.
    if (!FPreparedRender && !PrepareShapesOnFirstDraw)
        PrepareResources(prRenderSelf, {params.GlobalLights(), params.GlobalFog, params.RendererToPrepareShapes});

    // Applies where the textures of all shapes were not prepared in advance. The hash then tells
    // whether the set of active shapes has changed since their textures were last prepared.
    const bool activeShapesNew = !FPreparedShapesResources && FPreparedActiveShapesHash != InternalShapesHash();
    if (!activeShapesNew && FChangedShapes.empty())
        return;

    RegisterGLContextClose();
    InChangesSchedule([&] {
        PrepareChangedTextures();
        if (activeShapesNew) {
            // Stored before the work, because SchedulePrepareResources may set it to 0 during it,
            // and storing it afterwards would undo that request.
            FPreparedActiveShapesHash = InternalShapesHash();
            PrepareTextures(ActiveVisibleShapes);
        }
    });
}

void TTarnScene::PrepareShapes(TPrepareResourcesOptions options, const TPrepareParams& params)
{
    // Shapes that reported a change are handled even when the rest is already prepared.
    PrepareChangedTextures();
    if (PrepareShapesOnFirstDraw || (FPreparedShapesResources && FPreparedRender))
        return;

    const TProfilerScope profile("Prepare Scene Resources " + UriDisplay(Url()));
    // The two stages have separate flags. A first call that asks only for the background still
    // prepares the textures; a later one with prRenderSelf skips them and goes on to the rendering
    // stage.
    if (!std::exchange(FPreparedShapesResources, true))
        PrepareTextures({});

    // The flag is exchanged last, so a call without the option or without a renderer does not mark
    // the rendering stage as done.
    if (!options.Intersects({prRenderSelf, prRenderClones}) || !params.RendererToPrepareShapes ||
        std::exchange(FPreparedRender, true))
        return;

    if (LogRenderer)
        WritelnLog("Renderer", "Preparing rendering of all shapes");
    TPrepareRender render(*params.RendererToPrepareShapes, params.GlobalLights, options.Contains(prRenderSelf));
    for (TShape* shape : Shapes().TraverseList()) {
        // The preparation gets the same choice of fog as CollectShapes makes when drawing.
        AsGLShape(*shape).Fog = ShapeFog(*shape, params.GlobalFog);
        render.Prepare(AsGLShape(*shape), FRenderOptions);
    }
}

void TTarnScene::PrepareTextures(TShapeFilter filter)
{
    const TTexturesOfLightsRemembered remembered;
    for (TShape* shape : Shapes().TraverseList(filter))
        AsGLShape(*shape).PrepareResources();
}

void TTarnScene::SchedulePrepareResources(TGLShape& shape)
{
    // A scene that is not being rendered must not gather the same shapes without end.
    if (FChangedShapes.size() >= Shapes().MaxShapesCount()) {
        // A full list is dropped in favour of preparing everything. With at most 3 shapes, the
        // fourth report empties the list, clears the flags and leaves just the new entry. A shape
        // may be listed more than once.
        FChangedShapes.clear();
        FPreparedShapesResources = FPreparedRender = false;
        FPreparedActiveShapesHash = 0;
    }
    FChangedShapes.push_back(&shape);
    FGeneratedTextures->InvalidateAll();
}

void TTarnScene::PrepareChangedTextures()
{
    // Each shape is taken off before it is prepared, since preparing can report further changes
    // and grow the list. The loop then handles those as well, and no iterator is held that they
    // could invalidate.
    while (!FChangedShapes.empty()) {
        TGLShape* shape = FChangedShapes.back();
        FChangedShapes.pop_back();
        shape->PrepareResources();
    }
}

void TTarnScene::GLContextClose()
{
    TTarnSceneCore::GLContextClose();
    // From here on the scene counts as unprepared, so resources are built again when it is next
    // prepared or drawn.
    FPreparedShapesResources = FPreparedRender = false;
    FPreparedActiveShapesHash = 0;

    for (TX3DNode* node : ScreenEffectNodes())
        AsScreenEffect(node).InternalRendererResourceFree();
    for (TShape* shape : Shapes().TraverseList())
        AsGLShape(*shape).GLContextClose();
    // Cleared after the shapes are closed, so reports made while closing are dropped too. The list
    // holds plain pointers, and BeforeNodesFree relies on this call to empty it before the shapes
    // go.
    FChangedShapes.clear();
    FGeneratedTextures->InvalidateAll();
    InternalInvalidateBackgroundRenderer();
}

void TTarnScene::BeforeNodesFree(bool internal)
{
    if (!internal) {
        InternalShadowMapsOfOneShapeSaid.Reset();
        InternalShadowMapPlacesSaid.Reset();
    }
    // Must come before the base class, as releasing the resources walks the shapes and the screen
    // effect nodes.
    GLContextClose();
    TTarnSceneCore::BeforeNodesFree(internal);
}

void TTarnScene::FreeResources(TSceneFreeResources resources)
{
    TTarnSceneCore::FreeResources(resources);
    // The renderer exists only while a background is prepared, hence the null test.
    if (resources.Contains(TSceneFreeResource::frBackgroundImageInNodes) && FBackgroundRenderer)
        FBackgroundRenderer->FreeResources();
}

// The background.

void TTarnScene::PrepareBackground()
{
    TAbstractBackgroundNode* bound = BackgroundStack().Top();
    // The renderer is kept while the same node stays bound. With no background bound both are
    // null, and this returns as well.
    if (bound == FBackgroundNode)
        return;

    InternalInvalidateBackgroundRenderer();
    if (bound)
        FBackgroundRenderer = CreateBackgroundRenderer(*bound);
    // Stored last: if making the renderer throws, the node stays null and the next call tries
    // again.
    FBackgroundNode = bound;
}

TBackgroundRenderer* TTarnScene::InternalBackgroundRenderer()
{
    PrepareBackground();
    // A renderer exists only together with its node, so the node needs no test of its own. The
    // rotation is refreshed at each call because it can change without another node being bound.
    if (FBackgroundRenderer)
        FBackgroundRenderer->UpdateRotation(FBackgroundNode->TransformRotation());
    return FBackgroundRenderer.get();
}

void TTarnScene::InternalInvalidateBackgroundRenderer()
{
    // Forgetting the node as well is what forces a rebuild; otherwise PrepareBackground would see
    // the same node bound and return without a renderer.
    FBackgroundNode = nullptr;
    FBackgroundRenderer.reset();
}

// Screen effects.

void TTarnScene::PrepareScreenEffects()
{
    for (TX3DNode* node : ScreenEffectNodes())
        TScreenEffectResources::Prepare(FRenderOptions, AsScreenEffect(node));
}

size_t TTarnScene::InternalScreenEffectsCount()
{
    // Preparing creates graphics resources, so the scene registers first to be told when the
    // context closes.
    RegisterGLContextClose();
    InChangesSchedule([&] { PrepareScreenEffects(); });
    return std::ranges::count_if(ScreenEffectNodes(), [](TX3DNode* node) {
        // Effects without a program are not counted, which matches the numbering in
        // InternalScreenEffects.
        return TScreenEffectResources::Program(AsScreenEffect(node)) != nullptr;
    });
}

TGLSLProgram& TTarnScene::InternalScreenEffects(size_t index) const
{
    for (TX3DNode* node : ScreenEffectNodes())
        if (TGLSLProgram* program = TScreenEffectResources::Program(AsScreenEffect(node)); program && index-- == 0)
            return *program;
    throw EInternalError("TTarnScene.ScreenEffects: Invalid index");
}

bool TTarnScene::InternalScreenEffectsNeedDepth() const
{
    return std::ranges::any_of(ScreenEffectNodes(), [](TX3DNode* node) {
        // An effect without a program is not drawn, so its wish for depth is ignored.
        return TScreenEffectResources::Program(AsScreenEffect(node)) && AsScreenEffect(node).NeedsDepth();
    });
}

} // namespace tarn
