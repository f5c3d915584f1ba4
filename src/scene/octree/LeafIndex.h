#pragma once

#include "base/FunctionRef.h"
#include "math/Box.h"

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace tarn {

/// A hierarchy of boxes over the items of one octree leaf. A leaf that refused to split, or lies at the greatest
/// depth, may hold a whole mesh; this keeps it quick to search while the octree keeps its shape.
class TLeafIndex {
public:
    /// Shorter leaves need no index.
    static constexpr size_t MinItems = 128;

    /// Builds the index unless that is done. Threads may call it at the same time.
    void Prepare(std::span<const uint32_t> items, TFunctionRef<TBox3D(uint32_t item)> itemBox);
    bool IsPrepared() const { return !FNodes.empty(); }

    /// In ascending order, all items whose boxes pass the test, and a few of their neighbours.
    std::vector<uint32_t> Candidates(TFunctionRef<bool(const TBox3D&)> mayHold) const;

private:
    struct TEntry;

    /// Nodes are stored depth first.
    struct TNode {
        TBox3D Box;
        /// The first node that is not below this one.
        uint32_t Next = 0;
        /// Places in FItems; an empty range for a node with children.
        uint32_t Begin = 0;
        uint32_t End = 0;
    };

    TBox3D AddNode(std::span<TEntry> entries);

    std::once_flag FPrepared;
    std::vector<TNode> FNodes;
    std::vector<uint32_t> FItems;
};

} // namespace tarn
