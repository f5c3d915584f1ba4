/*
 * Computes the outputs of the eased interpolators. Each one skips the work if its output is not
 * needed, gets the eased keys, and blends the values of the two. Missing values are replaced or
 * give empty lists, so there is no warning as in the linear interpolators.
 */
#include "x3d/nodes/interpolation/CubicBezierInterpolators.h"

#include "base/Lists.h"
#include "base/Scalar.h"

namespace tarn {

namespace {

template <class T>
T ItemOrZero(const std::vector<T>& values, size_t index)
{
    return index < values.size() ? values[index] : T{};
}

} // namespace

void TCubicBezier2DOrientationInterpolatorNode::FractionReceived(float fraction, const TX3DTime& time,
                                                                 TPartialSend* partialSend)
{
    if (!EventValue_changed.SendNeeded())
        return;

    const TKeyBlend keys = EasedKeysAround(fraction);
    const float from = ItemOrZero(KeyValue(), keys.From);
    const float angle = keys.AtKey() ? from : AngleLerp(keys.T, from, ItemOrZero(KeyValue(), keys.To));
    EventValue_changed.Send(Vector4(Axis(), angle), time, partialSend);
}

void TCubicBezierPositionInterpolatorNode::FractionReceived(float fraction, const TX3DTime& time,
                                                            TPartialSend* partialSend)
{
    if (!EventValue_changed.SendNeeded())
        return;

    const TKeyBlend keys = EasedKeysAround(fraction);
    // At a single key both ends are the same item and T is 0, so this gives that item.
    const TVector3 position = Lerp(keys.T, ItemOrZero(KeyValue(), keys.From), ItemOrZero(KeyValue(), keys.To));
    EventValue_changed.Send(position, time, partialSend);
}

std::span<const TVector3> TCubicBezierCoordinateInterpolatorNode::Frame(size_t key) const
{
    // With 12 points and 4 keys each key has 3 points, and those of key 2 start at item 6. The
    // division needs a key, which is certain here because fractions are passed on only if there
    // are keys.
    const size_t count = KeyValue().size() / Key().size();
    return std::span(KeyValue()).subspan(key * count, count);
}

void TCubicBezierCoordinateInterpolatorNode::FractionReceived(float fraction, const TX3DTime& time,
                                                              TPartialSend* partialSend)
{
    if (!EventValue_changed.SendNeeded())
        return;

    const TKeyBlend keys = EasedKeysAround(fraction);
    FOutput.Send(EventValue_changed, time, partialSend,
                 [&](std::vector<TVector3>& points) { AssignLerp(points, keys.T, Frame(keys.From), Frame(keys.To)); });
}

} // namespace tarn
