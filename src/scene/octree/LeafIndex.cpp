/*
 * Builds a binary tree of boxes over the items of a leaf, then uses it to find the items that may
 * pass a box test. Building halves the entries around a median until a node holds at most eight,
 * and writes the nodes depth first into one array. A search walks that array forwards and jumps
 * over the subtree of a box that fails, so `Prepare` must be done before `Candidates` can find
 * anything.
 */
#include "scene/octree/LeafIndex.h"

#include <algorithm>
#include <cmath>

namespace tarn {
namespace {

constexpr size_t ItemsPerNode = 8;

/// A triangle is hit slightly beyond its edges, by this share of its size.
constexpr float HitTolerance = 2e-4f;

} // namespace

struct TLeafIndex::TEntry {
    TBox3D Box;
    uint32_t Item = 0;

    /// Never NaN, which would break the ordering, nor infinite, which a box of the centres leaves out.
    float Center(int axis) const
    {
        // Halving before adding keeps two large finite bounds from overflowing in the sum.
        const float center = Box.Data[0][axis] / 2 + Box.Data[1][axis] / 2;
        return std::isfinite(center) ? center : 0;
    }
};

void TLeafIndex::Prepare(std::span<const uint32_t> items, TFunctionRef<TBox3D(uint32_t item)> itemBox)
{
    std::call_once(FPrepared, [&] {
        std::vector<TEntry> entries;
        entries.reserve(items.size());
        for (const uint32_t item : items) {
            const TBox3D box = itemBox(item);
            entries.push_back({box.Grow(box.MaxSize(true, 0) * HitTolerance), item});
        }

        FItems.reserve(items.size());
        AddNode(entries);
    });
}

TBox3D TLeafIndex::AddNode(std::span<TEntry> entries)
{
    const size_t place = FNodes.size();
    FNodes.emplace_back();

    TNode node;
    if (entries.size() <= ItemsPerNode) {
        node.Begin = uint32_t(FItems.size());
        for (const TEntry& entry : entries) {
            node.Box.Include(entry.Box);
            FItems.push_back(entry.Item);
        }
        node.End = uint32_t(FItems.size());
    } else {
        // A sample tells well enough along which axis the items are spread.
        const size_t step = std::max<size_t>(entries.size() / 61, 1);
        // 128 entries give a step of 2 and so 64 samples; fewer than 122 are all sampled.
        const TBox3D spread = CalculateBoundingBox(entries.size() / step, [&](size_t i) {
            return TVector3::Generate([&](int axis) { return entries[i * step].Center(axis); });
        });
        const int axis = MaxAbsVectorCoord(spread.Size());

        const size_t half = entries.size() / 2;
        std::ranges::nth_element(entries, entries.begin() + half, {}, [&](const TEntry& e) { return e.Center(axis); });
        node.Box = AddNode(entries.first(half));
        node.Box.Include(AddNode(entries.subspan(half)));
    }

    // With 20 items the root is at place 0 and its halves at 1 and 4, so when the box at 1 fails,
    // the search goes on at 4.
    node.Next = uint32_t(FNodes.size());
    // Written by place, because adding the children may have reallocated the array.
    FNodes[place] = node;
    return node.Box;
}

std::vector<uint32_t> TLeafIndex::Candidates(TFunctionRef<bool(const TBox3D&)> mayHold) const
{
    std::vector<uint32_t> candidates;
    for (size_t place = 0; place < FNodes.size();) {
        const TNode& node = FNodes[place];
        if (mayHold(node.Box)) {
            candidates.insert(candidates.end(), FItems.begin() + node.Begin, FItems.begin() + node.End);
            ++place;
        } else {
            place = node.Next;
        }
    }
    // Halving reorders the items, and callers that stop at the first answer rely on ascending
    // order.
    std::ranges::sort(candidates);
    return candidates;
}

} // namespace tarn
