/*
 * Gives each field type an event class that accepts a bare value. The value is wrapped in a field
 * on the stack, which SendTemporary dresses up as coming from this event and passes to the node
 * and the listeners. The base overloads are brought in by name, since the ones declared here would
 * otherwise hide them. TXFAnyEvent stays the plain base class, as it has no single field type to
 * wrap a value in.
 */
#pragma once

#include "x3d/fields/Event.h"
#include "x3d/fields/MultipleFields.h"
#include "x3d/fields/NodeFields.h"
#include "x3d/fields/SingleFields.h"
#include "x3d/fields/SpecialFields.h"

namespace tarn {

/// An event that can also be sent a plain value instead of a field.
template <class TField>
class TTypedEvent : public TX3DEvent {
public:
    using TX3DEvent::Send;
    using TX3DEvent::TX3DEvent;

    // Receivers see the carrier as if it were a field of the node, with the name and parent of
    // this event. `partialSend` is passed on for blending and may be null.
    void Send(typename TField::TArgument value, const TX3DTime& time, TPartialSend* partialSend = nullptr)
    {
        // Destroyed when the call returns, so a receiver has to copy what it wants to keep.
        TField carrier(std::move(value));
        SendTemporary(carrier, time, partialSend);
    }

    /// Sends with the scene's next time stamp; does nothing outside a scene.
    void Send(typename TField::TArgument value)
    {
        // Without a time stamp the value is dropped before a carrier is made.
        if (const auto time = NextEventTime())
            Send(std::move(value), *time);
    }
};

using TSFBoolEvent = TTypedEvent<TSFBool>;
using TSFFloatEvent = TTypedEvent<TSFFloat>;
using TSFDoubleEvent = TTypedEvent<TSFDouble>;
using TSFTimeEvent = TTypedEvent<TSFTime>;
using TSFLongEvent = TTypedEvent<TSFLong>;
using TSFInt32Event = TTypedEvent<TSFInt32>;
using TSFStringEvent = TTypedEvent<TSFString>;
using TSFVec2fEvent = TTypedEvent<TSFVec2f>;
using TSFVec3fEvent = TTypedEvent<TSFVec3f>;
using TSFVec4fEvent = TTypedEvent<TSFVec4f>;
using TSFVec2dEvent = TTypedEvent<TSFVec2d>;
using TSFVec3dEvent = TTypedEvent<TSFVec3d>;
using TSFVec4dEvent = TTypedEvent<TSFVec4d>;
using TSFColorEvent = TTypedEvent<TSFColor>;
using TSFColorRGBAEvent = TTypedEvent<TSFColorRGBA>;
using TSFRotationEvent = TTypedEvent<TSFRotation>;
using TSFMatrix3fEvent = TTypedEvent<TSFMatrix3f>;
using TSFMatrix4fEvent = TTypedEvent<TSFMatrix4f>;
using TSFMatrix3dEvent = TTypedEvent<TSFMatrix3d>;
using TSFMatrix4dEvent = TTypedEvent<TSFMatrix4d>;
using TSFNodeEvent = TTypedEvent<TSFNode>;
using TSFImageEvent = TTypedEvent<TSFImage>;
using TMFBoolEvent = TTypedEvent<TMFBool>;
using TMFFloatEvent = TTypedEvent<TMFFloat>;
using TMFDoubleEvent = TTypedEvent<TMFDouble>;
using TMFTimeEvent = TTypedEvent<TMFTime>;
using TMFLongEvent = TTypedEvent<TMFLong>;
using TMFInt32Event = TTypedEvent<TMFInt32>;
using TMFStringEvent = TTypedEvent<TMFString>;
using TMFVec2fEvent = TTypedEvent<TMFVec2f>;
using TMFVec3fEvent = TTypedEvent<TMFVec3f>;
using TMFVec4fEvent = TTypedEvent<TMFVec4f>;
using TMFVec2dEvent = TTypedEvent<TMFVec2d>;
using TMFVec3dEvent = TTypedEvent<TMFVec3d>;
using TMFVec4dEvent = TTypedEvent<TMFVec4d>;
using TMFColorEvent = TTypedEvent<TMFColor>;
using TMFColorRGBAEvent = TTypedEvent<TMFColorRGBA>;
using TMFRotationEvent = TTypedEvent<TMFRotation>;
using TMFMatrix3fEvent = TTypedEvent<TMFMatrix3f>;
using TMFMatrix4fEvent = TTypedEvent<TMFMatrix4f>;
using TMFMatrix3dEvent = TTypedEvent<TMFMatrix3d>;
using TMFMatrix4dEvent = TTypedEvent<TMFMatrix4d>;
using TMFNodeEvent = TTypedEvent<TMFNode>;
using TXFAnyEvent = TX3DEvent;

} // namespace tarn
