#include "x3d/fields/NodeFields.h"

#include "base/Lists.h"
#include "base/Log.h"
#include "x3d/Errors.h"
#include "x3d/fields/GrowingGraph.h"
#include "x3d/fields/MemberState.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/graph/Node.h"
#include "x3d/graph/NodeExtras.h"
#include "x3d/graph/NodeObserver.h"
#include "x3d/graph/UnknownNode.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace tarn {

namespace {

/// A carrier would be a second parent of each node for a moment, and so cost each of them a table of parents.
template <class TField>
void SetWithoutCarrier(TField& field, const typename TField::TArgument& value)
{
    field.SetValue(value);
    field.SetValueFromIsClause(false);
}

/// Whether anything but a pointer holds the node: a field, or the instance whose prototype it is part of.
bool HasHolders(const TX3DNode& node)
{
    return node.SoleParentField() || node.PrototypeInstanceHolder() || !node.ParentFields().empty();
}

/// The node and those that hold it, through any number of fields, and of instances that keep it as a part of their
/// prototype.
std::unordered_set<const TX3DNode*> NodeAndAncestors(const TX3DNode& node)
{
    std::unordered_set<const TX3DNode*> found{&node};
    std::vector<const TX3DNode*> toVisit{&node};
    const auto reach = [&](const TX3DNode* holder) {
        if (holder && found.insert(holder).second)
            toVisit.push_back(holder);
    };
    while (!toVisit.empty()) {
        const TX3DNode* current = toVisit.back();
        toVisit.pop_back();
        reach(current->PrototypeInstanceHolder());
        for (const TNodeField* field : current->ParentFields())
            reach(field->ParentNode());
    }
    return found;
}

/// Whether `outer` is the node or one of those that hold it, as `NodeAndAncestors` finds them.
bool Encloses(const TX3DNode& outer, const TX3DNode& node)
{
    // Most nodes have one holder, and a node being read none yet: their line is followed without a table.
    const TX3DNode* current = &node;
    for (int step = 0; step < 256; ++step) {
        if (current == &outer)
            return true;
        const TNodeField* sole = current->SoleParentField();
        const TX3DNode* instance = current->PrototypeInstanceHolder();
        if (sole && !instance)
            current = sole->ParentNode();
        else if (!sole && instance && current->ParentFields().empty())
            current = instance;
        else
            return HasHolders(*current) && NodeAndAncestors(*current).contains(&outer);
        if (!current)
            return false;
    }
    return NodeAndAncestors(*current).contains(&outer);
}

/// Whether every holder of the node is among these nodes.
bool HeldOnlyBy(const TX3DNode& node, const std::unordered_set<const TX3DNode*>& holders)
{
    if (const TX3DNode* instance = node.PrototypeInstanceHolder(); instance && !holders.contains(instance))
        return false;
    const auto among = [&](const TNodeField* field) { return holders.contains(field->ParentNode()); };
    return std::ranges::all_of(node.ParentFields(), among);
}

/// A node that nothing holds, as one that a script took out of the graph to put it back elsewhere, would have none
/// but a weak item if its new list held it so for the cycle that it closes. When the cycle leaves what the node alone
/// holds through items that name nodes held elsewhere too, as a list that had to hold its weak item while the node was
/// out, those become weak instead; true when they did.
bool WeakenBelowInstead(TX3DNode& node, const TX3DNode& parent)
{
    // A graph being read takes no node out: while this thread reads one, a node put in place weakens nothing below.
    if (TGrowingGraph::Current() || HasHolders(node))
        return false;
    // What the node alone holds, and the items that lead out of it to nodes around the new place.
    std::unordered_set<const TX3DNode*> own = {&node};
    std::vector<std::pair<TMFNode*, size_t>> closing;
    TX3DNodeList pending = {&node};
    while (!pending.empty()) {
        TX3DNode* current = pending.back();
        pending.pop_back();
        for (TMFNode& list : current->MFNodeFields())
            for (size_t index = 0; index < list.Count(); ++index) {
                const TX3DNode& named = *list.Item(index);
                if (!list.WeakItem(index) && !own.contains(&named) && !HeldOnlyBy(named, own) &&
                    Encloses(named, parent))
                    closing.emplace_back(&list, index);
            }
        current->DirectEnumerateAll([&](TX3DNode& child) {
            if (!own.contains(&child) && HeldOnlyBy(child, own)) {
                own.insert(&child);
                pending.push_back(&child);
            }
            return false;
        });
    }
    if (closing.empty())
        return false;
    for (const auto& [list, index] : closing)
        list->ReplaceWeak(index, *list->Item(index));
    return !Encloses(node, parent);
}

/// Holds each weak item that no longer encloses the list's node, as after a script moved the node out of it.
void HoldWhatNoLongerEncloses(TMFNode& list)
{
    // A list that took its value from a prototype's instance holds weakly also what encloses the instance.
    const TX3DNode* parent = list.ParentNode();
    if (!parent || list.ValueFromIsClause())
        return;
    for (size_t index = 0; list.HasWeakItems() && index < list.Count(); ++index)
        if (list.WeakItem(index) && !Encloses(*list.Item(index), *parent)) {
            const int position = list.ItemPosition(index);
            const TNodeRef node = list.Extract(index);
            list.Insert(index, node, position);
        }
}

/// Has each of these lists decide again. Neither taking an item out nor putting it back frees a node, so every list
/// lives on.
void HoldWhatNoLongerEncloses(std::span<TMFNode* const> lists)
{
    for (TMFNode* list : lists)
        HoldWhatNoLongerEncloses(*list);
}

/// A list with weak items, and the node that has it.
struct TWeakList {
    TX3DNode* Node;
    TMFNode* List;
};

/// What a search below a node found.
struct TWeakListsBelow {
    /// The lists with weak items, but for those that a read in progress decides at its end.
    std::vector<TWeakList> Lists;
    /// When no list there has weak items at all: the nodes met, which need no search again until they have one.
    TX3DNodeList Clean;
};

/// The lists with weak items in the node and in all that it holds, but for those that a read in progress decides at
/// its end: only there may a lost holder have ended an enclosure. Only nodes marked as having weak items below them
/// are entered, so the search follows the weak items below the node, not the size of what it holds.
TWeakListsBelow WeakListsBelow(TX3DNode& top, const TGrowingGraph* read)
{
    // A node that is used in several places, or that a weak item leads back to, is looked at once. The table and
    // the stack are made with the first marked child, so that a node that has the weak items itself costs none.
    TWeakListsBelow result;
    bool anyWeak = false;
    std::unordered_set<TX3DNode*> met;
    TX3DNodeList pending;
    const auto reach = [&](TX3DNode& child) {
        if (!child.MayHaveWeakItemsBelow())
            return false;
        if (met.empty())
            met.insert(&top);
        if (met.insert(&child).second)
            pending.push_back(&child);
        return false;
    };
    for (TX3DNode* node = &top; node;) {
        for (TMFNode& list : node->MFNodeFields())
            if (list.HasWeakItems()) {
                anyWeak = true;
                if (!(read && read->Owns(list)))
                    result.Lists.push_back({node, &list});
            }
        node->DirectEnumerateAll(reach);
        // The rest of an instance's body is offered by the instance also while a walk above is inside it.
        if (TX3DNode* helpers = node->PrototypeInstanceHelpers())
            reach(*helpers);
        node = pending.empty() ? nullptr : pending.back();
        if (node)
            pending.pop_back();
    }
    if (!anyWeak && met.empty())
        result.Clean = {&top};
    else if (!anyWeak)
        result.Clean.assign(met.begin(), met.end());
    return result;
}

} // namespace

