/*
 * Eases the progress between two keys along a cubic Bezier curve. Each curve is sampled into a
 * polyline, and a progress x is looked up there to give the eased y. The polylines are kept
 * together with the control points they were made from, so a change of the field is noticed at the
 * next lookup. Copies of a node may share them.
 */
#include "x3d/nodes/interpolation/AbstractCubicBezierInterpolatorNode.h"

#include "base/Log.h"
#include "base/Scalar.h"
#include "math/Bezier.h"

namespace tarn {

namespace {

/// An easing curve is followed as a polyline of this many pieces.
constexpr size_t CurvePieces = 10;

using TCalculatedCurve = std::array<TVector2, CurvePieces + 1>;

TCalculatedCurve CalculatedCurve2D(const TVector4& controlPoint)
{
    const TCubicBezier2DPoints points = {
        {{0, 0}, {controlPoint.X, controlPoint.Y}, {controlPoint.Z, controlPoint.W}, {1, 1}}};

    TCalculatedCurve curve;
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i] = CubicBezier2D(float(double(i) / CurvePieces), points);
    return curve;
}

// Progress before the first sample or after the last takes the y of that end.
float CubicBezierPercent(float x, const TCalculatedCurve& curve)
{
    if (x <= curve.front().X)
        return curve.front().Y;
    if (x >= curve.back().X)
        return curve.back().Y;

    // Not a standard search: with control points outside the unit square the samples are not sorted.
    size_t low = 0;
    size_t high = CurvePieces;
    // Holds throughout: x is above the X of `low` and not above that of `high`, so the last piece
    // spans x even if the samples are unsorted. With samples at 0, 0.1 and so on up to 1, x = 0.25
    // narrows 0..10 to 0..5, 2..5 and 2..3, and t is about 0.5.
    while (high - low > 1) {
        const size_t middle = (low + high) / 2;
        (x <= curve[middle].X ? high : low) = middle;
    }

    const double width = double(curve[high].X) - curve[low].X;
    const double t = width > 0 ? (double(x) - curve[low].X) / width : 0;
    return Lerp(float(t), curve[low].Y, curve[high].Y);
}

} // namespace

struct TAbstractCubicBezierInterpolatorNode::TCalculatedCurves {
    explicit TCalculatedCurves(const TMFVec4f& controlPoints)
    {
        ControlPoints.ShareValue(controlPoints);
        for (const TVector4& controlPoint : controlPoints.Items())
            Curves.push_back(CalculatedCurve2D(controlPoint));
    }

    /// Shares the array of the node's field, until that is changed in any way.
    TMFVec4f ControlPoints;
    std::vector<TCalculatedCurve> Curves;
};

void TAbstractCubicBezierInterpolatorNode::OptimizeControlPoints(const TAbstractCubicBezierInterpolatorNode* source)
{
    if (source && source->FCalculatedCurves)
        FCalculatedCurves = source->FCalculatedCurves;
    else
        FCalculatedCurves = std::make_shared<TCalculatedCurves>(FdControlPoints);
}

float TAbstractCubicBezierInterpolatorNode::CubicBezierValue(float fraction, size_t segment)
{
    if (!FCalculatedCurves) {
        WritelnWarningOnce(FSlowWarningDone,
                           "Using CubicBezierXxxInterpolator without calling OptimizeControlPoints beforehand, this is "
                           "slow. Better call OptimizeControlPoints once the FdControlPoints is settled.");
        return CubicBezierPercent(fraction, CalculatedCurve2D(ControlPoints().at(segment)));
    }

    // Makes a new set of curves instead of altering the old one, which other nodes may still use.
    if (!FCalculatedCurves->ControlPoints.SharesValueWith(FdControlPoints))
        OptimizeControlPoints();
    return CubicBezierPercent(fraction, FCalculatedCurves->Curves.at(segment));
}

void TAbstractCubicBezierInterpolatorNode::DeepCopyFrom(const TX3DNode& source, TX3DNodeDeepCopyState& state)
{
    // The fields must be copied first, because the curves are sampled from them when the source
    // has none to share.
    TAbstractCubicBezierInterpolatorNodeFields::DeepCopyFrom(source, state);
    OptimizeControlPoints(NodeCast<TAbstractCubicBezierInterpolatorNode>(&source));
}

TKeyBlend TAbstractCubicBezierInterpolatorNode::EasedKeysAround(float fraction)
{
    TKeyBlend keys = KeysAround(fraction);
    if (!keys.AtKey() && keys.From < ControlPoints().size())
        keys.T = CubicBezierValue(keys.T, keys.From);
    return keys;
}

} // namespace tarn
