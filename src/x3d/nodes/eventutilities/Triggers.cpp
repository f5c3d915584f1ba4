/*
 * Turns a received event into further events or a changed field. Each handler first lets its base
 * class have the event, then tells its input by comparing addresses, since events of every kind
 * arrive through the same method. Whatever is sent directly takes over the time and the partial
 * send of the input.
 */
#include "x3d/nodes/eventutilities/Triggers.h"

namespace tarn {

void TBooleanFilterNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TBooleanFilterNodeFields::EventReceived(event, value, time);
    if (&event != &EventSet_boolean)
        return;

    // TRUE goes out as TRUE through inputTrue and as FALSE through inputNegate; FALSE goes out as
    // FALSE through inputFalse and as TRUE through inputNegate.
    const bool input = value.As<TSFBool>()->Value();
    (input ? EventInputTrue : EventInputFalse).Send(input, time, value.InternalPartialSend());
    EventInputNegate.Send(!input, time, value.InternalPartialSend());
}

void TBooleanToggleNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TBooleanToggleNodeFields::EventReceived(event, value, time);
    // FALSE leaves the state alone, so TRUE, FALSE, TRUE flips it twice and not three times.
    if (&event == &EventSet_boolean && value.As<TSFBool>()->Value())
        SetToggle(!Toggle());
}

void TBooleanTriggerNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TBooleanTriggerNodeFields::EventReceived(event, value, time);
    if (&event == &EventSet_triggerTime)
        EventTriggerTrue.Send(true, time, value.InternalPartialSend());
}

void TIntegerTriggerNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TIntegerTriggerNodeFields::EventReceived(event, value, time);
    if (&event == &EventSet_boolean)
        EventTriggerValue.Send(IntegerKey(), time, value.InternalPartialSend());
}

void TTimeTriggerNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TTimeTriggerNodeFields::EventReceived(event, value, time);
    if (&event == &EventSet_boolean)
        EventTriggerTime.Send(time.Seconds, time, value.InternalPartialSend());
}

void TValueTriggerNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TValueTriggerNodeFields::EventReceived(event, value, time);
    // FALSE and a disabled node both end here, before a field is looked at.
    if (&event != &EventTrigger || !value.As<TSFBool>()->Value() || !Enabled())
        return;

    for (TX3DField& field : Fields()) {
        if (!field.IsInterfaceDeclaration() || !field.Exposed())
            continue;

        // The field itself cannot carry the partial send, and a receiver may change it.
        const auto carrier = CreateField(field.Type());
        carrier->AssignValue(field);
        field.EventOut().SendTemporary(*carrier, time, value.InternalPartialSend());
    }
}

} // namespace tarn
