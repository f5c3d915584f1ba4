/*
 * Reads keyframe times and easing curves, answers where a time falls among the keyframes, and
 * hooks finished nodes up to an animation's sensor. Times are checked to be ascending as they are
 * read, and the binary searches here depend on that. Curves become control points in the unit
 * square, so that a segment's linear progress can be eased without knowing its times or values.
 */
#include "formats/spine/Keyframes.h"

#include "base/Log.h"
#include "base/Scalar.h"
#include "base/json/Json.h"
#include "formats/spine/SpineReadError.h"
#include "math/Bezier.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/time/TimeSensorNode.h"

#include <algorithm>
#include <array>

namespace tarn::spine {
namespace {

// A segment of no length or no change in value gives 0 instead of a division by zero.
double MapRangeTo01OrZero(double x, float begin, float end)
{
    return SameValue(begin, end) ? 0 : (x - begin) / (double{end} - begin);
}

TCurveControlPoint ReadCurveControlPoint(std::string_view label, const TJsonItemObject& keyframe, bool normalize,
                                         int components, float t0, float t1, const TVector4* v0, const TVector4* v1)
{
    const TJsonItemArray* curve = keyframe.FindArray("curve");
    if (!curve)
        return LinearCurve;

    const auto time = [&](size_t i) {
        const double x = TJson::GetNumber(&(*curve)[i], 0);
        return float(normalize ? MapRangeTo01OrZero(x, t0, t1) : x);
    };
    const auto value = [&](size_t i, int component) {
        const double y = TJson::GetNumber(&(*curve)[i], 0);
        return float(normalize && v0 && v1 ? MapRangeTo01OrZero(y, (*v0)[component], (*v1)[component]) : y);
    };

    // A deformation has one curve for all its numbers, in front of whatever follows.
    const bool firstFour = !v0 && curve->size() > 4;
    if (curve->size() != 4 && curve->size() != 4 * size_t(components) && !firstFour) {
        WritelnWarning("Spine", "Curve interpolation of \"{}\" is an array with {} elements (expected 4 or {})", label,
                       curve->size(), 4 * components);
        return LinearCurve;
    }
    // The numbers run time, value, time, value. Normalized between times 1 and 3 and values 10 and
    // 20, the curve 1.5, 10, 2.5, 20 becomes (0.25, 0, 0.75, 1).
    TCurveControlPoint result(time(0), value(1, 0), time(2), value(3, 0));
    if (curve->size() == 4 || firstFour)
        return result;

    // Each component has its own curve; they can share one only when their times agree.
    for (int c = 1; c < components; ++c) {
        const size_t at = 4 * size_t(c);
        if (!SameValue(time(at), result.X) || !SameValue(time(at + 2), result.Z)) {
            WritelnWarning("Spine", "Curve interpolation of \"{}\" has different keys for {} components", label,
                           components);
            return result;
        }
        result.Y += value(at + 1, c);
        result.W += value(at + 3, c);
    }
    // The shared curve takes the mean of the components' values: 0.2 and 0.6 give 0.4.
    result.Y /= float(components);
    result.W /= float(components);
    return result;
}

} // namespace

float ReadKeyframeTime(const TJsonItemObject& keyframe, std::vector<float>& times)
{
    const auto time = float(keyframe.NumberOr("time", 0));
    // Equal times pass, so two keyframes may share a moment. The check comes before the append,
    // which leaves the list ascending when the error is raised.
    if (!times.empty() && times.back() > time)
        throw ESpineReadError("Timeline must have increasing time values");
    times.push_back(time);
    return time;
}

bool HasCurveArray(const TJsonItemObject& keyframe)
{
    return keyframe.FindArray("curve") != nullptr;
}

std::vector<TCurveControlPoint> ParseControlPoints(const TJsonItemArray& keyframes, std::span<const float> times,
                                                   std::span<const TVector4> values, std::string_view label,
                                                   int components, bool normalize)
{
    // Keyframes that are not objects get no time when read, so unequal counts mean that index i no
    // longer names the same keyframe in both lists.
    if (keyframes.size() != times.size()) {
        WritelnWarning("", "Invalid Spine JSON: Curve support requires that timeline JSON count is correct");
        return {};
    }
    std::vector<TCurveControlPoint> points;
    points.reserve(times.size());
    for (size_t i = 0; i + 1 < times.size(); ++i) {
        if (!keyframes[i].IsObject()) {
            WritelnWarning("", "Invalid Spine JSON: Curve support requires that all JSON timeline chldren are object");
            return {};
        }
        points.push_back(ReadCurveControlPoint(label, keyframes[i].AsObject(), normalize, components, times[i],
                                               times[i + 1], values.empty() ? nullptr : &values[i],
                                               values.empty() ? nullptr : &values[i + 1]));
    }
    // No segment starts at the last keyframe; its control point just keeps the result as long as
    // the times.
    points.push_back(LinearCurve);
    return points;
}

std::optional<TSegmentAt> SegmentAt(std::span<const float> times, float time)
{
    const auto next = std::upper_bound(times.begin(), times.end(), time);
    // The bound is the first time after the given one, so the segment found has a length above
    // zero even among equal times. For times 0, 1, 3, a time of 1.5 gives index 1 and fraction
    // 0.25, while 1 gives nothing.
    if (next == times.begin() || next == times.end() || *(next - 1) == time)
        return std::nullopt;
    const auto index = size_t(next - times.begin() - 1);
    return TSegmentAt{index, float((double(time) - times[index]) / (double(*next) - times[index]))};
}

float EasedFraction(const TCurveControlPoint& controlPoint, float fraction)
{
    constexpr int SampleCount = 20;
    const TCubicBezier2DPoints curve = {TVector2(0, 0), TVector2(controlPoint.X, controlPoint.Y),
                                        TVector2(controlPoint.Z, controlPoint.W), TVector2(1, 1)};
    TVector2 previous = CubicBezier2D(0, curve);
    for (int j = 1; j < SampleCount; ++j) {
        const TVector2 sample = CubicBezier2D(float(j) / (SampleCount - 1), curve);
        // The curve gives X and Y by its own parameter, so Y at a given X is found between the
        // first sample past the fraction and the one before it. The previous X is not past the
        // fraction, so the two differ. A fraction of 1 is passed by no sample and comes back
        // unchanged.
        if (sample.X > fraction)
            return float(MapRange(fraction, previous.X, sample.X, previous.Y, sample.Y));
        previous = sample;
    }
    return fraction;
}

// For times 0, 1, 3, a time of 2 gives index 1; among equal times the last one holds. An empty
// list gives 0 too, so the caller must make sure that there is a value.
size_t HeldKeyframe(std::span<const float> times, float time)
{
    const auto next = std::upper_bound(times.begin(), times.end(), time);
    return next == times.begin() ? 0 : size_t(next - times.begin() - 1);
}

// With a length of 4, the times 0, 1, 3 become 0, 0.25, 0.75.
std::vector<float> KeysOf(std::span<const float> times, float length)
{
    std::vector<float> keys(times.begin(), times.end());
    for (float& key : keys)
        key /= length;
    return keys;
}

void TTimelineTarget::Add(TX3DNode& node, TX3DFieldOrEvent& setFraction) const
{
    // The node must have its own name already, and be added once, since every call puts the
    // sensor's name in front again: "arm" under the sensor "walk" becomes "walk_arm".
    node.SetX3DName(Sensor.X3DName() + "_" + node.X3DName());
    Container.FdChildren.Add(&node);
    AddRoute(Sensor.EventFraction_changed, setFraction);
}

void TTimelineTarget::AddRoute(TX3DFieldOrEvent& source, TX3DFieldOrEvent& destination) const
{
    // Qualified because the member of the same name hides the function of the namespace.
    tarn::AddRoute(Container, source, destination);
}

} // namespace tarn::spine
