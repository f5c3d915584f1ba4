/*
 * Finds the pair of keys around a fraction, and passes a received fraction on to the derived class
 * if there are keys.
 */
#include "x3d/nodes/interpolation/AbstractInterpolatorNode.h"

namespace tarn {

TKeyBlend TAbstractInterpolatorNode::KeysAround(float fraction) const
{
    const auto [index, t] = KeyRange(fraction);
    if (index == 0)
        return {};
    // Past the end: with 3 keys, index 3 gives key 2 alone, while index 1 blends keys 0 and 1.
    if (index == Key().size())
        return {index - 1, index - 1};
    return {index - 1, index, t};
}

void TAbstractInterpolatorNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TAbstractInterpolatorNodeFields::EventReceived(event, value, time);
    if (&event == &EventSet_fraction && !Key().empty())
        FractionReceived(value.As<TSFFloat>()->Value(), time, value.InternalPartialSend());
}

} // namespace tarn
