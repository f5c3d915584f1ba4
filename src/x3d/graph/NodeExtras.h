#pragma once

// The inside of a node; only the node's own sources include this.

#include "base/ListenerList.h"
#include "x3d/graph/Node.h"

#include <unordered_map>

namespace tarn {

namespace detail {
/// Whether nodes are being freed now, their fields with them, or are telling of it.
bool FreeingNodes();
} // namespace detail

/// The fields or the events that were added to one node.
class TAddedMembers {
public:
    void Add(TX3DFieldOrEvent& member);
    TX3DFieldOrEvent* Find(std::string_view name) const;
    std::span<TX3DFieldOrEvent* const> Items() const { return FItems; }

private:
    std::vector<TX3DFieldOrEvent*> FItems;
    /// Filled only once the list is too long to scan.
    std::unique_ptr<std::unordered_map<std::string_view, TX3DFieldOrEvent*>> FByName;
};

/// The members that were added to one node, and its lists of them by kind.
struct TNodeAddedMembers {
    std::vector<std::unique_ptr<TX3DFieldOrEvent>> Members;
    TAddedMembers Fields;
    TAddedMembers Events;
    std::vector<TX3DFieldOrEvent*> SFNodeFields;
    std::vector<TX3DFieldOrEvent*> MFNodeFields;
};

/// All that few nodes need; made on first use. Most nodes that have it need only a part of it (the ends of routes only
/// their destruction notifications), so the larger parts are made on their own first use.
struct TNodeExtras {
    TListenerList<TX3DNode&> DestructionNotifications;

    std::unique_ptr<TNodeAddedMembers> Added;
    std::unique_ptr<TMFNode> VRML1Children;
    std::unique_ptr<TNodeStatements> Statements;
    std::unique_ptr<std::vector<std::pair<std::string, std::string>>> PageAttributes;
    TNodeRef PrototypeSource;
    TNodeRef PrototypeHelpers;
    /// Of a source node or helpers: the instance above, whose extras hold this node.
    TX3DNode* PrototypeHolder = nullptr;
    bool EnumeratingHelpers = false;
};

/// The added members of a node whose extras are these, or null.
inline const TNodeAddedMembers* AddedMembersOf(const std::unique_ptr<TNodeExtras>& extras)
{
    return extras ? extras->Added.get() : nullptr;
}

/// The parents of a node that has several: any one is removed in constant time, and their order is still known.
class TParentLinks {
public:
    void Add(TNodeField& field);
    void Remove(TNodeField& field);
    std::vector<TNodeField*> InOrder() const;
    /// Each field once, in no order.
    template <class TVisit>
    void ForEachField(TVisit visit) const
    {
        for (const auto& link : FLinks)
            visit(*link.first);
    }

private:
    struct TLink {
        size_t Sequence;
        size_t Holdings;
    };

    std::unordered_map<TNodeField*, TLink> FLinks;
    size_t FNextSequence = 0;
};

} // namespace tarn