bool TNodeField::ChildAllowed(const TX3DNode* child) const
{
    if (!child)
        return true;
    if (Info().Flags.AllowsUrlNodes)
        return child->Class().HasUrl;

    const auto isAncestor = [&](const TNodeClass* allowed) { return child->Class().InheritsFrom(*allowed); };
    return Info().AllowedClasses.empty() || std::ranges::any_of(Info().AllowedClasses, isAncestor);
}

void TNodeField::WarningIfChildNotAllowed(const TX3DNode* child) const
{
    // A node of a type that the reader did not know was warned of as it was read.
    if (ChildAllowed(child) || child->Is<TX3DUnknownNode>())
        return;

    std::string message = FormatDot("Node \"{}\" is not allowed in the field \"{}\"", child->X3DType(), X3DName());
    if (const TX3DNode* parent = ParentNode())
        message += FormatDot(" of the node \"{}\"", parent->X3DType());
    WritelnWarning("X3D", message);
}

void TNodeField::Link(TX3DNode& child)
{
    child.AddParentField(*this);
    detail::RetainNode(child);
    // The weak items below the child now stand below this field's node too.
    if (child.MayHaveWeakItemsBelow())
        if (TX3DNode* parent = ParentNode())
            parent->MarkWeakItemsBelow();
}

