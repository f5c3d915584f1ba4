#include "x3d/cache/InlinedModels.h"

#include "base/text/StringMap.h"
#include "x3d/cache/NodesCache.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/RootNode.h"

#include <algorithm>

namespace tarn {

namespace {

struct TCurrentLoad {
    std::vector<std::string_view> OpenUrls;
    /// Null for a file that was inlined once. Most are, and a spare graph of each would double the memory needed.
    TStringMap<TNodePtr<TX3DRootNode>> Originals;
};

TCurrentLoad& CurrentLoad()
{
    static TCurrentLoad load;
    return load;
}

} // namespace

TModelLoadScope::TModelLoadScope(std::string_view url)
{
    CurrentLoad().OpenUrls.push_back(url);
}

TModelLoadScope::~TModelLoadScope()
{
    TCurrentLoad& load = CurrentLoad();
    load.OpenUrls.pop_back();
    if (load.OpenUrls.empty())
        load.Originals.clear();
}

TNodePtr<TX3DRootNode> LoadInlinedModel(std::string_view url)
{
    TCurrentLoad& load = CurrentLoad();
    if (load.OpenUrls.empty())
        return LoadReferencedModel(url);
    if (std::ranges::find(load.OpenUrls, url) != load.OpenUrls.end())
        ThrowModelReferencesItself(url);

    if (const auto known = load.Originals.find(url); known != load.Originals.end() && known->second)
        return DeepCopy(*known->second);

    const TNodePtr<TX3DRootNode> root = LoadReferencedModel(url);
    const auto [entry, isFirstUse] = load.Originals.try_emplace(std::string(url));
    if (isFirstUse)
        return root;
    entry->second = root;
    return DeepCopy(*root);
}

} // namespace tarn
