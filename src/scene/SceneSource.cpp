/*
 * Reads the model behind a scene's URL, by way of `X3DCache` where it can, and has the scene
 * reload when the file changes. `Read` deals with empty URLs and failures and leaves the loading
 * to `ReadModel`. A kept cache entry is held by a reference that gives it back when dropped.
 */
#include "scene/SceneSource.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"
#include "scene/SceneCore.h"
#include "x3d/cache/X3DCache.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/RootNode.h"
#include "x3d/load/LoadSave.h"

namespace tarn {

namespace {

TSceneSource::TModel ReadModel(std::string_view url, bool keepInCache)
{
    if (keepInCache) {
        TCacheReference origin(X3DCache().LoadNode(url));
        // Braced initializers run from left to right, so the copy is made before `origin` is moved
        // from. Should the copying throw, `origin` still gives the entry back.
        return {DeepCopy(*origin), std::move(origin)};
    }

    // An entry that is there already saves a load. Either way no reference is held.
    if (TNodePtr<TX3DRootNode> copy = X3DCache().TryCopyNode(url))
        return {std::move(copy), nullptr};
    return {LoadNode(url), nullptr};
}

} // namespace

void TCacheReferenceRelease::operator()(TX3DRootNode* root) const
{
    X3DCache().FreeNode(root);
}

TSceneSource::TSceneSource(TTarnSceneCore& scene) : FMonitoring(Bind<&TTarnSceneCore::ReloadUrl>(&scene)) {}

TSceneSource::TModel TSceneSource::Read(std::string_view url, bool keepInCache)
{
    if (url.empty())
        return {};

    try {
        return ReadModel(url, keepInCache);
    } catch (const std::exception& error) {
        if (!TarnDesignMode())
            throw;
        WritelnWarning("TTarnSceneCore", "Failed to load scene \"{}\": {}", UrlInMessage(url), error.what());
        return {};
    }
}

} // namespace tarn