void TNodeField::Unlink(TX3DNode& child)
{
    child.RemoveParentField(*this);
    // The child, and all below it, may now stand outside a node that one of their lists names weakly. Nodes being
    // freed take away only what lies below them.
    if (detail::FreeingNodes())
        return detail::ReleaseNode(child);
    TGrowingGraph* read = TGrowingGraph::Current();
    if (read) {
        read->LostHolder();
        if (read->PlacingInstance())
            return detail::ReleaseNode(child);
    }
    if (!child.MayHaveWeakItemsBelow())
        return detail::ReleaseNode(child);
    TWeakListsBelow search = WeakListsBelow(child, read);
    for (TX3DNode* clean : search.Clean)
        clean->FWeakItemsBelow = false;
    const std::vector<TWeakList>& below = search.Lists;
    if (below.empty())
        return detail::ReleaseNode(child);

    // A freed child takes some of the lists with it, and the rest, below what it held that lives on, are those whose
    // nodes are still there afterwards.
    std::vector<TNodeObserver<TX3DNode>> owners;
    if (child.UseCount() == 1) {
        owners.reserve(below.size());
        for (const TWeakList& found : below)
            owners.emplace_back(found.Node);
    }
    detail::ReleaseNode(child);
    std::vector<TMFNode*> lists;
    for (size_t i = 0; i < below.size(); ++i)
        if (owners.empty() || owners[i])
            lists.push_back(below[i].List);
    HoldWhatNoLongerEncloses(lists);
}

namespace {
/// The innermost read of each thread: nodes know no reader to ask.
thread_local TGrowingGraph* InnermostRead = nullptr;
} // namespace

TGrowingGraph::TGrowingGraph() : FEnclosing(std::exchange(InnermostRead, this)) {}

TGrowingGraph::~TGrowingGraph()
{
    InnermostRead = FEnclosing;
    if (FEnclosing) {
        FEnclosing->FLists.merge(FLists);
        FEnclosing->FLostHolder |= FLostHolder;
    } else if (FLostHolder && !FLists.empty()) {
        const std::vector<TMFNode*> lists(FLists.begin(), FLists.end());
        HoldWhatNoLongerEncloses(lists);
    }
}

TGrowingGraph* TGrowingGraph::Current()
{
    return InnermostRead;
}

void TGrowingGraph::ForgetList(TMFNode& list)
{
    for (TGrowingGraph* read = InnermostRead; read; read = read->FEnclosing)
        if (!read->FLists.empty())
            read->FLists.erase(&list);
}

TSFNode::TSFNode(const TNodeRef& node) : TNodeField(StaticType)
{
    Replace(node.Get());
}

TSFNode::~TSFNode()
{
    if (FValue)
        Replace(nullptr);
}

void TSFNode::SetValue(const TNodeRef& node)
{
    if (node == FValue)
        return;

    if (Info().Flags.ShapePart)
        if (TX3DNode* parent = ParentNode())
            parent->MoveShapeAssociations(*this, node.Get());
    Replace(node.Get());
}

