#pragma once

#include "x3d/graph/Node.h"

#include <unordered_map>

namespace tarn {

/// A new node of the same type and name, with the members that were added to the original, but not its content.
TNodeRef CreateWithMembers(const TX3DNode& original);

/// Lets a deep copy use, in place of a new copy of some originals, a node made before that stands for it.
class TX3DCopySharing {
public:
    /// The node to use as the original's copy, or null to copy it.
    virtual TX3DNode* SharedCopy(const TX3DNode& original) = 0;
    /// Each new copy, before it has its content.
    virtual void Copied(const TX3DNode& original, TX3DNode& copy) = 0;

protected:
    ~TX3DCopySharing() = default;
};

/// One deep copy under way. It copies each node once, so that what the original shares the copy shares too, and works
/// from a queue, so that the graph may be of any depth.
class TX3DNodeDeepCopyState {
public:
    /// Whether prototype declarations are copied, or shared with the original.
    enum class TPrototypes { Copy, Share };

    explicit TX3DNodeDeepCopyState(TPrototypes prototypes = TPrototypes::Copy, TX3DCopySharing* sharing = nullptr)
        : FPrototypes(prototypes), FSharing(sharing)
    {}

    /// The node's copy. A new one has all its members at once, and gets its content in `Finish`. The state holds
    /// every copy as long as it lives. A shared node stands as it is, and is not counted among the copies.
    TX3DNode& DeepCopy(const TX3DNode& original);

    /// Null stays null.
    template <std::derived_from<TX3DNode> T>
    T* DeepCopy(const T* original)
    {
        return original ? static_cast<T*>(&DeepCopy(*original)) : nullptr;
    }

    std::shared_ptr<TX3DExport> DeepCopy(const TX3DExport& original);

    /// As `TX3DField::Assign`, but with copies in place of nodes. `copy` must live until `Finish` returns.
    void CopyField(const TX3DField& original, TX3DField& copy);

    /// Fills all the copies. A weak link to a node that is not among the copied keeps pointing to the original.
    void Finish() { Finish(SIZE_MAX); }
    /// As Finish, but gives up once more than `maxNodes` copies are made, and then returns false: the copies stay
    /// unfinished, fit only to be freed.
    bool Finish(size_t maxNodes);

    size_t NodeCount() const { return FPairs.size(); }

    /// Makes room for about this many copies at once, where the caller knows how many the graph has.
    void Reserve(size_t nodes)
    {
        FPairs.reserve(nodes);
        FNodeOriginalToCopy.reserve(nodes);
    }

private:
    struct TPair {
        const TX3DNode* Original;
        TNodeRef Copy;
    };

    void CopyContent(const TX3DNode& original, TX3DNode& copy);
    void CopyStatements(const TNodeStatements& original, TX3DNode& copy);
    void CopyNodes(const TX3DField& original, TX3DField& copy);
    void RedirectWeakLinks();

    TPrototypes FPrototypes;
    TX3DCopySharing* FSharing;
    std::vector<TPair> FPairs;
    std::unordered_map<const TX3DNode*, TX3DNode*> FNodeOriginalToCopy;
    std::unordered_map<const TX3DExport*, std::shared_ptr<TX3DExport>> FExportOriginalToCopy;
    std::vector<TSFNode*> FWeakLinks;
    /// The weak items of copied lists, by their index.
    std::vector<std::pair<TMFNode*, size_t>> FWeakItems;
    /// How many of `FPairs` have their content, and how many have run `DeepCopyFrom`.
    size_t FFilled = 0;
    size_t FFinished = 0;
};

/// A copy of the node and of all under it, outside any scene. Arrays and strings are shared until they are edited.
template <std::derived_from<TX3DNode> T>
TNodePtr<T> DeepCopy(const T& node)
{
    TX3DNodeDeepCopyState state;
    TNodePtr<T> copy = state.DeepCopy(&node);
    state.Finish();
    return copy;
}

} // namespace tarn
