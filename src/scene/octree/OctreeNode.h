#pragma once

#include "math/Box.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tarn {

class TLeafIndex;
struct TFrustum;

/// One of the eight children of a node, 0 to 7. A set bit selects the upper half of an axis.
using TOctreeSubnodeIndex = unsigned;

constexpr TOctreeSubnodeIndex UpperHalf(int axis)
{
    return 4u >> axis;
}

/// A choice of children: bit N stands for child N.
using TOctreeSubnodeSet = uint8_t;

/// A box of an octree. It is read-only for all but its tree.
class TOctreeNode {
public:
    TOctreeNode(const TBox3D& box, int depth);
    TOctreeNode(TOctreeNode&&) noexcept;
    ~TOctreeNode();

    const TBox3D& Box() const { return FBox; }
    /// The origin for an empty box.
    const TVector3& MiddlePoint() const { return FMiddlePoint; }
    const TBoundingSphere& BoundingSphere() const { return FBoundingSphere; }
    int Depth() const { return FDepth; }

    bool IsLeaf() const { return FSubNodes.empty(); }
    /// Eight, or none in a leaf.
    std::span<const TOctreeNode> TreeSubNodes() const { return FSubNodes; }
    /// In the order of their arrival. Empty in a non-leaf node, unless the tree keeps items there.
    std::span<const uint32_t> ItemsIndices() const { return FItems; }

    /// A point on a middle plane belongs to the upper half.
    TOctreeSubnodeIndex SubnodeWithPoint(const TVector3& point) const;
    /// The children that the box touches, by the same rule.
    TOctreeSubnodeSet SubnodesWithBox(const TBox3D& box) const;

    bool FrustumCollisionPossible(const TFrustum& frustum) const;

    /// For a non-leaf node: the child that holds the position, those that share a face with it, those that share an
    /// edge, and the opposite one.
    std::array<const TOctreeNode*, 8> ChildrenFrontToBack(const TVector3& position) const;
    std::array<const TOctreeNode*, 8> ChildrenBackToFront(const TVector3& position) const;

private:
    friend class TOctree;

    void CreateTreeSubNodes();

    TBox3D FBox;
    TVector3 FMiddlePoint;
    int FDepth;
    TBoundingSphere FBoundingSphere;
    std::vector<TOctreeNode> FSubNodes;
    std::vector<uint32_t> FItems;
    /// Only in a leaf that is too long to be searched item by item.
    std::unique_ptr<TLeafIndex> FIndex;
};

} // namespace tarn
