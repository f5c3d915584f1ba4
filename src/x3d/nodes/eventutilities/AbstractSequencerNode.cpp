/*
 * Turns fraction, next and previous events into the index of a key, and has the concrete sequencer
 * send the value for it. KeySelectedBy only chooses; EventReceived remembers the choice and
 * decides whether to send.
 */
#include "x3d/nodes/eventutilities/AbstractSequencerNode.h"

#include "base/Log.h"
#include "x3d/graph/KeyRange.h"

namespace tarn {

bool TAbstractSequencerNode::CheckKeyValue(size_t index, size_t valueCount) const
{
    if (valueCount != Key().size())
        WritelnWarning("VRML/X3D", "{} node: key and keyValue fields should have the same size", X3DType());
    // With 3 keys and 2 values, index 2 is refused although it is a valid key.
    return index < valueCount;
}

std::optional<size_t> TAbstractSequencerNode::KeySelectedBy(const TX3DEvent& event, const TX3DField& value) const
{
    const size_t count = Key().size();
    if (count == 0)
        return std::nullopt;

    // Range indexes 0 and 1 both select key 0, and 3 selects key 2. The lower limit of 1 keeps the
    // unsigned subtraction from wrapping.
    if (&event == &EventSet_fraction)
        return std::max<size_t>(KeyRange(Key(), value.As<TSFFloat>()->Value()).Index, 1) - 1;

    // The current key may lie beyond a list that has shrunk since.
    if (&event == &EventNext && value.As<TSFBool>()->Value())
        return FCurrentKey && *FCurrentKey + 1 < count ? *FCurrentKey + 1 : 0;
    // An unset key compares as less than 0, so it wraps to the last key just as key 0 does. With 3
    // keys, 2 gives 1, and a stale 5 gives 2.
    if (&event == &EventPrevious && value.As<TSFBool>()->Value())
        return (FCurrentKey > 0u ? std::min(*FCurrentKey, count) : count) - 1;
    return std::nullopt;
}

void TAbstractSequencerNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TAbstractSequencerNodeFields::EventReceived(event, value, time);

    const auto key = KeySelectedBy(event, value);
    // Selecting the current key again sends nothing, unless continuous sending is forced.
    if (key && (key != FCurrentKey || ForceContinuousValue_changed())) {
        FCurrentKey = key;
        SendValueChanged(*key, time, value.InternalPartialSend());
    }
}

} // namespace tarn
