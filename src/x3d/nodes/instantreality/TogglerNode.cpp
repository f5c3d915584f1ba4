/*
 * Turns the three input events into values sent to "status", so that one place, `FieldReceived`,
 * handles each change whether it comes by an event or by a field. That method then updates the
 * opposite field and sends the output events.
 */
#include "x3d/nodes/instantreality/TogglerNode.h"

namespace tarn {

namespace {

/// Unlike `TSFBool::Send` it keeps the time stamp, by which loops of routes are ended.
void SendToInput(TSFBool& field, bool value, const TX3DField& cause, const TX3DTime& time)
{
    TSFBool carrier(value);
    field.EventIn().SendTemporary(carrier, time, cause.InternalPartialSend());
}

} // namespace

void TTogglerNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TTogglerNodeFields::EventReceived(event, value, time);
    if (&event == &EventToggle)
        SendToInput(FdStatus, !Status(), value, time);
    else if (&event == &EventSet || &event == &EventReset)
        SendToInput(FdStatus, &event == &EventSet, value, time);
}

void TTogglerNode::FieldReceived(TX3DField& field, const TX3DField& value, const TX3DTime& time)
{
    TTogglerNodeFields::FieldReceived(field, value, time);
    // Equal values mean that one field has changed and the other has not followed yet. Sending to
    // the other comes back here, finds them opposite and stops.
    if (!IsStatusField(field) || Status() != NotStatus())
        return;

    SendToInput(&field == &FdStatus ? FdNotStatus : FdStatus, !Status(), value, time);
    EventChanged.Send(true, time, value.InternalPartialSend());
    (Status() ? EventOn : EventOff).Send(true, time, value.InternalPartialSend());
}

bool TTogglerNode::IgnoresInput(TX3DField& field, const TX3DField& value, const TX3DTime& time)
{
    return (IsStatusField(field) && !Enabled()) || TTogglerNodeFields::IgnoresInput(field, value, time);
}

} // namespace tarn
