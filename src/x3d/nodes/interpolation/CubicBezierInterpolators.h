#pragma once

#include "x3d/nodes/interpolation/CubicBezier2DOrientationInterpolatorNodeFields.h"
#include "x3d/nodes/interpolation/CubicBezierCoordinateInterpolatorNodeFields.h"
#include "x3d/nodes/interpolation/CubicBezierPositionInterpolatorNodeFields.h"
#include "x3d/nodes/interpolation/ListOutput.h"

namespace tarn {

/// Turns around "axis". A key without a value counts as angle 0.
class TCubicBezier2DOrientationInterpolatorNode : public TCubicBezier2DOrientationInterpolatorNodeFields {
protected:
    void FractionReceived(float fraction, const TX3DTime& time, TPartialSend* partialSend) override;
};

/// A key without a value counts as the origin.
class TCubicBezierPositionInterpolatorNode : public TCubicBezierPositionInterpolatorNodeFields {
protected:
    void FractionReceived(float fraction, const TX3DTime& time, TPartialSend* partialSend) override;
};

/// Sends empty lists when there are fewer points than keys.
class TCubicBezierCoordinateInterpolatorNode : public TCubicBezierCoordinateInterpolatorNodeFields {
protected:
    void FractionReceived(float fraction, const TX3DTime& time, TPartialSend* partialSend) override;

private:
    std::span<const TVector3> Frame(size_t key) const;

    TListOutput<TMFVec3f> FOutput;
};

} // namespace tarn
