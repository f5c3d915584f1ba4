/*
 * Brings the cube maps, shadow maps and rendered textures used by the shapes of a scene up to
 * date, in one pass over the scene's list of uses. Update first flags a use whose world has
 * changed, then hands a use that needs it to the method for its node type, which fetches the
 * renderer resource and lets it draw the world through the callback. Two members hold what must
 * stay out of the texture being drawn, and Avoids answers from them. The Invalidate methods only
 * raise flags, so their effect waits for the next Update.
 */
#include "renderer/scene/GeneratedTexturesUpdater.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "renderer/Scene.h"
#include "renderer/pipeline/GLShape.h"
#include "renderer/textures/GeneratedTextureResources.h"
#include "scene/bindables/BindableStack.h"
#include "scene/building/GeneratedTextures.h"
#include "transform/AbstractRootTransform.h"
#include "transform/camera/Camera.h"
#include "x3d/nodes/cubemaptexturing/GeneratedCubeMapTextureNode.h"
#include "x3d/nodes/instantreality/RenderedTextureNode.h"
#include "x3d/nodes/lighting/AbstractPunctualLightNode.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/tarnengine/GeneratedShadowMapNode.h"

namespace tarn {
namespace {

/// Prepares it if need be, so that the very first frame shows the texture. Null when there is none.
template <class TResource>
TResource* ResourceOf(const TGeneratedTextureUse& use)
{
    static_cast<TGLShape*>(use.Shape)->PrepareResources();
    // A resource of another class gives null too, which the callers take as nothing to render.
    return dynamic_cast<TResource*>(TTextureResources::Get(use.TextureNode));
}

void FinishUpdate(const TGeneratedTextureUse& use, std::string_view logCategory)
{
    use.Functionality->PostUpdate();
    if (LogRenderer)
        WritelnLog(logCategory, "{} texture regenerated", use.TextureNode->NiceName());
}

} // namespace

bool TGeneratedTexturesUpdater::IsEmpty() const
{
    return FScene.InternalGeneratedTextures().Items().empty();
}

// Two rules apply: a cube map leaves out the one shape that carries it, and a shadow map leaves
// out the shapes that cast no shadow. The second answer is kept on the shape under the number of
// the update: in update 7 the first shadow map asks the shape and stores 7, and later maps find 7
// and reuse the answer. With number 0, before the first update, nothing is reused.
bool TGeneratedTexturesUpdater::Avoids(TGLShape& shape) const
{
    if (&shape == FAvoidShapeRendering)
        return true;
    if (!FAvoidNonShadowCasterRendering)
        return false;
    // Each of many maps would ask each shape again, from its nodes.
    if (FUpdate == 0 || std::exchange(shape.InternalShadowCasterFoundBy, FUpdate) != FUpdate)
        shape.InternalShadowCaster = shape.ShadowCaster();
    return !shape.InternalShadowCaster;
}

void TGeneratedTexturesUpdater::InvalidateAll()
{
    for (const TGeneratedTextureUse& use : FScene.InternalGeneratedTextures().Items())
        use.Functionality->InternalUpdateNeeded = true;
}

void TGeneratedTexturesUpdater::InvalidateRenderedTextures()
{
    for (const TGeneratedTextureUse& use : FScene.InternalGeneratedTextures().Items())
        if (use.TextureNode->Is<TRenderedTextureNode>())
            use.Functionality->InternalUpdateNeeded = true;
}

void TGeneratedTexturesUpdater::Update(TRenderFromViewFunction render, float projectionNear, float projectionFar)
{
    const TWorldRendering world{render, projectionNear, projectionFar};
    static uint64_t updates = 0;
    // The counter is shared by all updaters, so a number that one of them left on a shape is not
    // mistaken by another for its own.
    FUpdate = ++updates;
    for (const TGeneratedTextureUse& use : FScene.InternalGeneratedTextures().Items()) {
        // Goes before the test below, so that a change of the world counts in this same pass.
        NoteWorldChanges(use);
        if (!use.Functionality->NeedsUpdate())
            continue;

        // A method that returns false leaves out FinishUpdate, and with it PostUpdate.
        if (use.TextureNode->Is<TGeneratedCubeMapTextureNode>() && UpdateCubeMap(use, world))
            FinishUpdate(use, "CubeMap");
        else if (use.TextureNode->Is<TGeneratedShadowMapNode>() && UpdateShadowMap(use, world))
            FinishUpdate(use, "GeneratedShadowMap");
        else if (use.TextureNode->Is<TRenderedTextureNode>() && UpdateRenderedTexture(use, world))
            FinishUpdate(use, "RenderedTexture");
    }
}

void TGeneratedTexturesUpdater::NoteWorldChanges(const TGeneratedTextureUse& use) const
{
    // A shadow map holds only depths, which a change of colours leaves alone.
    const TTarnAbstractRootTransform& world = *FScene.World();
    const uint64_t state = use.TextureNode->Is<TGeneratedShadowMapNode>() ? world.InternalVisibleGeometryStateId
                                                                          : world.InternalVisibleStateId;
    // The new state is stored even when it is equal, so one change raises the flag once: going
    // from 12 to 13 sets it, and the next pass with 13 does not.
    if (std::exchange(use.Functionality->InternalLastStateId, state) != state)
        use.Functionality->InternalUpdateNeeded = true;
}

bool TGeneratedTexturesUpdater::UpdateCubeMap(const TGeneratedTextureUse& use, const TWorldRendering& world)
{
    const TBox3D box = use.Shape->BoundingBox();
    auto* resource = ResourceOf<TGeneratedCubeMapTextureResource>(use);
    // An empty box has no middle to render from.
    if (box.IsEmpty() || !resource)
        return false;

    const TVector3 middle = box.Center() + static_cast<TGeneratedCubeMapTextureNode*>(use.TextureNode)->Bias();
    // The view point lies around the middle of this shape, which would otherwise hide the world
    // from its own cube map.
    const TScopedValue avoid(FAvoidShapeRendering, use.Shape);
    resource->Update(world.Render, world.ProjectionNear, world.ProjectionFar,
                     FScene.HasWorldTransform() ? FScene.LocalToWorld(middle) : middle);
    return true;
}

bool TGeneratedTexturesUpdater::UpdateShadowMap(const TGeneratedTextureUse& use, const TWorldRendering& world)
{
    auto& node = static_cast<TGeneratedShadowMapNode&>(*use.TextureNode);
    const auto* light = NodeCast<TAbstractPunctualLightNode>(node.FdLight.Value());
    if (!light) {
        // The use stays in the list and may come here on each pass, so the warning is given once
        // for each node.
        if (FWarnedShadowMaps.First(&node))
            WritelnWarning("VRML/X3D", "{} needs updating, but light = NULL or incorrect", node.NiceName());
        return false;
    }

    auto* resource = ResourceOf<TGeneratedShadowMapResource>(use);
    if (!resource)
        return false;

    const TScopedValue avoid(FAvoidNonShadowCasterRendering, true);
    resource->Update(world.Render, *light);
    return true;
}

bool TGeneratedTexturesUpdater::UpdateRenderedTexture(const TGeneratedTextureUse& use, const TWorldRendering& world)
{
    auto* resource = ResourceOf<TRenderedTextureResource>(use);
    if (!resource)
        return false;

    // Stays empty when the world has no main camera. Neither of the avoiding members is set here,
    // so the shape that shows the texture can appear in it.
    std::optional<TViewVectors> cameraView;
    if (const TTarnCamera* camera = FScene.World()->MainCamera())
        cameraView = camera->WorldView();
    resource->Update(world.Render, world.ProjectionNear, world.ProjectionFar, FScene.ViewpointStack().Top(), cameraView,
                     static_cast<TGLShape&>(*use.Shape));
    return true;
}

} // namespace tarn
