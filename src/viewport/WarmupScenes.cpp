/*
 * Registers a loader for "scene" elements that brings a model into the node cache and gets it
 * ready for drawing through a viewport that lasts only for the call. The scene is created through
 * the warm-up cache, so its reference to the model outlasts the loader.
 */
#include "viewport/WarmupScenes.h"

#include "base/time/Profiler.h"
#include "base/url/Uri.h"
#include "base/xml/DOMElement.h"
#include "ui/settings/WarmupCache.h"
#include "viewport/Viewport.h"
#include "x3d/cache/X3DCache.h"
#include "x3d/graph/RootNode.h"

namespace tarn {
namespace {

void LoadScene(TWarmupCache& cache, const TDOMElement& element, std::string_view baseUrl)
{
    const std::string url = element.AttributeUrl("url", baseUrl);
    TSceneFromCache& scene = cache.Create<TSceneFromCache>();
    scene.LoadFromCache(url);

    TTarnViewport viewport(TTarnViewport::TDesignUse::Never);
    using enum TPrepareResourcesOption;
    viewport.PrepareResources(scene, {prRenderClones, prBackground, prBoundingBox, prScreenEffects});
}

} // namespace

TSceneFromCache::~TSceneFromCache()
{
    BeginDestruction();
    // The scene gives up its own hold on the graph before the cache takes the reference back.
    Load(TNodePtr<TX3DRootNode>());
    X3DCache().FreeNode(FRootNodeFromCache);
}

void TSceneFromCache::LoadFromCache(std::string_view url)
{
    if (X3DCache().IsCached(url))
        return;
    {
        const TProfilerScope loading("Loading \"" + UriDisplay(url) + "\" (warming up cache)");
        FRootNodeFromCache = X3DCache().LoadNode(url);
    }
    Load(TNodePtr<TX3DRootNode>(FRootNodeFromCache));
}

void InitializeWarmupCache()
{
    WarmupCacheFormats().RegisterFormat("scene", LoadScene);
}

} // namespace tarn
