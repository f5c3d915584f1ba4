#include "x3d/cache/InlinedModels.h"

#include "base/SaidOnce.h"
#include "base/text/StringMap.h"
#include "base/url/Uri.h"
#include "x3d/Errors.h"
#include "x3d/cache/NodesCache.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/NodeNames.h"
#include "x3d/graph/OwnState.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/UniqueNames.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace tarn {

namespace {

/// What the copies of inlined files may add to one model. A file that inlines another twice, which inlines a third
/// twice, and so on, doubles the model at each step.
constexpr size_t MaxCopiedNodes = 250'000;

/// Until the copies of a load have made this many nodes, every Inline has a graph of its own, as the file says, which
/// the viewer's commands (hiding a shape, editing a light) may then change apart; sharing is for the files that
/// multiply. Fewer than prototypes copy first: each file of a chain that inlines the one before is walked whole once it
/// is read (for its names and its state), copies below it included, so that a chain of 31 files of one box each costs
/// a quarter of a second with this many and nearly two with 50,000, and a chain of 20 files inlining the one before
/// from a prototype's body half a second with this many and one and a half with 10,000.
constexpr size_t CopiedBeforeSharing = 5'000;

struct TInlinedModel {
    /// Whether the model was asked for before.
    bool Used = false;
    /// What the Inlines of the model show once the copies of the load are many, when the model has no state of its
    /// own: the first graph read.
    TNodePtr<TX3DRootNode> Shared;
    /// The unit of length that `Shared` was given.
    double SharedFactor = 0;
    /// What later uses copy, read on the second use of a model that is not shared. Most models are used once, and a
    /// spare graph of each would double the memory needed.
    TNodePtr<TX3DRootNode> Original;
    /// How many nodes a copy of `Original` makes, counted at its first copy: nothing changes it after.
    std::optional<size_t> OriginalNodes;
};

struct TCurrentLoad {
    /// By `ModelIdentity`.
    std::vector<std::string> OpenModels;
    /// By URL.
    TStringMap<TInlinedModel> Models;
    size_t CopiedNodesLeft = MaxCopiedNodes;
    /// Whether a model without state of its own may be shared: once the copies are many, or at once where nothing
    /// runs.
    bool Sharing() const { return !InlinedModelsRun || MaxCopiedNodes - CopiedNodesLeft >= CopiedBeforeSharing; }
    /// The models whose copies would pass the bound.
    TSaidOnceEach<std::string> PastBound;
    /// The failures to load that were said, each after the URL of the file that refers to the model.
    TSaidOnceEach<std::string> Failed;
    size_t FailuresScopes = 0;
};

TCurrentLoad& CurrentLoad()
{
    static TCurrentLoad load;
    return load;
}

[[noreturn]] void ThrowPastBound(std::string_view url)
{
    throw EX3DError("Model \"{}\" is inlined so many times that its copies would pass {} nodes", url, MaxCopiedNodes);
}

TNodePtr<TX3DRootNode> Copy(TInlinedModel& model, std::string_view url)
{
    TCurrentLoad& load = CurrentLoad();
    TX3DRootNode& original = *model.Original;
    if (!model.OriginalNodes) {
        size_t count = 0;
        SearchNodes(original, [&](TX3DNode&) { return ++count > MaxCopiedNodes; });
        model.OriginalNodes = count;
    }
    const size_t count = *model.OriginalNodes;
    if (count > load.CopiedNodesLeft) {
        if (!load.PastBound.First(std::string(url)))
            return nullptr;
        ThrowPastBound(url);
    }
    load.CopiedNodesLeft -= count;
    TX3DNodeDeepCopyState state;
    state.Reserve(count);
    TNodePtr<TX3DRootNode> copy = state.DeepCopy(&original);
    state.Finish();
    NoteCopiedModel(original, *copy);
    return copy;
}

TNodePtr<TX3DRootNode> InUnit(TNodePtr<TX3DRootNode> root, double lengthConversionFactor)
{
    if (root)
        root->Inlined = true;
    if (root && lengthConversionFactor != 0)
        root->Scale = float(root->Scale / lengthConversionFactor);
    return root;
}

TNodePtr<TX3DRootNode> Load(std::string_view url, double lengthConversionFactor, bool mayShare)
{
    TCurrentLoad& load = CurrentLoad();
    if (load.OpenModels.empty())
        return InUnit(LoadReferencedModel(url), lengthConversionFactor);
    if (std::ranges::find(load.OpenModels, ModelIdentity(url)) != load.OpenModels.end())
        ThrowModelReferencesItself(url);

    // The entries of an unordered map stay where they are while reading the model adds others.
    TInlinedModel& model = load.Models.try_emplace(std::string(url)).first->second;
    if (mayShare && model.Shared && model.SharedFactor == lengthConversionFactor && load.Sharing())
        return model.Shared;
    if (model.Original)
        return InUnit(Copy(model, url), lengthConversionFactor);

    TNodePtr<TX3DRootNode> root = LoadReferencedModel(url);
    if (std::exchange(model.Used, true)) {
        model.Original = root;
        return InUnit(Copy(model, url), lengthConversionFactor);
    }
    if (mayShare && (InlinedModelsRun ? !HasOwnState(*root) : root->ExportedNames.empty())) {
        model.Shared = root;
        model.SharedFactor = lengthConversionFactor;
    }
    return InUnit(std::move(root), lengthConversionFactor);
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
        load.Models.clear();
        load.CopiedNodesLeft = MaxCopiedNodes;
        load.PastBound.Reset();
        if (load.FailuresScopes == 0)
            load.Failed.Reset();
        ForgetNamesakeAdvice();
        ForgetNamelessModels();
    }
}

TLoadFailuresScope::TLoadFailuresScope()
{
    ++CurrentLoad().FailuresScopes;
}

TLoadFailuresScope::~TLoadFailuresScope()
{
    TCurrentLoad& load = CurrentLoad();
    if (--load.FailuresScopes == 0 && load.OpenModels.empty())
        load.Failed.Reset();
}

bool FirstLoadFailure(std::string_view referringUrl, std::string_view text)
{
    TCurrentLoad& load = CurrentLoad();
    return (load.OpenModels.empty() && load.FailuresScopes == 0) ||
           load.Failed.First(std::string(referringUrl).append("\n").append(text));
}

bool TModelsMet::Again(const TX3DNode& node)
{
    const auto* root = NodeCast<TX3DRootNode>(&node);
    if (!root || root->BaseUrl().empty())
        return false;
    const auto [first, isNew] = FFirst.try_emplace(root->BaseUrl(), root);
    return !isNew && first->second != root && root->Inlined;
}

TNodePtr<TX3DRootNode> LoadInlinedModel(std::string_view url)
{
    // A caller that cannot do without the graph is told again.
    if (TNodePtr<TX3DRootNode> root = Load(url, 0, false))
        return root;
    ThrowPastBound(url);
}

TNodePtr<TX3DRootNode> LoadInlineModel(std::string_view url, double lengthConversionFactor, bool mayShare)
{
    return Load(url, lengthConversionFactor, mayShare);
}

} // namespace tarn
