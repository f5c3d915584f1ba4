#pragma once

// The interpolators that have one item of "keyValue" for each key.

#include "x3d/nodes/interpolation/ColorInterpolatorNodeFields.h"
#include "x3d/nodes/interpolation/OrientationInterpolatorNodeFields.h"
#include "x3d/nodes/interpolation/PositionInterpolator2DNodeFields.h"
#include "x3d/nodes/interpolation/PositionInterpolatorNodeFields.h"
#include "x3d/nodes/interpolation/ScalarInterpolatorNodeFields.h"

namespace tarn {

/// Completes a class that has "keyValue", and a "value_changed" that sends `TValue`.
template <class TFields, class TValue>
class TValueInterpolator : public TFields {
public:
    size_t KeyValueCount() const final { return this->KeyValue().size(); }

protected:
    /// The keys have values.
    virtual TValue ValueAt(const TKeyBlend& keys) const = 0;

    void FractionReceived(float fraction, const TX3DTime& time, TPartialSend* partialSend) final
    {
        if (!this->EventValue_changed.SendNeeded())
            return;
        if (const auto keys = this->KeysToSend(fraction))
            this->EventValue_changed.Send(ValueAt(*keys), time, partialSend);
    }
};

/// Blends hue, saturation and value.
class TColorInterpolatorNode : public TValueInterpolator<TColorInterpolatorNodeFields, TVector3> {
protected:
    TVector3 ValueAt(const TKeyBlend& keys) const override;
};

class TOrientationInterpolatorNode : public TValueInterpolator<TOrientationInterpolatorNodeFields, TVector4> {
public:
    /// The axis and angle at a key, blended whatever "interpolation" says. Zero, with a warning, if there is no value.
    TVector4 Interpolate(float key) const;

protected:
    TVector4 ValueAt(const TKeyBlend& keys) const override;
};

class TPositionInterpolatorNode : public TValueInterpolator<TPositionInterpolatorNodeFields, TVector3> {
public:
    /// The position at a key, blended whatever "interpolation" says. Zero, with a warning, if there is no value.
    TVector3 Interpolate(float key) const;

protected:
    TVector3 ValueAt(const TKeyBlend& keys) const override;
};

class TPositionInterpolator2DNode : public TValueInterpolator<TPositionInterpolator2DNodeFields, TVector2> {
protected:
    TVector2 ValueAt(const TKeyBlend& keys) const override;
};

class TScalarInterpolatorNode : public TValueInterpolator<TScalarInterpolatorNodeFields, float> {
protected:
    float ValueAt(const TKeyBlend& keys) const override;
};

} // namespace tarn
