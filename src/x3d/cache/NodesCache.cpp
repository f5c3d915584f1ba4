/*
 * Shares loaded model graphs by URL with a reference count, and guards the loading of one model
 * from within another. A cache miss goes through LoadReferencedModel, which keeps one stack of the
 * models being read, so that nested calls can tell a cycle or too deep a nesting. Each successful
 * LoadNode is to be matched by one FreeNode, while TryCopyNode leaves the count alone.
 */
#include "x3d/cache/NodesCache.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "base/text/Numbers.h"
#include "base/url/Uri.h"
#include "x3d/Errors.h"
#include "x3d/cache/InlinedModels.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/RootNode.h"
#include "x3d/load/LoadSave.h"

#include <algorithm>

namespace tarn {

void ThrowModelReferencesItself(std::string_view url)
{
    throw EX3DError("Model references itself (through EXTERNPROTO or Inline), cannot load: {}", url);
}

void ThrowModelsNestTooDeeply(std::string_view url)
{
    throw EX3DError("Models nest too deeply (more than {} within one another through EXTERNPROTO or Inline), cannot "
                    "load: {}",
                    MaxNestedModels, url);
}

TNodePtr<TX3DRootNode> LoadReferencedModel(std::string_view url)
{
    static std::vector<std::string> beingLoaded;

    const std::string identity = ModelIdentity(url);
    if (std::ranges::find(beingLoaded, identity) != beingLoaded.end())
        ThrowModelReferencesItself(url);
    // With 40 models on the stack the next one is refused, which bounds the nesting even where
    // each identity is new.
    if (beingLoaded.size() >= MaxNestedModels)
        ThrowModelsNestTooDeeply(url);

    beingLoaded.push_back(identity);
    // Pops on a throw too; otherwise a model that failed once would later be taken for one that
    // references itself.
    const TScopeExit done([] { beingLoaded.pop_back(); });
    // Calls the free function, not the cache's method of the same name, so nothing is added to the
    // cache here.
    return LoadNode(url);
}

TX3DRootNode* TX3DNodesCache::LoadNode(std::string_view url)
{
    auto* entry = FNodes.Find(url, {});
    if (entry) {
        ++entry->References;
    } else {
        const TNodePtr<TX3DRootNode> root = LoadReferencedModel(url);
        entry = &FNodes.Add(root.Get(), url, {}, root);
    }

    if (Log)
        WritelnLog("++", "Node {} : {}", UriDisplay(url), entry->References);
    return entry->Contents.Get();
}

void TX3DNodesCache::FreeNode(TX3DRootNode*& node)
{
    if (!node)
        return;

    const auto* entry = FNodes.Find(node);
    if (!entry)
        throw EInternalError("FreeNode: no reference found for node {}", PointerToStr(node));
    // Logged before the release, which may remove the entry.
    if (Log)
        WritelnLog("--", "Node {} : {}", UriDisplay(entry->Url), entry->References - 1);

    // A graph that is freed releases the models it refers to, so it must not go while the table is being changed.
    TNodePtr<TX3DRootNode> root = std::exchange(node, nullptr);
    if (FNodes.Release(root.Get())) {
        root = nullptr;
        CheckEmpty();
    }
}

bool TX3DNodesCache::IsCached(std::string_view url) const
{
    return FNodes.Find(url, {}) != nullptr;
}

TNodePtr<TX3DRootNode> TX3DNodesCache::TryCopyNode(std::string_view url) const
{
    const auto* entry = FNodes.Find(url, {});
    return entry ? DeepCopy(*entry->Contents) : nullptr;
}

} // namespace tarn
