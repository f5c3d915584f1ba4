/*
 * Distributes numbered items over a tree of boxes and searches it by frustum, box or ray. An
 * arriving item descends past the middle planes into one or more leaves, and a full leaf that is
 * worth splitting first hands its items to eight new children. Box and ray searches pass lists of
 * items to a callback, whose answer ends or shortens the search. A long leaf gets an index that
 * stays unbuilt while items arrive and is built by the first search that needs it, so adding must
 * not overlap with searching.
 */
#include "scene/octree/Octree.h"

#include "base/text/Format.h"
#include "math/Frustum.h"
#include "scene/octree/LeafIndex.h"
#include "scene/octree/LineClipper.h"

#include <algorithm>
#include <bit>

namespace tarn {
namespace {

constexpr bool Has(TOctreeSubnodeSet subnodes, TOctreeSubnodeIndex subnode)
{
    return subnodes >> subnode & 1;
}

// Tries the cheaper sphere before the box. A node wholly inside reports its own list without
// descending, which finds nothing unless non-leaf nodes keep their items. Below a node that is
// partly inside, an item listed in several leaves is reported from each one reached.
void EnumerateInFrustum(const TOctreeNode& node, const TFrustum& frustum, TEnumerateOctreeItemsFunc report)
{
    if (!frustum.SphereCollisionPossibleSimple(node.BoundingSphere().Center, node.BoundingSphere().RadiusSqr))
        return;

    const TFrustumCollisionPossible collision = frustum.Box3DCollisionPossible(node.Box());
    if (collision == TFrustumCollisionPossible::fcNoCollision)
        return;

    const bool inside = collision == TFrustumCollisionPossible::fcInsideFrustum;
    if (inside || node.IsLeaf()) {
        for (const uint32_t item : node.ItemsIndices())
            report(item, inside);
    } else {
        for (const TOctreeNode& child : node.TreeSubNodes())
            EnumerateInFrustum(child, frustum, report);
    }
}

/// Covers the rounding of coordinates in a box, and the tolerance of the triangle tests.
double RoundingMargin(const TBox3D& box)
{
    return box.MaxSize(true, 0) * 1e-5 + box.Radius() * 1e-6;
}

struct TNodeCounts {
    size_t Leaves = 0;
    size_t ItemsInLeaves = 0;
    size_t NonLeaves = 0;

