#pragma once

#include "x3d/graph/EventsEngine.h"
#include "x3d/graph/NodePtr.h"

#include <span>
#include <variant>
#include <vector>

namespace tarn {

class TShapeTree;

/// Ties a node to an item of a shape tree that was built from it, and keeps the node alive meanwhile.
///
/// The links of one node form a ring, oldest first, whose head is the node's `InternalSceneShape`. So a link is made
/// and dropped in constant time, however many shapes share the node.
class TNodeLink final : public TInternalSceneShape {
public:
    TNodeLink(TX3DNode& node, TShapeTree& item);
    /// The new link takes the place of the old one in the ring.
    TNodeLink(TNodeLink&& other) noexcept { TakePlaceOf(other); }
    TNodeLink& operator=(TNodeLink&& other) noexcept;
    ~TNodeLink() { Leave(); }

    const TX3DNode* Node() const { return FNode.Get(); }

    /// Calls `visit(TShapeTree&)` for each link of the ring, which it must not change. The ring may be null.
    static void ForEachItem(const TInternalSceneShape* ring, auto&& visit)
    {
        const auto* const head = static_cast<const TNodeLink*>(ring);
        for (const TNodeLink* link = head; link; link = link->FNext == head ? nullptr : link->FNext)
            visit(*link->FItem);
    }

    /// Whether the ring ties its node to more than one item. The ring may be null.
    static bool HasMany(const TInternalSceneShape* ring)
    {
        const auto* const head = static_cast<const TNodeLink*>(ring);
        return head && head->FNext != head;
    }

private:
    void TakePlaceOf(TNodeLink& other);
    void Leave();

    /// Null once the link was moved from.
    TNodeRef FNode;
    TShapeTree* FItem = nullptr;
    TNodeLink* FPrevious = this;
    TNodeLink* FNext = this;
};

/// The links of one item, in the order they were made. Most items have one or none, and a model may make millions of
/// them, so a single link is kept in place.
class TNodeLinks {
public:
    void Add(TX3DNode& node, TShapeTree& item);
    /// Drops the first link to the node. Returns whether there was one.
    bool Remove(const TX3DNode& node);
    bool Contains(const TX3DNode& node) const;
    /// Room for this many links in all.
    void Reserve(size_t count);
    void Clear() { FLinks = std::monostate(); }

private:
    std::span<const TNodeLink> Links() const;

    std::variant<std::monostate, TNodeLink, std::vector<TNodeLink>> FLinks;
};

} // namespace tarn
