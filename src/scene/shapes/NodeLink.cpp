/*
 * Lets a node reach all shape tree items linked to it. The links of one node form a ring, whose
 * head the node stores as its `InternalSceneShape`. Since neighbours hold a link's address, moving
 * a link redirects them. `TNodeLinks` holds nothing, a single link in place, or a vector of links.
 */
#include "scene/shapes/NodeLink.h"

#include "x3d/graph/Node.h"

#include <algorithm>

namespace tarn {

TNodeLink::TNodeLink(TX3DNode& node, TShapeTree& item) : FNode(&node), FItem(&item)
{
    if (auto* head = static_cast<TNodeLink*>(node.InternalSceneShape())) {
        // Goes in just before the head, which is the end of the ring: A, B becomes A, B, C, and A
        // stays head.
        FNext = head;
        FPrevious = std::exchange(head->FPrevious, this);
        FPrevious->FNext = this;
    } else {
        node.SetInternalSceneShape(this);
    }
}

TNodeLink& TNodeLink::operator=(TNodeLink&& other) noexcept
{
    if (this != &other) {
        // This link may still stand in another node's ring, whose neighbours would otherwise keep
        // pointing here.
        Leave();
        TakePlaceOf(other);
    }
    return *this;
}

void TNodeLink::TakePlaceOf(TNodeLink& other)
{
    FNode = std::move(other.FNode);
    FItem = other.FItem;
    if (!FNode)
        return;

    // A lone link points to itself; copying its pointers would leave this one pointing at the old
    // address.
    const bool alone = other.FNext == &other;
    FNext = alone ? this : other.FNext;
    FPrevious = alone ? this : other.FPrevious;
    FNext->FPrevious = this;
    FPrevious->FNext = this;

    if (FNode->InternalSceneShape() == &other)
        FNode->SetInternalSceneShape(this);
}

void TNodeLink::Leave()
{
    if (!FNode)
        return;

    FNext->FPrevious = FPrevious;
    FPrevious->FNext = FNext;
    // The head passes to the next link, or the node is left with none when this was the last.
    if (FNode->InternalSceneShape() == this)
        FNode->SetInternalSceneShape(FNext == this ? nullptr : FNext);
    // An empty node marks the link as being in no ring, so leaving twice does no harm.
    FNode = nullptr;
}

void TNodeLinks::Add(TX3DNode& node, TShapeTree& item)
{
    if (std::holds_alternative<std::monostate>(FLinks)) {
        FLinks.emplace<TNodeLink>(node, item);
        return;
    }
    // Turns a single link into a vector, which the `std::get` below relies on.
    Reserve(Links().size() + 1);
    std::get<std::vector<TNodeLink>>(FLinks).emplace_back(node, item);
}

// Takes away one link at most; if the node was added twice, the other stays.
bool TNodeLinks::Remove(const TX3DNode& node)
{
    if (auto* one = std::get_if<TNodeLink>(&FLinks)) {
        if (one->Node() != &node)
            return false;
        Clear();
        return true;
    }
    if (auto* many = std::get_if<std::vector<TNodeLink>>(&FLinks))
        if (const auto found = std::ranges::find(*many, &node, &TNodeLink::Node); found != many->end()) {
            // Later links move down by `operator=`, which mends their rings.
            many->erase(found);
            return true;
        }
    return false;
}

bool TNodeLinks::Contains(const TX3DNode& node) const
{
    return std::ranges::find(Links(), &node, &TNodeLink::Node) != Links().end();
}

void TNodeLinks::Reserve(size_t count)
{
    // A full vector of capacity 4 asked for 5 reserves 8.
    if (auto* many = std::get_if<std::vector<TNodeLink>>(&FLinks)) {
        // Grows as a vector does, whatever the caller asks one by one.
        if (count > many->capacity())
            many->reserve(std::max(count, 2 * many->capacity()));
        return;
    }
    if (count <= 1)
        return;
    std::vector<TNodeLink> links;
    links.reserve(count);
    if (auto* one = std::get_if<TNodeLink>(&FLinks))
        links.push_back(std::move(*one));
    // Moving the vector hands over its buffer, so the links keep their addresses and the rings
    // stay intact.
    FLinks = std::move(links);
}

std::span<const TNodeLink> TNodeLinks::Links() const
{
    if (const auto* one = std::get_if<TNodeLink>(&FLinks))
        return {one, 1};
    if (const auto* many = std::get_if<std::vector<TNodeLink>>(&FLinks))
        return *many;
    return {};
}

} // namespace tarn