void TSFNode::Replace(TX3DNode* node)
{
    TX3DNode* old = std::exchange(FValue, node);
    if (WeakLink()) {
        const auto callback = Bind<&TSFNode::WeakValueDestroyed>(this);
        if (old)
            old->RemoveDestructionNotification(callback);
        if (node)
            node->AddDestructionNotification(callback);
        return;
    }

    // In this order, because the old node may be all that holds the new one.
    if (node)
        Link(*node);
    if (old)
        Unlink(*old);
}

void TSFNode::SetReadValue(const TNodeRef& node, bool enclosing)
{
    if (enclosing) {
        SetValue(nullptr);
        SetWeakLink(true);
    }
    SetValue(node);
    // A node that is still being read takes its type only at its end, as the instance of a prototype.
    if (!enclosing)
        WarningIfChildNotAllowed(node.Get());
}

void TSFNode::WeakValueDestroyed(TX3DNode&)
{
    FValue = nullptr;
}

void TSFNode::Send(const TNodeRef& node)
{
    if (!Scene())
        return SetWithoutCarrier(*this, node);
    TSFNode carrier(node);
    SendTemporary(carrier);
}

void TSFNode::SetWeakLink(bool weak)
{
    if (weak == WeakLink())
        return;
    if (FValue)
        throw EInternalError("TSFNode.WeakLink cannot change when some node is already assigned");
    NeedState().Flags.WeakLink = weak;
}

bool TNodeField::AutomaticWeakLink() const
{
    return State() && State()->AutomaticWeakLink;
}

void TNodeField::SetAutomaticWeakLink(bool automatic)
{
    NeedState().AutomaticWeakLink = automatic;
}

TMFNode::TMFNode() : TNodeField(StaticType) {}

TMFNode::TMFNode(const TFieldInfo& info) : TNodeField(info) {}

TMFNode::TMFNode(const TNodeRefs& nodes) : TMFNode()
{
    SetValue(nodes);
}

TMFNode::~TMFNode()
{
    TGrowingGraph::ForgetList(*this);
    if (FList)
        Clear();
}

void TMFNode::CheckIndex(size_t index, size_t limit) const
{
    if (index >= limit)
        throw EListError("Index {} is outside the {} items of the field {}", index, Count(), NiceName());
}

void TMFNode::CheckNotNull(const TX3DNode* node) const
{
    if (!node)
        throw EX3DError("Cannot add nil node to an MFNode field {}", NiceName());
}

TX3DNode* TMFNode::Item(size_t index) const
{
    CheckIndex(index, Count());
    return Items()[index];
}

int TMFNode::ItemPosition(size_t index) const
{
    CheckIndex(index, Count());
    return FList->Positions.empty() ? NoPosition : FList->Positions[index];
}

std::optional<size_t> TMFNode::IndexOf(const TX3DNode* node) const
{
    return tarn::IndexOf(Items(), node);
}

TX3DNode* TMFNode::FindName(std::string_view name) const
{
    const TNodeSpan items = Items();
    const auto found = std::ranges::find(items, name, &TX3DNode::X3DName);
    return name.empty() || found == items.end() ? nullptr : *found;
}

void TMFNode::Add(const TNodeRef& node, int positionInParent)
{
    Insert(Count(), node, positionInParent);
}

void TMFNode::Insert(size_t index, const TNodeRef& node, int positionInParent)
{
    CheckNotNull(node.Get());
    CheckIndex(index, Count() + 1);
    InsertItem(index, *node, positionInParent, false);
}

void TMFNode::AddWeak(TX3DNode& node, int positionInParent)
{
    InsertItem(Count(), node, positionInParent, true);
}

void TMFNode::InsertItem(size_t index, TX3DNode& node, int positionInParent, bool weak)
{
    weak = weak || (HeldWeakly(node) && !WeakenBelowInstead(node, *ParentNode()));
    if (!FList)
        FList = std::make_unique<TList>();

    std::vector<int>& positions = FList->Positions;
    if (positionInParent != NoPosition || !positions.empty()) {
        positions.resize(Count(), NoPosition);
        positions.insert(positions.begin() + index, positionInParent);
    }
    if (weak || HasWeakItems()) {
        FList->Weak.resize(Count(), false);
        FList->Weak.insert(FList->Weak.begin() + index, weak);
    }
    FList->Nodes.insert(FList->Nodes.begin() + index, &node);
    LinkItem(node, weak);
}