    std::string Line(std::string_view label) const
    {
        return FormatDot("  {:<12}{:4} leaves ({:6} items in leaves), {:4} non-leaf nodes.\n", label, Leaves,
                         ItemsInLeaves, NonLeaves);
    }
};

void CountByDepth(const TOctreeNode& node, std::vector<TNodeCounts>& depths)
{
    // Parents are counted before their children, so a new depth is at most one past the end.
    if (depths.size() == size_t(node.Depth()))
        depths.emplace_back();

    // Not to be used after the recursion below, which may grow the vector and move its elements.
    TNodeCounts& counts = depths[node.Depth()];
    if (node.IsLeaf()) {
        ++counts.Leaves;
        counts.ItemsInLeaves += node.ItemsIndices().size();
    } else {
        ++counts.NonLeaves;
    }

    for (const TOctreeNode& child : node.TreeSubNodes())
        CountByDepth(child, depths);
}

} // namespace

TOctree::TOctree(const TOctreeLimits& limits, const TBox3D& rootBox, bool itemsInNonLeafNodes)
    : FLimits(limits), FItemsInNonLeafNodes(itemsInNonLeafNodes), FRoot(rootBox, 0)
{}

void TOctree::AddItem(uint32_t item)
{
    AddItem(FRoot, item, ItemBoundingBox(item));
}

void TOctree::AddItem(TOctreeNode& node, uint32_t item, const TBox3D& itemBox)
{
    if (node.IsLeaf()) {
        if (!ShouldSplit(node))
            return AddToLeaf(node, item);

        // Checked before the leaf changes, and only when a split is due, so plain appends never
        // raise the error.
        CheckDuplication();
        Split(node);
    }

    // The new item was not in the list when the leaf was split, so it is added here, once for each
    // node on its way down.
    if (FItemsInNonLeafNodes)
        node.FItems.push_back(item);
    PutItemIntoSubNodes(node, item, itemBox);
}

void TOctree::AddToLeaf(TOctreeNode& leaf, uint32_t item)
{
    // A capacity of 64 reserves 16 places, and one of 8 reserves 4.
    if (leaf.FItems.empty())
        leaf.FItems.reserve(std::max(FLimits.LeafCapacity / 4, 4));
    leaf.FItems.push_back(item);
    ++FTotalItemsInLeafs;

    // A built index knows only the items of its time and cannot be built twice, so it is replaced.
    // One that is not yet built can stay, as it reads the list when first searched.
    if (leaf.FItems.size() >= TLeafIndex::MinItems && (!leaf.FIndex || leaf.FIndex->IsPrepared()))
        leaf.FIndex = std::make_unique<TLeafIndex>();
}

void TOctree::PutItemIntoSubNodes(TOctreeNode& node, uint32_t item, const TBox3D& itemBox)
{
    // Never empty, since each axis rules out at most one half. With a single child the finer test
    // is skipped, and the position of the bit is the number of the child: 0b00100000 gives 5.
    const TOctreeSubnodeSet spanned = node.SubnodesWithBox(itemBox);
    if (std::has_single_bit(spanned))
        return AddItem(node.FSubNodes[std::countr_zero(spanned)], item, itemBox);

    TOctreeSubnodeSet touched = 0;
    for (TOctreeSubnodeIndex subnode = 0; subnode < 8; ++subnode) {
        if (Has(spanned, subnode) && ItemTouches(item, node.FSubNodes[subnode].Box()))
            touched |= 1 << subnode;
    }

    // Rounding may fail the finer test in every child, and the item must land somewhere.
    for (TOctreeSubnodeIndex subnode = 0; subnode < 8; ++subnode) {
        if (Has(touched ? touched : spanned, subnode))
            AddItem(node.FSubNodes[subnode], item, itemBox);
    }
}

bool TOctree::ShouldSplit(const TOctreeNode& leaf) const
{
    // Equality makes a leaf try only once. With a capacity of 64 the 65th item asks; if the split
    // is refused, the leaf grows to 65 and later items are simply appended.
    if (std::ssize(leaf.FItems) != FLimits.LeafCapacity || leaf.Depth() >= FLimits.MaxDepth || leaf.Box().IsEmpty())
        return false;

    // Items that hold the middle point would only be copied into all children.
    return std::ranges::any_of(leaf.FItems,
                               [&](uint32_t item) { return !ItemBoundingBox(item).Contains(leaf.MiddlePoint()); });
}

void TOctree::CheckDuplication() const
{
    // 1000 items with 3000 listings in the leaves give a duplication of 3.
    const double duplication = double(FTotalItemsInLeafs) / double(TotalItemsInOctree());
    if (duplication <= MaxDuplication)
        return;

    throw EOctreeMaxDuplicationError(
        "Too much duplication in octree. Refusing to construct octree further, as it would likely only waste memory "
        "and loading time.\n"
        "In game, avoid using PreciseCollisions=true for this scene. Use physics and simple colliders to detect "
        "collisions with this object.\n"
        "This can happen when you have items that span multiple octree subnodes, but not zero and not all of them "
        "(like very thin triangles long in only 1 axis)\n"
        "Details:\n"
        "- TotalItemsInOctree = {}\n"
        "- TotalItemsInLeafs = {}\n"
        "- Current Duplication = TotalItemsInLeafs / TotalItemsInOctree = {:.6f}\n"
        "- Maximum Duplication = {:.6f}",
        TotalItemsInOctree(), FTotalItemsInLeafs, duplication, MaxDuplication);
}

void TOctree::Split(TOctreeNode& leaf)
{
    // Each copy is counted again when it reaches a child, so the old listings must go first.
    FTotalItemsInLeafs -= leaf.FItems.size();
    ++FTotalNonLeafNodes;
    // Searches look for an index before they look for children, so one left here would hide the
    // whole subtree.
    leaf.FIndex.reset();
    leaf.CreateTreeSubNodes();

    // No child splits during this loop: the leaf holds exactly its capacity, and a child would
    // need one item more.
    for (const uint32_t item : leaf.FItems)
        PutItemIntoSubNodes(leaf, item, ItemBoundingBox(item));
    // Assigning a new vector releases the memory, which `clear` would keep.
    if (!FItemsInNonLeafNodes)
        leaf.FItems = std::vector<uint32_t>();
}

void TOctree::EnumerateCollidingOctreeItems(const TFrustum& frustum, TEnumerateOctreeItemsFunc report) const
{
    EnumerateInFrustum(FRoot, frustum, report);
}

// Builds the index on demand from within a const search; a thread that arrives meanwhile waits
// until it is complete.
const TLeafIndex& TOctree::PreparedIndex(const TOctreeNode& leaf) const
{
    leaf.FIndex->Prepare(leaf.FItems, [&](uint32_t item) { return ItemBoundingBox(item); });
    return *leaf.FIndex;
}

void TOctree::VisitLeavesInBox(const TBox3D& box, TFunctionRef<bool(TItems)> visit) const
{
    VisitInBox(FRoot, box, visit);
}

bool TOctree::VisitInBox(const TOctreeNode& node, const TBox3D& box, TFunctionRef<bool(TItems)> visit) const
{
    // The candidates live only until `visit` returns, so it must not keep the span.
    if (node.FIndex)
        return visit(PreparedIndex(node).Candidates([&](const TBox3D& part) { return part.Collides(box); }));
    if (node.IsLeaf())
        return visit(node.FItems);

    // Only middle planes are compared, as when items were placed, so a box outside the root still
    // reaches the outermost leaves.
    const TOctreeSubnodeSet touched = node.SubnodesWithBox(box);
    for (TOctreeSubnodeIndex subnode = 0; subnode < 8; ++subnode) {
        if (Has(touched, subnode) && VisitInBox(node.FSubNodes[subnode], box, visit))
            return true;
    }
    return false;
}

// The state that one ray search shares through its whole recursion. Each answer of `Visit`
// replaces the far end of `Wanted`: after a hit at 5, a child entered at 7 is skipped, and an
// answer of -1 leaves an interval that nothing meets.
struct TOctree::TRayWalk {
    TLineClipper Line;
    /// The part of the ray that is still of interest.
    TLineInterval Wanted;
    TFunctionRef<float(TItems)> Visit;

