// What a scene prepares ahead of time and lets go of on request, and what shadow volumes ask of it.

#include "scene/SceneCore.h"
#include "scene/SceneParts.h"
#include "scene/shadows/ShapeShadowVolumes.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/texturing/AbstractTexture2DNode.h"
#include "x3d/nodes/texturing3d/AbstractTexture3DNode.h"

namespace tarn {

namespace {

// The 2D and 3D texture nodes name their setters differently, hence a cast for either kind.
void UnloadTextures(TX3DNode& root)
{
    SearchNodes(root, [](TX3DNode& node) {
        if (auto* flat = NodeCast<TAbstractTexture2DNode>(&node))
            flat->SetIsTextureLoaded(false);
        else if (auto* volume = NodeCast<TAbstractTexture3DNode>(&node))
            volume->SetTextureLoaded(false);
        // False for a texture too, so that the search goes on past the first one found.
        return false;
    });
}

} // namespace

void TTarnSceneCore::PrepareResources(TPrepareResourcesOptions options, const TPrepareParams& params)
{
    TTarnTransform::PrepareResources(options, params);

    // The box itself is dropped: the call is there so that it is worked out now rather than at its
    // first use.
    if (options.Contains(TPrepareResourcesOption::prBoundingBox))
        LocalBoundingBox();
    if (options.Contains(TPrepareResourcesOption::prShadowVolume))
        Shapes().Traverse([](TShape& shape) { shape.InternalShadowVolumes().PrepareResources(); });
    if (options.Contains(TPrepareResourcesOption::prSpatial))
        FParts->Spatial.PrepareOctrees();
}

void TTarnSceneCore::FreeResources(TSceneFreeResources resources)
{
    // The root is tested before it is dereferenced, as a scene without a graph has no textures to
    // unload.
    if (resources.Contains(TSceneFreeResource::frTextureDataInNodes) && RootNode())
        UnloadTextures(*RootNode());
    if (resources.Contains(TSceneFreeResource::frShadowVolume)) {
        Shapes().Traverse([](TShape& shape) { shape.FreeShadowVolumes(); });
        // The shadow volumes have just gone from the shapes, so the id moves on after them:
        // whatever was remembered together with the old id no longer matches.
        ++FGeometryStateId;
    }
}

std::optional<TVector4> TTarnSceneCore::InternalMainLightForShadowVolumes()
{
    return FParts->ShadowVolumes.MainLight();
}

bool TTarnSceneCore::InternalDetectedWholeSceneManifold(bool forceRecalculation)
{
    return FParts->ShadowVolumes.DetectedWholeSceneManifold(forceRecalculation);
}

} // namespace tarn
