// The part of a node that knows who holds it, and frees it.

#include "base/Guards.h"
#include "base/Immortal.h"
#include "x3d/Errors.h"
#include "x3d/graph/NodeExtras.h"

#include <algorithm>

namespace tarn {

namespace {

/// Freeing a node frees its children. Those that lie deeper than this wait until the stack has unwound.
constexpr int MaxFreeingDepth = 64;

// How many calls of Destroy are now inside their delete, one within the other.
int FreeingDepth = 0;
/// Nodes whose destruction notifications are being called.
int NotifyingDepth = 0;

// Immortal is asked for by type alone, so a distinct type keeps this list apart from other lists
// of nodes.
struct TWaitingNodes : TX3DNodeList {};
struct TAnyNodeListeners : TListenerList<TX3DNode&> {};

} // namespace

TListenerList<TX3DNode&>& AnyNodeDestructionNotifications()
{
    return Immortal<TAnyNodeListeners>();
}

void TParentLinks::Add(TNodeField& field)
{
    // A field that holds the node again keeps its first Sequence and only gains a holding. Adding
    // A, A, B gives A {0, 2} and B {2, 1}: the number used up by the second A leaves a gap, which
    // does not matter for sorting.
    ++FLinks.try_emplace(&field, TLink{FNextSequence++, 0}).first->second.Holdings;
}

void TParentLinks::Remove(TNodeField& field)
{
    // The field must still have a holding here. Once its last one goes the link goes too, so a
    // field added again later comes last in the order.
    const auto link = FLinks.find(&field);
    if (--link->second.Holdings == 0)
        FLinks.erase(link);
}

std::vector<TNodeField*> TParentLinks::InOrder() const
{
    std::vector<std::pair<TNodeField*, TLink>> links(FLinks.begin(), FLinks.end());
    std::ranges::sort(links, {}, [](const auto& link) { return link.second.Sequence; });

    std::vector<TNodeField*> fields;
    // A field comes once for each holding, side by side: A {0, 2} and B {2, 1} give A, A, B.
    for (const auto& [field, link] : links)
        fields.insert(fields.end(), link.Holdings, field);
    return fields;
}

void TX3DNode::AddParentField(TNodeField& field)
{
    // A single holding needs no allocation. The second one moves both to FParents, even when it is
    // by the same field, since a lone pointer cannot count. The node does not go back to
    // FOnlyParent afterwards.
    if (!FParents && !FOnlyParent) {
        FOnlyParent = &field;
        return;
    }

    if (!FParents) {
        FParents = std::make_unique<TParentLinks>();
        FParents->Add(*std::exchange(FOnlyParent, nullptr));
    }
    FParents->Add(field);
}

void TX3DNode::RemoveParentField(TNodeField& field)
{
    // With a single parent the argument is not compared, so callers must pass the field that was
    // added.
    if (FParents)
        FParents->Remove(field);
    else
        FOnlyParent = nullptr;
}

void TX3DNode::MarkWeakItemsBelow()
{
    // A marked node has all its holders marked too, or about to be, so the climb can stop here.
    // AddFieldOrEvent keeps this true for members that arrive with nodes already in them.
    if (FWeakItemsBelow)
        return;
    FWeakItemsBelow = true;
    TX3DNodeList pending;
    const auto reach = [&](TX3DNode* holder) {
        if (holder && !holder->FWeakItemsBelow) {
            // Marking before queueing means that a node reached by several paths is visited once,
            // and that a cycle ends. The explicit list spares the stack in deep scenes.
            holder->FWeakItemsBelow = true;
            pending.push_back(holder);
        }
    };
    for (TX3DNode* node = this; node;) {
        reach(node->PrototypeInstanceHolder());
        if (node->FParents)
            node->FParents->ForEachField([&](const TNodeField& field) { reach(field.ParentNode()); });
        else if (node->FOnlyParent)
            reach(node->FOnlyParent->ParentNode());
        node = pending.empty() ? nullptr : pending.back();
        if (node)
            pending.pop_back();
    }
}

std::vector<TNodeField*> TX3DNode::AllParentFields() const
{
    return FParents ? FParents->InOrder() : std::vector<TNodeField*>(FOnlyParent ? 1 : 0, FOnlyParent);
}

bool TX3DNode::HoldsVRML1Children(const TNodeField& field)
{
    return field.ParentNode() && field.ParentNode()->VRML1ChildrenField() == &field;
}

std::vector<TNodeField*> TX3DNode::ParentFields() const
{
    std::vector<TNodeField*> fields = AllParentFields();
    std::erase_if(fields, [](const TNodeField* field) { return HoldsVRML1Children(*field); });
    return fields;
}

TNodeField* TX3DNode::SoleParentField() const
{
    // Null also once FParents exists, even if removals have left just one link in it.
    return FParents || !FOnlyParent || HoldsVRML1Children(*FOnlyParent) ? nullptr : FOnlyParent;
}

std::vector<TX3DNode*> TX3DNode::VRML1Parents() const
{
    TX3DNodeList parents;
    for (const TNodeField* field : AllParentFields())
        if (HoldsVRML1Children(*field))
            parents.push_back(field->ParentNode());
    return parents;
}

void TX3DNode::RemoveFromAllParents()
{
    // Without this reference, the removal from the last parent could free the node while the loop
    // still uses it. The loop runs over a copy of the parents, as each removal changes the node's
    // own record.
    const TNodeRef self = this;
    for (TNodeField* field : AllParentFields()) {
        if (TSFNode* single = field->As<TSFNode>())
            single->Replace(nullptr);
        else
            field->As<TMFNode>()->Remove(this);
    }
}

void TX3DNode::AddDestructionNotification(const TNodeDestructionNotification& callback)
{
    if (FDestroying)
        throw EError("Calling AddDestructionNotification on TX3DNode {} while we iterate over its destruction "
                     "notifications. This is not allowed, it is too late now to add more destruction notifications.",
                     NiceName());
    NeedExtras().DestructionNotifications.Add(callback);
}

void TX3DNode::RemoveDestructionNotification(const TNodeDestructionNotification& callback)
{
    // Unlike adding, removal stays possible during destruction, and it does not create the extras.
    if (FExtras)
        FExtras->DestructionNotifications.Remove(callback);
}

void TX3DNode::Destroy()
{
    // A pointer that a callback or a destructor holds for a moment must not free the node a second time.
    FUseCount = 1;
    FDestroying = true;
    {
        const TScopedValue notifying(NotifyingDepth, NotifyingDepth + 1);
        // Listeners are called before the delete, while the node still has its fields; those for
        // any node come before the node's own.
        AnyNodeDestructionNotifications().ExecuteAll(*this);
        if (FExtras)
            FExtras->DestructionNotifications.ExecuteAll(*this);
    }

    TX3DNodeList& waiting = Immortal<TWaitingNodes>();
    // A node put off here has already told its listeners, so only the delete remains for the loop
    // below.
    if (FreeingDepth >= MaxFreeingDepth) {
        waiting.push_back(this);
        return;
    }

    const TScopedValue deeper(FreeingDepth, FreeingDepth + 1);
    delete this;
    // Only the outermost call empties the list. In a chain of 200 nodes, each held just by the one
    // before, the first 64 are freed nested and the 65th waits. The loop frees it at depth 1,
    // nodes 66 to 128 go nested within that, and the 129th waits in turn.
    while (FreeingDepth == 1 && !waiting.empty()) {
        const TX3DNode* node = waiting.back();
        // Taken off before the delete, which may itself add nodes to the list.
        waiting.pop_back();
        delete node;
    }
}

void detail::RetainNode(TX3DNode& node)
{
    ++node.FUseCount;
}

bool detail::FreeingNodes()
{
    // Both are needed: the listeners of the first node run before FreeingDepth is raised from 0.
    return FreeingDepth > 0 || NotifyingDepth > 0;
}

void detail::ReleaseNode(TX3DNode& node)
{
    if (--node.FUseCount == 0)
        node.Destroy();
}

} // namespace tarn
