/*
 * Manages the description that each member reads its name, type, parent and scene through.
 * `FInfoKind` tells whether `FInfo` points at shared constant data, at a record of the send that
 * carries the value, or at a state that the member owns. `NeedState` moves a member from the first
 * kind to the last, and `TakeIsClauseNames` can move it back. Members that belong to no node are
 * built by `CreateFieldOrEvent` and `Clone`, which write the description into a state of the
 * member's own.
 */
#include "x3d/fields/FieldOrEvent.h"

#include "x3d/fields/MemberState.h"
#include "x3d/fields/VisitField.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/graph/Node.h"

#include <algorithm>
#include <utility>

namespace tarn {

namespace {

// The largest number that the signed 23-bit `FPosition` can hold, 4194303.
constexpr int MaxPosition = (1 << 22) - 1;

const TX3DField* ExposedFieldOf(const TX3DFieldOrEvent& member)
{
    const TX3DEvent* event = member.AsEvent();
    return event ? event->ParentExposedField() : nullptr;
}

std::unique_ptr<TX3DField> CreateUnnamedField(TFieldType type)
{
    switch (type) {
    case TFieldType::SFTime: return std::make_unique<TSFTime>();
    case TFieldType::SFInt32: return std::make_unique<TSFInt32>();
    case TFieldType::SFColor: return std::make_unique<TSFColor>();
    case TFieldType::SFColorRGBA: return std::make_unique<TSFColorRGBA>();
    case TFieldType::SFMatrix: return std::make_unique<TSFMatrix>();
    case TFieldType::MFTime: return std::make_unique<TMFTime>();
    case TFieldType::MFInt32: return std::make_unique<TMFInt32>();
    case TFieldType::MFColor: return std::make_unique<TMFColor>();
    case TFieldType::MFColorRGBA: return std::make_unique<TMFColorRGBA>();
    default:
        return VisitFieldType(
            type, []<class T>(std::type_identity<T>) -> std::unique_ptr<TX3DField> { return std::make_unique<T>(); });
    }
}

} // namespace

void TX3DFieldOrEvent::operator delete(TX3DFieldOrEvent* member, std::destroying_delete_t)
{
    // A destroying delete receives the member still alive, so its description can be read to
    // choose the destructor. The language then leaves both the destruction and the release of the
    // memory to this function, in that order.
    if (TX3DField* field = member->AsField())
        VisitField(*field, [](auto& typed) { std::destroy_at(&typed); });
    else
        std::destroy_at(member->AsEvent());
    ::operator delete(member);
}

bool TX3DFieldOrEvent::IsName(std::string_view name) const
{
    // An event of an exposed field is matched by way of the field, so the alternative names of the
    // field count too: "set_" followed by any name that the field answers to.
    if (const TX3DField* field = ExposedFieldOf(*this)) {
        if (AsEvent()->InEvent())
            return name.starts_with(InEventPrefix) && field->IsName(name.substr(InEventPrefix.size()));
        return name.ends_with(OutEventSuffix) && field->IsName(name.substr(0, name.size() - OutEventSuffix.size()));
    }

    const auto matches = [&](const TAlternativeName& alternative) { return alternative.Name == name; };
    // A member without a name has an empty X3D name, which an empty `name` must not match.
    return !name.empty() && (name == X3DName() || std::ranges::any_of(FInfo->AlternativeNames, matches));
}

std::string TX3DFieldOrEvent::NameForVersion(const TX3DVersion& version) const
{
    if (const TX3DField* field = ExposedFieldOf(*this))
        return ExposedEventName(field->NameForVersion(version), AsEvent()->InEvent());

    // The first alternative for the major version wins; with none, the X3D name is used.
    for (const TAlternativeName& alternative : FInfo->AlternativeNames)
        if (alternative.MajorVersion == version.Major)
            return std::string(alternative.Name);
    return std::string(X3DName());
}

std::string TX3DFieldOrEvent::NiceName() const
{
    const TX3DNode* node = ParentNode();
    return (node ? node->NiceName() + "." : "").append(X3DName().empty() ? "<not named field>" : X3DName());
}

TX3DNode* TX3DFieldOrEvent::ParentNode() const
{
    // A carried or own description records the parent itself. Only a shared one relies on the
    // offset: a member at address 1048 with offset 48 belongs to the node at 1000. That holds only
    // while the member lies inside the node at exactly that offset.
    if (const TPlacedInfo* placed = PlacedInfo())
        return placed->Parent;
    if (FInfo->Offset == 0)
        return nullptr;
    return reinterpret_cast<TX3DNode*>(reinterpret_cast<std::byte*>(const_cast<TX3DFieldOrEvent*>(this)) -
                                       FInfo->Offset);
}

TX3DEventsEngine* TX3DFieldOrEvent::Scene() const
{
    const TX3DNode* node = ParentNode();
    return node ? node->Scene() : nullptr;
}

std::optional<TX3DTime> TX3DFieldOrEvent::NextEventTime() const
{
    TX3DEventsEngine* scene = Scene();
    return scene ? std::optional(scene->NextEventTime()) : std::nullopt;
}

void TX3DFieldOrEvent::SetPositionInParent(int position)
{
    FPosition = std::clamp(position, NoPosition, MaxPosition);
}

std::span<const std::string> TX3DFieldOrEvent::IsClauseNames() const
{
    if (const TMemberState* state = State())
        return state->IsClauseNames;
    return {};
}

void TX3DFieldOrEvent::IsClauseNamesAdd(std::string name)
{
    NeedState().IsClauseNames.push_back(std::move(name));
}

void TX3DFieldOrEvent::IsClauseNamesAssign(std::vector<std::string> names)
{
    // Assigning no names to a member without a state must not allocate one.
    if (State() || !names.empty())
        NeedState().IsClauseNames = std::move(names);
}

std::vector<std::string> TX3DFieldOrEvent::TakeIsClauseNames()
{
    TMemberState* state = State();
    if (!state)
        return {};
    std::vector<std::string> names = std::exchange(state->IsClauseNames, {});
    // The names have been moved out by now, so the state can go if nothing else is left in it.
    // `SharedInfo` is read before the state that holds it is deleted.
    if (state->Plain(*this)) {
        FInfo = state->SharedInfo;
        FInfoKind = TInfoKind::Shared;
        delete state;
    }
    return names;
}

void TX3DFieldOrEvent::AssignPositionAndIsClauses(const TX3DFieldOrEvent& source)
{
    FPosition = source.FPosition;
    const auto names = source.IsClauseNames();
    IsClauseNamesAssign({names.begin(), names.end()});
}

std::unique_ptr<TX3DFieldOrEvent> TX3DFieldOrEvent::Clone() const
{
    auto copy = CreateFieldOrEvent(Type(), AccessType(), {});
    TMemberState& state = copy->NeedState();
    // Overwrites the whole description, including what must not be taken over. The name has to
    // view text that the copy keeps alive, the offset would lead to a node that does not contain
    // the copy, and the default is left to `Assign` below.
    static_cast<TFieldInfo&>(state) = *FInfo;
    // A name of the member's own is shared, not copied.
    const TMemberState* own = State();
    // Compares addresses, not text: after `Redeclare` the name may view the new description while
    // `OwnName` still holds the old string.
    state.OwnName =
        own && own->OwnName.Get().data() == X3DName().data() ? own->OwnName : TShared(std::string(X3DName()));
    state.Name = state.OwnName.Get();
    state.Offset = 0;
    state.DefaultField = nullptr;

    if (const TX3DField* field = AsField()) {
        state.AutomaticWeakLink = State() && State()->AutomaticWeakLink;
        copy->AsField()->Assign(*field);
    } else {
        copy->AssignPositionAndIsClauses(*this);
    }
    return copy;
}

// Without a state the address of `info` is kept, so it must outlive the member. With one, the
// description is overwritten in place, and the parent and IS clauses stay.
void TX3DFieldOrEvent::Redeclare(const TFieldInfo& info)
{
    if (TMemberState* state = State())
        static_cast<TFieldInfo&>(*state) = info;
    else
        FInfo = &info;

    if (TX3DField* field = AsField()) {
        // The copied description may bring a null `DefaultField`, as that is filled by the first
        // call of `Default`.
        if (TMemberState* state = State())
            state->DefaultField = &info.Default();
        field->CopyValue(info.Default());
    }
}

const TPlacedInfo* TX3DFieldOrEvent::PlacedInfo() const
{
    // Both other kinds point at a `TPlacedInfo`, since `TMemberState` derives from it.
    return FInfoKind == TInfoKind::Shared ? nullptr : static_cast<const TPlacedInfo*>(FInfo);
}

TMemberState* TX3DFieldOrEvent::State() const
{
    return FInfoKind == TInfoKind::Own ? const_cast<TMemberState*>(static_cast<const TMemberState*>(FInfo)) : nullptr;
}

TMemberState& TX3DFieldOrEvent::NeedState()
{
    // A carried value borrows its description from the stack of the sender, so it cannot be
    // swapped for a state here.
    if (FInfoKind == TInfoKind::Carried)
        throw EInternalError("The value {} was changed while it was being sent", NiceName());

    if (FInfoKind == TInfoKind::Shared) {
        // Everything is read while the member still counts as shared; `ParentNode` needs the old
        // offset for that. `FInfo` and `FInfoKind` change together at the end, so an exception
        // before then leaves the member as it was.
        auto state = std::make_unique<TMemberState>();
        static_cast<TFieldInfo&>(*state) = *FInfo;
        state->SharedInfo = FInfo;
        state->Parent = ParentNode();
        state->DefaultField = AsField() ? AsField()->DefaultValue() : nullptr;
        FInfo = state.release();
        FInfoKind = TInfoKind::Own;
    }
    return *State();
}

void TX3DFieldOrEvent::FreeState()
{
    delete State();
}

std::unique_ptr<TX3DFieldOrEvent> CreateFieldOrEvent(TFieldType type, TX3DAccessType access, std::string_view name)
{
    // A starting point for events of both directions. An event always enters the branch below,
    // where a state of its own receives the real type and access.
    static constinit const TFieldInfo blankEvent = {.Access = TX3DAccessType::atInputOnly};

    std::unique_ptr<TX3DFieldOrEvent> member;
    if (access == TX3DAccessType::atInputOnly || access == TX3DAccessType::atOutputOnly)
        member = std::make_unique<TX3DEvent>(blankEvent);
    else
        member = CreateUnnamedField(type);

    // An unnamed initialize-only field needs nothing of its own and keeps its shared description,
    // without an allocation.
    if (!name.empty() || access != TX3DAccessType::atInitializeOnly) {
        TMemberState& state = member->NeedState();
        state.OwnName = TShared(std::string(name));
        // `Name` is only a view, so it must be set from the string that the state keeps, not from
        // the argument.
        state.Name = state.OwnName.Get();
        state.Type = type;
        state.Access = access;
    }
    return member;
}

} // namespace tarn
