#pragma once

#include "base/Immortal.h"

#include <cstddef>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tarn {

class TMFNode;

/// What the node graph keeps of its weak items, so that a node that loses a holder has only the lists that may name
/// it weakly decide again whether it still encloses them. The graph belongs to the main thread, and so does this.
class TGraphWeakItems {
public:
    /// The lists that have, or had, weak items. There are few.
    bool AnyList() const { return !FLists.empty(); }
    size_t ListsCount() const { return FLists.size(); }
    bool Knows(TMFNode* list) const { return FLists.contains(list); }
    std::vector<TMFNode*> Lists() const { return {FLists.begin(), FLists.end()}; }
    void AddList(TMFNode& list) { FLists.insert(&list); }
    void ForgetList(TMFNode& list)
    {
        if (!FLists.empty())
            FLists.erase(&list);
    }

    /// While a reader builds a graph, which only grows, a node that loses a holder ends no enclosure until the read
    /// is done: as the parts of a prototype's instance are put in place. Reads may nest.
    bool Growing() const { return FGrowingDepth > 0; }
    void StartGrowing() { ++FGrowingDepth; }
    /// True when the outermost read ends, a node lost a holder meanwhile, and there are lists to decide again.
    bool StopGrowing() { return --FGrowingDepth == 0 && std::exchange(FLostHolderWhileGrowing, false) && AnyList(); }
    void LostHolderWhileGrowing() { FLostHolderWhileGrowing |= Growing() && AnyList(); }

private:
    std::unordered_set<TMFNode*> FLists;
    int FGrowingDepth = 0;
    bool FLostHolderWhileGrowing = false;
};

/// The graph's record, made on first use; the destructors of static nodes may still reach it.
inline TGraphWeakItems& GraphWeakItems()
{
    return Immortal<TGraphWeakItems>();
}

} // namespace tarn
