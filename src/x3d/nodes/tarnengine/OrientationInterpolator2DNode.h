#pragma once

#include "base/Scalar.h"
#include "x3d/nodes/interpolation/ValueInterpolators.h"
#include "x3d/nodes/tarnengine/OrientationInterpolator2DNodeFields.h"

namespace tarn {

/// Turns around one fixed axis, the shorter way from angle to angle.
class TOrientationInterpolator2DNode : public TValueInterpolator<TOrientationInterpolator2DNodeFields, TVector4> {
protected:
    TVector4 ValueAt(const TKeyBlend& keys) const override
    {
        const float from = KeyValue()[keys.From];
        return Vector4(Axis(), keys.AtKey() ? from : AngleLerp(keys.T, from, KeyValue()[keys.To]));
    }
};

} // namespace tarn
