/*
 * Answers two questions about a scene for shadow volumes: where its main light is, and whether its
 * shapes' border edges all meet. Each answer is worked out on first request and kept in an
 * optional, whose emptiness means "not known yet". The light is found by walking the node graph,
 * the edges are tested by `CalculateDetectedWholeSceneManifold`.
 */
#include "scene/shadows/SceneShadowVolumes.h"

#include "base/Log.h"
#include "base/time/Profiler.h"
#include "base/url/Uri.h"
#include "scene/SceneCore.h"
#include "scene/SceneParts.h"
#include "scene/shadows/ShapeShadowVolumes.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/nodes/lighting/AbstractPunctualLightNode.h"

#include <algorithm>

namespace tarn {

TSceneShadowVolumes::TMainLight TSceneShadowVolumes::FindMainLight() const
{
    TMainLight found;
    if (!FScene.RootNode())
        return found;
    // Only the light's place needs the walk; most scenes have no such light, and are spared it.
    const auto isMain = [](const TAbstractPunctualLightNode* light) {
        return light->ShadowVolumes() && light->ShadowVolumesMain();
    };
    // Without a list of lights nothing can be ruled out, so the walk then goes ahead.
    if (const auto* lights = FScene.InternalParts().Nodes.PunctualLights();
        lights && std::ranges::none_of(*lights, isMain))
        return found;

    TraverseWhereFound(*FScene.RootNode(), TAbstractPunctualLightNode::ClassInfo,
                       [&](TX3DNode& node, TX3DGraphTraverseStateStack& stack, const TTraversingInfo*) {
                           auto& light = static_cast<TAbstractPunctualLightNode&>(node);
                           if (!isMain(&light))
                               return TTraversal::Continue;

                           // The transformation is copied here because the stack holds it only
                           // while the walk is at this node. Stopping makes the first match win.
                           found = {&light, stack.Top().Transform()};
                           return TTraversal::Stop;
                       });
    return found;
}

std::optional<TVector4> TSceneShadowVolumes::MainLight()
{
    if (!FMainLight)
        FMainLight = FindMainLight();
    // A failed search is kept too, as a null node, so a scene without such a light isn't searched
    // again on each call.
    if (!FMainLight->Node)
        return std::nullopt;

    // Read from the node on every call; only the transformation above it is cached. With W = 0 the
    // vector is negated: (0, 1, 0, 0) under an identity transformation gives (0, -1, 0, 0).
    const TVector4 local = FMainLight->Node->PositionAndDirection();
    if (local.W != 0)
        return Vector4(FMainLight->Transform.MultPoint(local.XYZ()), 1);
    return Vector4(FMainLight->Transform.MultDirection(-local.XYZ()).Normalize(), 0);
}

// False until `MainLight` has run, and again after an invalidation.
bool TSceneShadowVolumes::IsMainLight(const TAbstractLightNode& light) const
{
    return FMainLight && FMainLight->Node == &light;
}

void TSceneShadowVolumes::LightMoved(const TAbstractLightNode& light)
{
    if (IsMainLight(light))
        InvalidateMainLight();
}

// The kept answer doesn't follow shapes that move; forcing tests them again and also renews the
// marks on their border edges.
bool TSceneShadowVolumes::DetectedWholeSceneManifold(bool forceRecalculation)
{
    if (forceRecalculation || !FWholeSceneManifold)
        FWholeSceneManifold = DetectWholeSceneManifold();
    return *FWholeSceneManifold;
}

bool TSceneShadowVolumes::DetectWholeSceneManifold() const
{
    constexpr double NoticeableSeconds = 0.1;

    const std::string url = UriDisplay(FScene.Url());
    const TProfilerScope profile(FormatDot("Calculate DetectedWholeSceneManifold \"{}\" ({})", FScene.Name(), url));
    const bool manifold = CalculateDetectedWholeSceneManifold(FScene.Shapes().TraverseList());

    if (const double seconds = profile.ElapsedTime(); seconds > NoticeableSeconds) {
        WritelnLog("", "Auto-detecting WholeSceneManifold on scene {} {} took {:.2f} seconds.", FScene.Name(), url,
                   seconds);
        if (manifold)
            WritelnLog("  Moreover, the detection was successfull. Consider setting RenderOptions.WholeSceneManifold "
                       "to skip this detection in the future.");
    }
    return manifold;
}

void TSceneShadowVolumes::Invalidate()
{
    FMainLight.reset();
    FWholeSceneManifold.reset();
}

} // namespace tarn
