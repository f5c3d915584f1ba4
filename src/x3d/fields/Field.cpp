/*
 * Assigns values to fields and spreads the news of a change. When SendsByEvent holds, Send goes
 * through the in-event if there is one, and Receive then assigns the value, passes it to the
 * out-event or the node, and tells the scene. Otherwise Send assigns directly and calls Changed.
 * The own default, the change kind and the two events sit in a member state made on demand;
 * without it, readers fall back to the ordinary answer.
 */
#include "x3d/fields/Field.h"

#include "x3d/Errors.h"
#include "x3d/fields/MemberState.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/graph/Node.h"

#include <array>

namespace tarn {

namespace {

// XFAny has to stay the last type: its number serves as the count of the types before it.
constexpr size_t FieldTypeCount = static_cast<size_t>(TFieldType::XFAny);

template <size_t... Types>
constexpr std::array<TFieldInfo, FieldTypeCount> MakeUnnamedInfos(std::index_sequence<Types...>)
{
    return {TFieldInfo{.Type = static_cast<TFieldType>(Types)}...};
}

constinit const auto UnnamedInfos = MakeUnnamedInfos(std::make_index_sequence<FieldTypeCount>());

} // namespace

// The type is used as an index into the table, so it must be a concrete one, below XFAny.
TX3DField::TX3DField(TFieldType type) : TX3DFieldOrEvent(UnnamedInfos[static_cast<size_t>(type)]) {}

std::unique_ptr<TX3DField> CreateField(TFieldType type, std::string_view name, bool exposed)
{
    const auto access = exposed ? TX3DAccessType::atInputOutput : TX3DAccessType::atInitializeOnly;
    return std::unique_ptr<TX3DField>(CreateFieldOrEvent(type, access, name).release()->AsField());
}

void TX3DField::CheckAssignable(const TX3DField& source) const
{
    if (BaseType(Type()) != BaseType(source.Type()))
        throw EX3DFieldAssignInvalidClass("Cannot assign VRML/X3D field {} ({}) from {} ({})", X3DName(), X3DType(),
                                          source.X3DName(), source.X3DType());
}

void TX3DField::AssignValue(const TX3DField& source)
{
    CheckAssignable(source);
    FValueFromIsClause = false;

    // A value sent as part of a blend is added to the blend if this type can be interpolated. A
    // full value ends any blend under way.
    if (TPartialSend* partialSend = source.InternalPartialSend()) {
        if (CanAssignLerp())
            AddPartial(source, *partialSend);
    } else {
        InternalRemovePartial();
    }
    CopyValue(source);
}

void TX3DField::Assign(const TX3DField& source)
{
    CheckAssignable(source);
    CopyValue(source);
    AssignMarks(source);

    // Compares addresses, not values: fields that share one default object need no copy of it.
    if (source.DefaultValue() != DefaultValue())
        SetOwnDefault(source.DefaultValue());
}

void TX3DField::AssignMarks(const TX3DField& source)
{
    AssignPositionAndIsClauses(source);
    FValueFromIsClause = source.FValueFromIsClause;

    if (Exposed())
        for (const bool inEvent : {true, false})
            if (const TX3DEvent* event = source.ExistingExposedEvent(inEvent))
                ExposedEvent(inEvent).AssignPositionAndIsClauses(*event);
}

std::unique_ptr<TX3DField> TX3DField::ValueCopy() const
{
    auto copy = CreateField(Type());
    // Set before the value is copied, so the copy holds its node by a weak link from the start.
    if (Info().Flags.WeakLink)
        copy->As<TSFNode>()->SetWeakLink(true);
    copy->CopyValue(*this);
    return copy;
}

const TX3DField* TX3DField::DefaultValue() const
{
    const bool fromClass = !PlacedInfo() && Info().Offset != 0;
    return fromClass ? &Info().Default() : Info().DefaultField;
}

void TX3DField::SetOwnDefault(const TX3DField* value)
{
    TMemberState& state = NeedState();
    // The copy is made before the old default is released, so `value` may be that old default
    // itself.
    state.OwnDefault = value ? value->ValueCopy() : nullptr;
    state.DefaultField = state.OwnDefault.get();
}

void TX3DField::AssignDefaultValueFromValue()
{
    SetOwnDefault(this);
}

void TX3DField::UnassignDefaultValue()
{
    if (DefaultValue())
        SetOwnDefault(nullptr);
}

void TX3DField::Send(const TX3DField& value)
{
    if (SendsByEvent()) {
        const TX3DTime time = Scene()->NextEventTime();
        if (TX3DEvent* event = ExistingExposedEvent(true))
            event->Send(value, time);
        else
            Receive(value, time);
    } else if (!AbortAssignValue(value)) {
        // Compared before the assignment, which would make the two equal. Without a scene nobody
        // is told, so the comparison is skipped.
        const bool wasEqual = Scene() && FastEqualsValue(value);
        AssignValue(value);
        if (!wasEqual)
            Changed();
    }
}

void TX3DField::SendTemporary(TX3DField& value, TPartialSend* partialSend)
{
    const TCarrierGuard carrier(value, *this, partialSend);
    Send(value);
}

void TX3DField::Receive(const TX3DField& value, const TX3DTime& time)
{
    const TNodeRef node = ParentNode();
    // An input is dropped whole here: no assignment, no output and no report to the scene.
    if (!ExposedEventsLinked() || (node && node->IgnoresInput(*this, value, time)) || AbortAssignValue(value))
        return;

    const bool wasEqual = FastEqualsValue(value);
    AssignValue(value);

    // The out-event tells the node by itself, so the direct call is only for a field without one.
    // Both happen even when the value is the same; only Changed depends on a difference.
    if (TX3DEvent* event = ExistingExposedEvent(false))
        event->Send(value, time);
    else if (node)
        node->FieldReceived(*this, value, time);

    // A partial value is reported when the blend is applied.
    if (!wasEqual && !PartialToBeApplied())
        Changed();
}

void TX3DField::Changed()
{
    if (TX3DEventsEngine* scene = Scene())
        scene->InternalChangedField(*this, ChangeAlways());
}

void TX3DField::SetChangeAlways(TX3DChange change)
{
    if (change != ChangeAlways())
        NeedState().Change = change;
}

TX3DEvent& TX3DField::ExposedEvent(bool inEvent)
{
    if (!Exposed())
        throw EInternalError("The field {} is not exposed, and so has no events", NiceName());

    TMemberState& state = NeedState();
    std::unique_ptr<TX3DEvent>& event = inEvent ? state.EventIn : state.EventOut;
    // Made on first request, then kept by the state. It gets the parent of the field and a pointer
    // back, by which TX3DEvent::Send finds the field.
    if (!event) {
        event = CreateEvent(Type(), ExposedEventName(X3DName(), inEvent), inEvent);
        event->State()->Parent = state.Parent;
        event->State()->ParentExposedField = this;
    }
    return *event;
}

TX3DEvent* TX3DField::ExistingExposedEvent(bool inEvent) const
{
    const TMemberState* state = State();
    return state ? (inEvent ? state->EventIn : state->EventOut).get() : nullptr;
}

bool TX3DField::ExposedEventsLinked() const
{
    const TMemberState* state = State();
    // Linked is the default, so a field without a state counts as linked.
    return !state || state->ExposedEventsLinked;
}

void TX3DField::SetExposedEventsLinked(bool linked)
{
    if (linked != ExposedEventsLinked())
        NeedState().ExposedEventsLinked = linked;
}

} // namespace tarn