void TMFNode::ReplaceWeak(size_t index, TX3DNode& node)
{
    CheckIndex(index, Count());
    FList->Weak.resize(Count(), false);
    LinkItem(node, true);
    UnlinkItem(*std::exchange(FList->Nodes[index], &node), std::exchange(FList->Weak[index], true));
}

void TMFNode::LinkItem(TX3DNode& node, bool weak)
{
    if (weak) {
        node.AddDestructionNotification(Bind<&TMFNode::WeakItemDestroyed>(this));
        if (TX3DNode* parent = ParentNode())
            parent->MarkWeakItemsBelow();
        if (TGrowingGraph* read = TGrowingGraph::Current())
            read->AddList(*this);
    } else {
        Link(node);
    }
}

void TMFNode::UnlinkItem(TX3DNode& node, bool weak)
{
    if (weak) {
        node.RemoveDestructionNotification(Bind<&TMFNode::WeakItemDestroyed>(this));
    } else {
        Unlink(node);
    }
}

/// Called once for each weak item of the node.
void TMFNode::WeakItemDestroyed(TX3DNode& node)
{
    for (size_t index = 0; index < Count(); ++index)
        if (FList->Nodes[index] == &node && FList->Weak[index]) {
            FList->Nodes.erase(FList->Nodes.begin() + index);
            FList->Weak.erase(FList->Weak.begin() + index);
            if (!FList->Positions.empty())
                FList->Positions.erase(FList->Positions.begin() + index);
            if (TX3DNode* parent = ParentNode())
                parent->WeakItemFreed(*this, index);
            // The scene shows the list as it was, and rebuilds once the nodes being freed are gone.
            if (TX3DEventsEngine* scene = Scene())
                scene->BeforeNodesFree();
            return;
        }
}

void TMFNode::Replace(size_t index, const TNodeRef& node)
{
    CheckNotNull(node.Get());
    if (node == Item(index))
        return;

    const bool weak = HeldWeakly(*node) && !WeakenBelowInstead(*node, *ParentNode());
    LinkItem(*node, weak);
    const bool wasWeak = WeakItem(index);
    if (weak || wasWeak) {
        FList->Weak.resize(Count(), false);
        FList->Weak[index] = weak;
    }
    UnlinkItem(*std::exchange(FList->Nodes[index], node.Get()), wasWeak);
}

bool TMFNode::HeldWeakly(TX3DNode& node) const
{
    const TX3DNode* parent = ParentNode();
    if (!parent || &node == parent)
        return parent != nullptr;
    // Nothing else encloses a node that nothing holds yet, as one being read, and a node that holds nothing, as one
    // just made, encloses none: so a graph that is read, or built from the top down, is not walked up for each item.
    if (!HasHolders(*parent) || !node.DirectEnumerateAll([](TX3DNode&) { return true; }))
        return false;
    return Encloses(node, *parent);
}

TNodeRef TMFNode::Extract(size_t index)
{
    TNodeRef node = Item(index);
    const bool weak = WeakItem(index);
    FList->Nodes.erase(FList->Nodes.begin() + index);
    if (!FList->Positions.empty())
        FList->Positions.erase(FList->Positions.begin() + index);
    if (HasWeakItems())
        FList->Weak.erase(FList->Weak.begin() + index);
    UnlinkItem(*node, weak);
    return node;
}

std::optional<size_t> TMFNode::Remove(const TX3DNode* node)
{
    const auto index = IndexOf(node);
    if (index)
        Delete(*index);
    return index;
}

