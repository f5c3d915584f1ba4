#include "x3d/cache/InlinedModels.h"

#include "base/text/StringMap.h"
#include "base/url/Uri.h"
#include "x3d/Errors.h"
#include "x3d/cache/NodesCache.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/NodeNames.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"

#include <algorithm>
#include <filesystem>

namespace tarn {

namespace {

/// What the copies of inlined files may add to one model. A file that inlines another twice, which inlines a third
/// twice, and so on, doubles the model at each step.
constexpr size_t MaxCopiedNodes = 250'000;

struct TCurrentLoad {
    /// By `ModelIdentity`.
    std::vector<std::string> OpenModels;
    /// Null for a file that was inlined once. Most are, and a spare graph of each would double the memory needed.
    TStringMap<TNodePtr<TX3DRootNode>> Originals;
    size_t CopiedNodesLeft = MaxCopiedNodes;
};

TCurrentLoad& CurrentLoad()
{
    static TCurrentLoad load;
    return load;
}

TNodePtr<TX3DRootNode> Copy(TX3DRootNode& original, std::string_view url)
{
    size_t count = 0;
    SearchNodes(original, [&](TX3DNode&) { return ++count > MaxCopiedNodes; });
    size_t& left = CurrentLoad().CopiedNodesLeft;
    if (count > left)
        throw EX3DError("Model \"{}\" is inlined so many times that its copies would pass {} nodes", url,
                        MaxCopiedNodes);
    left -= count;
    return DeepCopy(original);
}

} // namespace

std::string ModelIdentity(std::string_view url)
{
    const std::filesystem::path file = UriToFilenameSafe(url);

    // Only the folder is resolved: a link to the file from another folder gives its relative URLs another meaning.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(file.parent_path(), error);
    return error ? std::string(url) : (folder / file.filename()).string();
}

TModelLoadScope::TModelLoadScope(std::string_view url)
{
    CurrentLoad().OpenModels.push_back(ModelIdentity(url));
}

TModelLoadScope::~TModelLoadScope()
{
    TCurrentLoad& load = CurrentLoad();
    load.OpenModels.pop_back();
    if (load.OpenModels.empty()) {
        load.Originals.clear();
        load.CopiedNodesLeft = MaxCopiedNodes;
        ForgetNamesakeAdvice();
    }
}

TNodePtr<TX3DRootNode> LoadInlinedModel(std::string_view url)
{
    TCurrentLoad& load = CurrentLoad();
    if (load.OpenModels.empty())
        return LoadReferencedModel(url);
    if (std::ranges::find(load.OpenModels, ModelIdentity(url)) != load.OpenModels.end())
        ThrowModelReferencesItself(url);

    if (const auto known = load.Originals.find(url); known != load.Originals.end() && known->second)
        return Copy(*known->second, url);

    TNodePtr<TX3DRootNode> root = LoadReferencedModel(url);
    const auto [entry, isFirstUse] = load.Originals.try_emplace(std::string(url));
    if (isFirstUse)
        return root;
    entry->second = root;
    return Copy(*root, url);
}

} // namespace tarn