    bool Meets(const TLineInterval& interval) const { return !(interval & Wanted).IsEmpty(); }
    void Offer(TItems items) { Wanted.Exit = Visit(items); }
};

void TOctree::VisitLeavesAlongRay(const TRay& ray, float maxDistance, TFunctionRef<float(TItems)> visit) const
{
    // Starting at 0 cuts off the part of the line behind the origin.
    TRayWalk walk{TLineClipper(ray, RoundingMargin(FRoot.Box())), {0, maxDistance}, visit};
    VisitAlongRay(FRoot, walk);
}

void TOctree::VisitAlongRay(const TOctreeNode& node, TRayWalk& walk) const
{
    if (node.FIndex) {
        const auto crossed = [&](const TBox3D& part) { return walk.Meets(walk.Line.InBox(part)); };
        return walk.Offer(PreparedIndex(node).Candidates(crossed));
    }
    if (node.IsLeaf())
        return walk.Offer(node.FItems);

    // Six slabs serve all eight children, since the box of a child is the intersection of one half
    // per axis.
    TLineInterval halves[3][2];
    TOctreeSubnodeIndex first = 0;
    for (int axis = 0; axis < 3; ++axis) {
        halves[axis][0] = walk.Line.InSlab(axis, node.Box().Data[0][axis], node.MiddlePoint()[axis]);
        halves[axis][1] = walk.Line.InSlab(axis, node.MiddlePoint()[axis], node.Box().Data[1][axis]);
        if (walk.Line.Descends(axis))
            first |= UpperHalf(axis);
    }

    // Counted from the corner that the ray comes from, no child lies before one with a lower number.
    for (TOctreeSubnodeIndex step = 0; step < 8; ++step) {
        // A ray that descends only along X has `first` = 4 and visits 4, 5, 6, 7, 0, 1, 2, 3.
        const TOctreeSubnodeIndex subnode = first ^ step;
        const auto half = [&](int axis) { return halves[axis][(subnode & UpperHalf(axis)) != 0]; };
        // Tested anew at every step, because a hit in an earlier child may have shortened the
        // wanted part.
        if (walk.Meets(half(0) & half(1) & half(2)))
            VisitAlongRay(node.FSubNodes[subnode], walk);
    }
}

std::string TOctree::Statistics() const
{
    std::vector<TNodeCounts> depths;
    CountByDepth(FRoot, depths);

    std::string text = "Octree statistics :\n";
    for (size_t depth = 0; depth < depths.size(); ++depth)
        text += depths[depth].Line(FormatDot("Depth {:3} :", depth));
    // With depths 0 to 2 in use and a limit of 5, this prints 3 ... 5.
    if (std::ssize(depths) <= FLimits.MaxDepth)
        text += FormatDot("  No nodes on lower depths ({} ... {}).\n", depths.size(), FLimits.MaxDepth);

    text += TNodeCounts{TotalLeafNodes(), FTotalItemsInLeafs, FTotalNonLeafNodes}.Line("SUM :");
    text += FormatDot("\n  Octree constructed with limits: max depth {}, leaf capacity {}.\n", FLimits.MaxDepth,
                      FLimits.LeafCapacity);
    return text + StatisticsBonus();
}

} // namespace tarn
