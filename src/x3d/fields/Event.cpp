/*
 * Delivers a value sent on an event to its owner and then to the listeners. The in-event of an
 * exposed field hands it to TX3DField::Receive, which may send it on through the out-event; other
 * events report to the node. Sends nest, so they share one depth counter. Listeners and the route
 * count live in a member state that is made when first written.
 */
#include "x3d/fields/Event.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "x3d/fields/MemberState.h"
#include "x3d/graph/Node.h"

namespace tarn {

namespace {

/// A cascade recurses for each route that it follows, and a file can chain any number of them.
constexpr int MaxCascadeDepth = 4000;

// Passing through an exposed field with both events takes two levels, one for each event.
int CascadeDepth = 0;

} // namespace

TX3DField* TX3DEvent::ParentExposedField() const
{
    const TMemberState* state = State();
    return state ? state->ParentExposedField : nullptr;
}

void TX3DEvent::Send(const TX3DField& value, const TX3DTime& time)
{
    if (CascadeDepth >= MaxCascadeDepth) {
        WritelnWarning("X3D", "Events are nested too deeply, dropping the one sent to {}", NiceName());
        return;
    }
    const TScopedValue deeper(CascadeDepth, CascadeDepth + 1);
    // A receiver may take the node out of the graph.
    const TNodeRef node = ParentNode();

    if (TX3DField* field = ParentExposedField()) {
        if (InEvent())
            field->Receive(value, time);
        else if (node)
            node->FieldReceived(*field, value, time);
    } else if (node) {
        node->EventReceived(*this, value, time);
    }

    // Asked for only now, so a listener that the node added while reacting is found even if there
    // was no state before.
    if (TMemberState* state = State())
        state->Listeners.ExecuteAll(*this, value, time);
}

void TX3DEvent::Send(const TX3DField& value)
{
    if (const auto time = NextEventTime())
        Send(value, *time);
}

void TX3DEvent::SendTemporary(TX3DField& value, const TX3DTime& time, TPartialSend* partialSend)
{
    // The value may be a member of the node, and its borrowed name is the node's too.
    const TNodeRef node = ParentNode();
    // Declared after `node`, so it is undone first, while the node that may own the value is still
    // held.
    const TCarrierGuard carrier(value, *this, partialSend);
    Send(value, time);
}

bool TX3DEvent::SendNeeded() const
{
    const TMemberState* state = State();
    return state && !state->Listeners.IsEmpty();
}

void TX3DEvent::AddNotification(const TX3DEventReceive& receiver)
{
    NeedState().Listeners.Add(receiver);
}

void TX3DEvent::RemoveNotification(const TX3DEventReceive& receiver)
{
    // Without a state there are no listeners, and none is made just to remove one.
    if (TMemberState* state = State())
        state->Listeners.Remove(receiver);
}

int TX3DEvent::InternalRouteCount() const
{
    const TMemberState* state = State();
    return state ? state->RouteCount : 0;
}

void TX3DEvent::ChangeInternalRouteCount(int difference)
{
    NeedState().RouteCount += difference;
}

// For `translation` this gives `set_translation` as input and `translation_changed` as output.
std::string ExposedEventName(std::string_view fieldName, bool inEvent)
{
    return inEvent ? std::string(InEventPrefix).append(fieldName) : std::string(fieldName).append(OutEventSuffix);
}

std::unique_ptr<TX3DEvent> CreateEvent(TFieldType type, std::string_view name, bool inEvent)
{
    const auto access = inEvent ? TX3DAccessType::atInputOnly : TX3DAccessType::atOutputOnly;
    return std::unique_ptr<TX3DEvent>(CreateFieldOrEvent(type, access, name).release()->AsEvent());
}

} // namespace tarn
