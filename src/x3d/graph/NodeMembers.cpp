// The part of a node that lists, finds and adds fields and events.

#include "x3d/Errors.h"
#include "x3d/fields/MemberState.h"
#include "x3d/fields/NodeFields.h"
#include "x3d/graph/NodeExtras.h"
#include "x3d/graph/NodeLayout.h"

#include <algorithm>

namespace tarn {

namespace {

using TAddedSpan = std::span<TX3DFieldOrEvent* const>;

// Up to this many members are scanned by name; the 17th brings the map into being.
constexpr size_t MaxScannedMembers = 16;

/// One list of the members added to a node; empty where none were.
template <auto List>
TAddedSpan AddedList(const std::unique_ptr<TNodeExtras>& extras)
{
    const TNodeAddedMembers* added = AddedMembersOf(extras);
    if (!added)
        return {};
    // Fields and Events are wrapped in TAddedMembers and hand out a span, while the lists of node
    // fields are plain vectors that convert to one.
    if constexpr (requires { (added->*List).Items(); })
        return (added->*List).Items();
    else
        return added->*List;
}

TX3DField* ExposedFieldOf(const TX3DNode& node, const TX3DEvent& event, bool inEvent)
{
    // Null for an event of the other direction or of another node, so callers may pass any event
    // without checking it first.
    return event.InEvent() == inEvent && event.ParentNode() == &node ? event.ParentExposedField() : nullptr;
}

} // namespace

void TAddedMembers::Add(TX3DFieldOrEvent& member)
{
    FItems.push_back(&member);
    if (FByName) {
        // The first member of a name wins, since emplace leaves an existing entry, and the scan in
        // Find also stops at the first. The keys are views, so a member's name must not change or
        // move once it is added.
        FByName->emplace(member.X3DName(), &member);
    } else if (FItems.size() > MaxScannedMembers) {
        FByName = std::make_unique<std::unordered_map<std::string_view, TX3DFieldOrEvent*>>();
        for (TX3DFieldOrEvent* item : FItems)
            FByName->emplace(item->X3DName(), item);
    }
}

TX3DFieldOrEvent* TAddedMembers::Find(std::string_view name) const
{
    // Members without a name can be listed but not found.
    if (name.empty())
        return nullptr;
    if (FByName) {
        const auto found = FByName->find(name);
        return found == FByName->end() ? nullptr : found->second;
    }
    const auto found = std::ranges::find(FItems, name, &TX3DFieldOrEvent::X3DName);
    return found == FItems.end() ? nullptr : *found;
}

TMemberRange<TX3DField> TX3DNode::Fields()
{
    // The class's own fields come first, then the added ones. FindField relies on this when it
    // uses an index from the layout on this range.
    return {*this, Class().Layout().Fields, AddedList<&TNodeAddedMembers::Fields>(FExtras)};
}

TMemberRange<TSFNode> TX3DNode::SFNodeFields()
{
    return {*this, Class().Layout().SFNodeFields, AddedList<&TNodeAddedMembers::SFNodeFields>(FExtras)};
}

TMemberRange<TMFNode> TX3DNode::MFNodeFields()
{
    return {*this, Class().Layout().MFNodeFields, AddedList<&TNodeAddedMembers::MFNodeFields>(FExtras)};
}

TMemberRange<TX3DEvent> TX3DNode::Events()
{
    return {*this, Class().Layout().Events, AddedList<&TNodeAddedMembers::Events>(FExtras)};
}

TX3DField* TX3DNode::FindField(std::string_view name)
{
    const auto& indexes = Class().Layout().FieldIndexes;
    const TNodeAddedMembers* added = AddedMembersOf(FExtras);
    const auto declared = [&] { return added ? static_cast<TX3DField*>(added->Fields.Find(name)) : nullptr; };
    if (const auto found = indexes.find(name); found != indexes.end()) {
        // A Script or shader of an older file may declare a field or an event of a name that the standard gave one
        // of its own fields later; where nothing acts on that one, the declaration keeps the meaning that the file
        // gave it.
        TX3DField& own = Fields()[found->second];
        // A field of the class that has an effect cannot be replaced by a declaration of the same
        // name.
        if (!own.Info().Flags.NoEffect || !added)
            return &own;
        if (TX3DField* same = declared())
            return same;
        // Null when the file declared an event of this name, so that FindFieldOrEvent goes on to
        // look among the events instead of stopping at the class's field.
        return added->Events.Find(name) ? nullptr : &own;
    }
    return declared();
}

TX3DEvent* TX3DNode::FindEvent(std::string_view name)
{
    // Finds only events that stand on their own, the class's before the added ones. The events
    // inside exposed fields are found by FindAnyEvent.
    const auto& indexes = Class().Layout().EventIndexes;
    if (const auto found = indexes.find(name); found != indexes.end())
        return &Events()[found->second];
    const TNodeAddedMembers* added = AddedMembersOf(FExtras);
    return added ? static_cast<TX3DEvent*>(added->Events.Find(name)) : nullptr;
}

TX3DEvent* TX3DNode::FindAnyEvent(std::string_view name)
{
    const auto exposedEvent = [&](bool inEvent) -> TX3DEvent* {
        const bool named = inEvent ? name.starts_with(InEventPrefix) : name.ends_with(OutEventSuffix);
        if (!named)
            return nullptr;
        // "set_translation" is looked up as the field "translation", and so is
        // "translation_changed".
        const std::string_view fieldName =
            inEvent ? name.substr(InEventPrefix.size()) : name.substr(0, name.size() - OutEventSuffix.size());
        TX3DField* field = FindField(fieldName);
        // Null here means only that this reading of the name fails; the caller then tries the next
        // one.
        if (!field || !field->Exposed())
            return nullptr;
        // So does an event that a file declared beside a field that nothing here acts on.
        const TNodeAddedMembers* added = AddedMembersOf(FExtras);
        if (TX3DFieldOrEvent* declared = field->Info().Flags.NoEffect && added ? added->Events.Find(name) : nullptr)
            return static_cast<TX3DEvent*>(declared);

        // An old name of a field hides no event: LOD has "level_changed", and its children were once called "level".
        TX3DEvent* event = field->X3DName() != fieldName ? FindEvent(name) : nullptr;
        // For "level_changed" on LOD, the name is cut to "level", which finds the children by
        // their old name. X3DName differs from "level", so the event that is really called
        // "level_changed" is preferred to the output of the children.
        return event ? event : &field->ExposedEvent(inEvent);
    };

    // Both readings are tried, since "set_x_changed" is the input of a field "x_changed" and the output of "set_x".
    if (TX3DEvent* event = exposedEvent(true))
        return event;
    // If both readings of a name would succeed, the input has won already.
    if (TX3DEvent* event = exposedEvent(false))
        return event;
    // Reached by names with neither form, and by names that have one but match no exposed field.
    return FindEvent(name);
}

TX3DFieldOrEvent* TX3DNode::FindFieldOrEvent(std::string_view name)
{
    // Fields go first, so a plain name gives the whole field and not one of its events.
    if (TX3DField* field = FindField(name))
        return field;
    return FindAnyEvent(name);
}

TX3DField& TX3DNode::Field(std::string_view name)
{
    if (TX3DField* field = FindField(name))
        return *field;
    // Field, AnyEvent and FieldOrEvent are for callers that cannot go on without the member; the
    // Find methods give null instead.
    throw EX3DNotFound("Cannot find field \"{}\" on node \"{}\"", name, NiceName());
}

TX3DEvent& TX3DNode::AnyEvent(std::string_view name)
{
    if (TX3DEvent* event = FindAnyEvent(name))
        return *event;
    throw EX3DNotFound("Cannot find event \"{}\" on node \"{}\"", name, NiceName());
}

TX3DFieldOrEvent& TX3DNode::FieldOrEvent(std::string_view name)
{
    if (TX3DFieldOrEvent* member = FindFieldOrEvent(name))
        return *member;
    throw EX3DNotFound("Cannot find field or event \"{}\" on node \"{}\"", name, NiceName());
}

TX3DField* TX3DNode::FieldSetByEvent(const TX3DEvent& event)
{
    // The field whose input this is, or null if it is an output or belongs to another node.
    return ExposedFieldOf(*this, event, true);
}

TX3DField* TX3DNode::FieldSendingEvent(const TX3DEvent& event)
{
    return ExposedFieldOf(*this, event, false);
}

TX3DFieldOrEvent& TX3DNode::AddFieldOrEvent(std::unique_ptr<TX3DFieldOrEvent> member)
{
    std::unique_ptr<TNodeAddedMembers>& addedMembers = NeedExtras().Added;
    if (!addedMembers)
        addedMembers = std::make_unique<TNodeAddedMembers>();
    TNodeAddedMembers& extras = *addedMembers;
    // The node now owns the member. Members may move its pointers as it grows, but not what they
    // point to, so the reference returned and the pointers in the lists by kind stay valid.
    TX3DFieldOrEvent& added = *extras.Members.emplace_back(std::move(member));
    added.NeedState().SetParent(this);

    (added.AsField() ? extras.Fields : extras.Events).Add(added);
    // A node field stands in two lists: among all fields, and here among those of its kind, which
    // lets SFNodeFields and MFNodeFields give it without a search.
    if (added.AsField() && added.Type() == TFieldType::SFNode)
        extras.SFNodeFields.push_back(&added);
    if (added.AsField() && added.Type() == TFieldType::MFNode)
        extras.MFNodeFields.push_back(&added);

    // What the member holds, or names weakly, now stands below this node.
    if (const TX3DField* field = added.AsField(); field && field->Is<TMFNode>()) {
        // Marks climb from a node through the ParentNode of the fields that hold it. Before
        // SetParent this member did not lead here, so a mark that its children already bear has to
        // be carried up now.
        const TMFNode& list = *field->As<TMFNode>();
        // A list counts if it has weak items itself or if a child has some further below; a single
        // node field counts only through its child.
        bool weakBelow = list.HasWeakItems();
        for (const TX3DNode* child : list)
            weakBelow = weakBelow || child->FWeakItemsBelow;
        if (weakBelow)
            MarkWeakItemsBelow();
    } else if (const TSFNode* link = field ? field->As<TSFNode>() : nullptr) {
        if (link->Child() && link->Child()->FWeakItemsBelow)
            MarkWeakItemsBelow();
    }
    return added;
}

TX3DFieldOrEvent& TX3DNode::AddCustomFieldOrEvent(std::unique_ptr<TX3DFieldOrEvent> member)
{
    // Set before the move, which leaves this pointer null.
    member->FIsInterfaceDeclaration = true;
    TX3DFieldOrEvent& added = AddFieldOrEvent(std::move(member));
    // Called once the member is in the lists, so that it can already be found by name.
    PostAddInterfaceDeclaration(added);
    return added;
}

std::span<const std::unique_ptr<TX3DFieldOrEvent>> TX3DNode::AddedMembers() const
{
    const TNodeAddedMembers* added = AddedMembersOf(FExtras);
    if (!added)
        return {};
    // Fields and events together, in the order they were added. Adding another member may
    // invalidate the span.
    return added->Members;
}

} // namespace tarn
