#pragma once

#include "base/SaidOnce.h"
#include "x3d/nodes/interpolation/AbstractCubicBezierInterpolatorNodeFields.h"

namespace tarn {

/// An interpolator that eases between keys. Item i of "controlPoints" holds the two inner points of a curve from (0, 0)
/// to (1, 1), which maps the linear progress from key i to the next onto the eased one.
class TAbstractCubicBezierInterpolatorNode : public TAbstractCubicBezierInterpolatorNodeFields {
public:
    /// Samples the curves ahead of the animation, or shares those of `source`. From then on they follow the field.
    void OptimizeControlPoints(const TAbstractCubicBezierInterpolatorNode* source = nullptr);

    /// The eased progress in a segment that has a control point.
    float CubicBezierValue(float fraction, size_t segment);

    void DeepCopyFrom(const TX3DNode& source, TX3DNodeDeepCopyState& state) override;

protected:
    /// `KeysAround`, eased. A segment without a control point stays linear.
    TKeyBlend EasedKeysAround(float fraction);

private:
    struct TCalculatedCurves;

    std::shared_ptr<const TCalculatedCurves> FCalculatedCurves;
    TSaidOnce FSlowWarningDone;
};

} // namespace tarn