void TMFNode::RemoveEach(TNodeSpan nodes)
{
    if (!FList)
        return;

    std::unordered_map<const TX3DNode*, size_t> toRemove;
    for (const TX3DNode* node : nodes)
        ++toRemove[node];

    TList kept;
    std::vector<std::pair<TX3DNode*, bool>> removed;
    for (size_t i = 0; i < Count(); ++i) {
        TX3DNode* item = FList->Nodes[i];
        if (const auto found = toRemove.find(item); found != toRemove.end() && found->second > 0) {
            --found->second;
            removed.emplace_back(item, WeakItem(i));
            continue;
        }
        kept.Nodes.push_back(item);
        if (!FList->Positions.empty())
            kept.Positions.push_back(FList->Positions[i]);
        if (HasWeakItems())
            kept.Weak.push_back(FList->Weak[i]);
    }

    *FList = std::move(kept);
    for (const auto& [node, weak] : removed)
        UnlinkItem(*node, weak);
}

void TMFNode::Clear()
{
    ReplaceItems({});
}

void TMFNode::AddRead(const TNodeRef& node, bool enclosing, int positionInParent)
{
    // A node that is still being read takes its type only at its end, as the instance of a prototype.
    if (enclosing)
        return AddWeak(*node, positionInParent);
    Add(node, positionInParent);
    WarningIfChildNotAllowed(node.Get());
}

TFieldNodes TNodeField::NodesOf(bool heldOnly) const
{
    static constexpr uint8_t Weak = 1;
    if (const auto* link = As<TSFNode>())
        return {&link->FValue, link->FValue ? 1U : 0U, heldOnly && link->WeakLink() ? &Weak : nullptr};
    const auto& list = *As<TMFNode>();
    const TNodeSpan items = list.Items();
    return {items.data(), items.size(), heldOnly && list.HasWeakItems() ? list.FList->Weak.data() : nullptr};
}

void TMFNode::AssignItems(TNodeSpan nodes, const TMFNode* inPlaceOf)
{
    TX3DNodeList items(nodes.begin(), nodes.end());
    std::vector<uint8_t> weak = Weakness(items, inPlaceOf);
    if (const TX3DNode* parent = ParentNode(); parent && !inPlaceOf)
        for (size_t i = 0; i < weak.size(); ++i)
            if (weak[i] && items[i] != parent && WeakenBelowInstead(*items[i], *parent))
                weak[i] = false;
    if (std::ranges::find(weak, true) == weak.end())
        weak.clear();
    ReplaceItems(std::move(items), std::move(weak));
}

void TMFNode::SetValue(const TNodeRefs& nodes)
{
    TX3DNodeList items(nodes.size());
    std::ranges::transform(nodes, items.begin(), &TNodeRef::Get);
    AssignItems(items);
}

std::vector<uint8_t> TMFNode::Weakness(const TX3DNodeList& nodes, const TMFNode* inPlaceOf) const
{
    std::vector<uint8_t> weak;
    const bool inherits = inPlaceOf && inPlaceOf->HasWeakItems() && inPlaceOf->Count() == nodes.size();
    if (inherits)
        weak = inPlaceOf->FList->Weak;
    if (const TX3DNode* parent = ParentNode(); parent && !nodes.empty()) {
        const auto enclosing = NodeAndAncestors(*parent);
        weak.resize(nodes.size(), false);
        for (size_t i = 0; i < nodes.size(); ++i)
            weak[i] = weak[i] || enclosing.contains(nodes[i]);
    }
    if (std::ranges::find(weak, true) == weak.end())
        weak.clear();
    return weak;
}

void TMFNode::ReplaceItems(TX3DNodeList nodes, std::vector<uint8_t> weak)
{
    for (const TX3DNode* node : nodes)
        CheckNotNull(node);
    for (size_t i = 0; i < nodes.size(); ++i)
        LinkItem(*nodes[i], !weak.empty() && weak[i]);

    const auto old = std::exchange(
        FList, nodes.empty() ? nullptr : std::make_unique<TList>(TList{std::move(nodes), {}, std::move(weak)}));
    if (old)
        for (size_t i = 0; i < old->Nodes.size(); ++i)
            UnlinkItem(*old->Nodes[i], !old->Weak.empty() && old->Weak[i]);
}

void TMFNode::Send(const TNodeRefs& nodes)
{
    if (!Scene())
        return SetWithoutCarrier(*this, nodes);
    TMFNode carrier(nodes);
    SendTemporary(carrier);
}

} // namespace tarn
