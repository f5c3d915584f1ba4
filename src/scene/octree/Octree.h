#pragma once

#include "base/Errors.h"
#include "base/FunctionRef.h"
#include "scene/octree/OctreeLimits.h"
#include "scene/octree/OctreeNode.h"

#include <string>

namespace tarn {

struct EOctreeMaxDuplicationError : EError {
    using EError::EError;
};

using TEnumerateOctreeItemsFunc = TFunctionRef<void(uint32_t item, bool collidesForSure)>;

/// An octree of numbered items that live elsewhere. An item is listed in every leaf that it touches.
///
/// It is filled once, in ascending order of the items, and then only searched. Searches write nothing, so threads may
/// run them at the same time if the derived class allows it.
class TOctree {
public:
    TOctree(const TOctree&) = delete;
    virtual ~TOctree() = default;

    /// No leaf is split while the items are listed more often than this on average.
    float MaxDuplication = 10000;

    /// Raises EOctreeMaxDuplicationError, after which the tree is only good for being freed.
    void AddItem(uint32_t item);

    const TOctreeNode& TreeRoot() const { return FRoot; }
    const TOctreeLimits& Limits() const { return FLimits; }
    bool ItemsInNonLeafNodes() const { return FItemsInNonLeafNodes; }

    size_t TotalLeafNodes() const { return 1 + 7 * FTotalNonLeafNodes; }
    size_t TotalNonLeafNodes() const { return FTotalNonLeafNodes; }
    /// Counts every copy of an item.
    size_t TotalItemsInLeafs() const { return FTotalItemsInLeafs; }
    virtual size_t TotalItemsInOctree() const = 0;

    /// Reports the items that may be in the frustum, some more than once. For a tree with items in non-leaf nodes.
    void EnumerateCollidingOctreeItems(const TFrustum& frustum, TEnumerateOctreeItemsFunc report) const;

    /// A report of several lines, for the user.
    std::string Statistics() const;

protected:
    using TItems = std::span<const uint32_t>;

    TOctree(const TOctreeLimits& limits, const TBox3D& rootBox, bool itemsInNonLeafNodes);

    virtual TBox3D ItemBoundingBox(uint32_t item) const = 0;
    /// A finer test, for an item whose box spans several children of a node.
    virtual bool ItemTouches(uint32_t /*item*/, const TBox3D& /*box*/) const { return true; }
    virtual std::string StatisticsBonus() const { return {}; }

    /// Offers the items of the leaves that the box touches, until `visit` returns true.
    void VisitLeavesInBox(const TBox3D& box, TFunctionRef<bool(TItems)> visit) const;

    /// Offers the items of the leaves that the ray passes within `maxDistance`, nearest first. `visit` returns the
    /// distance up to which the search goes on; a negative one ends it.
    void VisitLeavesAlongRay(const TRay& ray, float maxDistance, TFunctionRef<float(TItems)> visit) const;

private:
    struct TRayWalk;

    void AddItem(TOctreeNode& node, uint32_t item, const TBox3D& itemBox);
    void AddToLeaf(TOctreeNode& leaf, uint32_t item);
    void PutItemIntoSubNodes(TOctreeNode& node, uint32_t item, const TBox3D& itemBox);
    bool ShouldSplit(const TOctreeNode& leaf) const;
    void CheckDuplication() const;
    void Split(TOctreeNode& leaf);

    const TLeafIndex& PreparedIndex(const TOctreeNode& leaf) const;
    bool VisitInBox(const TOctreeNode& node, const TBox3D& box, TFunctionRef<bool(TItems)> visit) const;
    void VisitAlongRay(const TOctreeNode& node, TRayWalk& walk) const;

    TOctreeLimits FLimits;
    bool FItemsInNonLeafNodes;
    TOctreeNode FRoot;
    size_t FTotalNonLeafNodes = 0;
    size_t FTotalItemsInLeafs = 0;
};

} // namespace tarn
