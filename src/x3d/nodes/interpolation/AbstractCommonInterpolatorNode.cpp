/*
 * Chooses the keys to blend for a fraction, and refuses with a warning when "keyValue" has no
 * value for them.
 */
#include "x3d/nodes/interpolation/AbstractCommonInterpolatorNode.h"

#include "base/Log.h"

namespace tarn {

bool TAbstractCommonInterpolatorNode::CheckKeyValue(size_t index) const
{
    if (index < KeyValueCount())
        return true;

    WritelnWarning("", "Not enough key values for interpolator \"{}\"", NiceName());
    return false;
}

std::optional<TKeyBlend> TAbstractCommonInterpolatorNode::KeysToSend(float fraction) const
{
    TKeyBlend keys = KeysAround(fraction);
    if (Interpolation() == TInterpolation::inStep)
        keys = {keys.From, keys.From};
    // `To` is never below `From`, so checking it covers both.
    return CheckKeyValue(keys.To) ? std::optional(keys) : std::nullopt;
}

} // namespace tarn
