/*
 * Computes the value for a pair of keys, for events as well as for direct calls of `Interpolate`.
 * Events arrive with keys that the base class has chosen and checked; `Interpolate` does both by
 * itself through `KeysToInterpolate`. Either way `ValueAt` may index "keyValue" without a check.
 */
#include "x3d/nodes/interpolation/ValueInterpolators.h"

#include "base/Log.h"
#include "base/Scalar.h"
#include "math/Color.h"
#include "math/Quaternion.h"

namespace tarn {

namespace {

// At a single key the item is returned untouched, without rounding from a blend or a color
// conversion.
template <class T, class TLerp>
T Blend(const std::vector<T>& values, const TKeyBlend& keys, TLerp lerp)
{
    return keys.AtKey() ? values[keys.From] : T(lerp(keys.T, values[keys.From], values[keys.To]));
}

template <class T>
T Blend(const std::vector<T>& values, const TKeyBlend& keys)
{
    return Blend(values, keys, [](float t, const T& from, const T& to) { return Lerp(t, from, to); });
}

std::optional<TKeyBlend> KeysToInterpolate(const TAbstractCommonInterpolatorNode& node, float key,
                                           std::string_view valueName)
{
    // Must come first, since `KeysAround` needs at least one key.
    if (node.Key().empty()) {
        WritelnWarning("", "{} has no keys, cannot interpolate, returning {} = zero", node.Class().ClassName,
                       valueName);
        return std::nullopt;
    }

    const TKeyBlend keys = node.KeysAround(key);
    return node.CheckKeyValue(keys.To) ? std::optional(keys) : std::nullopt;
}

} // namespace

TVector3 TColorInterpolatorNode::ValueAt(const TKeyBlend& keys) const
{
    return Blend(KeyValue(), keys, LerpRgbInHsv);
}

TVector4 TOrientationInterpolatorNode::Interpolate(float key) const
{
    const auto keys = KeysToInterpolate(*this, key, "rotation");
    return keys ? ValueAt(*keys) : TVector4{};
}

TVector4 TOrientationInterpolatorNode::ValueAt(const TKeyBlend& keys) const
{
    const TVector4& from = KeyValue()[keys.From];
    const TVector4& to = KeyValue()[keys.To];
    // Here even the value of a single key goes through a quaternion, so its axis and angle may
    // come back in another form than in "keyValue".
    if (KeyValueQuaternions())
        return (keys.AtKey() ? Quaternion(from) : SLerp(keys.T, Quaternion(from), Quaternion(to))).ToAxisAngle();
    return keys.AtKey() ? from : SLerp(keys.T, from, to);
}

TVector3 TPositionInterpolatorNode::Interpolate(float key) const
{
    const auto keys = KeysToInterpolate(*this, key, "position");
    return keys ? ValueAt(*keys) : TVector3{};
}

TVector3 TPositionInterpolatorNode::ValueAt(const TKeyBlend& keys) const
{
    return Blend(KeyValue(), keys);
}

TVector2 TPositionInterpolator2DNode::ValueAt(const TKeyBlend& keys) const
{
    return Blend(KeyValue(), keys);
}

float TScalarInterpolatorNode::ValueAt(const TKeyBlend& keys) const
{
    // Blends in double precision, and rounds to float once at the end.
    return Blend(KeyValue(), keys, [](double t, double from, double to) { return Lerp(t, from, to); });
}

} // namespace tarn
