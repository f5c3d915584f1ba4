#pragma once

#include "images/cache/TextureImages.h"
#include "x3d/graph/NodePtr.h"

namespace tarn {

class TX3DRootNode;

/// Shares loaded models, besides textures and videos, among all who ask for exactly the same URL. Main thread only.
class TX3DNodesCache : public TTexturesVideosCache {
public:
    /// Counts a reference, which `FreeNode` gives back. Others share the graph, so it is not to be changed.
    /// Loads by `LoadReferencedModel` if nobody holds it yet; when that throws, nothing is cached.
    TX3DRootNode* LoadNode(std::string_view url);
    /// Clears `node`, which may be null.
    void FreeNode(TX3DRootNode*& node);

    bool IsCached(std::string_view url) const;
    /// A deep copy that is the caller's alone; null when the model is not in the cache.
    TNodePtr<TX3DRootNode> TryCopyNode(std::string_view url) const;

    bool Empty() const override { return TTexturesVideosCache::Empty() && FNodes.IsEmpty(); }

    /// Whether every change of a reference count is logged.
    bool Log = false;

private:
    TReferenceTable<TNodePtr<TX3DRootNode>> FNodes;
};

/// How many models may lie within one another. A file can also name itself in ever new spellings, which a comparison
/// of URLs does not catch.
constexpr size_t MaxNestedModels = 40;

[[noreturn]] void ThrowModelReferencesItself(std::string_view url);
/// For the model that would lie deeper than `MaxNestedModels`.
[[noreturn]] void ThrowModelsNestTooDeeply(std::string_view url);

/// Loads a model that another one refers to, as Inline and EXTERNPROTO do. Throws `EX3DError` when the URL is already
/// being loaded this way, or when such loads nest deeper than `MaxNestedModels`.
TNodePtr<TX3DRootNode> LoadReferencedModel(std::string_view url);

} // namespace tarn
