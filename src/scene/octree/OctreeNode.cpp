/*
 * Divides the box of a node at its middle point and tells which children a point or a box belongs
 * to. The three bits of a child number select the halves along X, Y and Z, and creating, choosing
 * and ordering children all depend on that numbering.
 */
#include "scene/octree/OctreeNode.h"

#include "math/Frustum.h"
#include "scene/octree/LeafIndex.h"

#include <algorithm>

namespace tarn {

TOctreeNode::TOctreeNode(const TBox3D& box, int depth)
    : FBox(box), FMiddlePoint(box.IsEmpty() ? TVector3() : box.Center()), FDepth(depth),
      FBoundingSphere(box.BoundingSphere())
{}

// Defined here because moving or destroying the index pointer needs the complete `TLeafIndex`.
TOctreeNode::TOctreeNode(TOctreeNode&&) noexcept = default;
TOctreeNode::~TOctreeNode() = default;

TOctreeSubnodeIndex TOctreeNode::SubnodeWithPoint(const TVector3& point) const
{
    TOctreeSubnodeIndex subnode = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (point[axis] >= FMiddlePoint[axis])
            subnode |= UpperHalf(axis);
    }
    return subnode;
}

TOctreeSubnodeSet TOctreeNode::SubnodesWithBox(const TBox3D& box) const
{
    // Bit N is set where child N is in the upper half of the axis. A box above the middle in X,
    // across it in Y and below it in Z leaves 0b01010000, children 4 and 6.
    constexpr std::array<TOctreeSubnodeSet, 3> upperChildren = {0b11110000, 0b11001100, 0b10101010};

    TOctreeSubnodeSet subnodes = 0xFF;
    for (int axis = 0; axis < 3; ++axis) {
        if (box.Data[0][axis] >= FMiddlePoint[axis])
            subnodes &= upperChildren[axis];
        else if (box.Data[1][axis] < FMiddlePoint[axis])
            subnodes &= ~upperChildren[axis];
    }
    return subnodes;
}

bool TOctreeNode::FrustumCollisionPossible(const TFrustum& frustum) const
{
    return frustum.SphereCollisionPossibleSimple(FBoundingSphere.Center, FBoundingSphere.RadiusSqr) &&
           frustum.Box3DCollisionPossibleSimple(FBox);
}

std::array<const TOctreeNode*, 8> TOctreeNode::ChildrenFrontToBack(const TVector3& position) const
{
    // Ordered by the number of axes flipped. From child 5 the order is 5, 1, 7, 4, 6, 0, 3, 2.
    constexpr std::array<TOctreeSubnodeIndex, 8> flippedAxes = {0b000, 0b100, 0b010, 0b001, 0b011, 0b101, 0b110, 0b111};

    const TOctreeSubnodeIndex nearest = SubnodeWithPoint(position);
    std::array<const TOctreeNode*, 8> children;
    std::ranges::transform(flippedAxes, children.begin(), [&](auto axes) { return &FSubNodes[nearest ^ axes]; });
    return children;
}

std::array<const TOctreeNode*, 8> TOctreeNode::ChildrenBackToFront(const TVector3& position) const
{
    auto children = ChildrenFrontToBack(position);
    std::ranges::reverse(children);
    return children;
}

void TOctreeNode::CreateTreeSubNodes()
{
    FSubNodes.reserve(8);
    for (TOctreeSubnodeIndex subnode = 0; subnode < 8; ++subnode) {
        TBox3D box = FBox;
        // Moves one bound per axis to the middle: child 5 (0b101) raises its minimum in X and Z
        // and lowers its maximum in Y.
        for (int axis = 0; axis < 3; ++axis)
            box.Data[subnode & UpperHalf(axis) ? 0 : 1][axis] = FMiddlePoint[axis];
        FSubNodes.emplace_back(box, FDepth + 1);
    }
}

} // namespace tarn
