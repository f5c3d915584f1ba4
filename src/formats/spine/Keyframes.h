#pragma once

#include "base/json/JsonItem.h"
#include "math/Vector.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

// What the timelines of an animation share: keyframe times, the curves that ease between keyframes, and the sensor
// that drives their nodes.

namespace tarn {

class TX3DFieldOrEvent;
class TX3DNode;
class TX3DRootNode;
class TTimeSensorNode;

namespace spine {

/// The inner points (x1, y1, x2, y2) of a curve from (0, 0) to (1, 1) that maps the linear progress through one segment
/// onto the eased one.
using TCurveControlPoint = TVector4;
constexpr TCurveControlPoint LinearCurve{0, 0, 1, 1};

/// Appends the keyframe's "time" in seconds. Raises ESpineReadError when it comes before the last one.
float ReadKeyframeTime(const TJsonItemObject& keyframe, std::vector<float>& times);

/// Whether the keyframe has a "curve" array (a stepped curve, given as text, does not count).
bool HasCurveArray(const TJsonItemObject& keyframe);

/// Appends the time of each keyframe that is an object, and gives the keyframe to `readValue`. Returns whether some
/// keyframe has a curve array.
template <class TReadValue>
bool ReadKeyframes(const TJsonItemArray& keyframes, std::vector<float>& times, TReadValue readValue)
{
    bool curve = false;
    for (const TJsonItem& item : keyframes) {
        if (!item.IsObject())
            continue;
        ReadKeyframeTime(item.AsObject(), times);
        curve = curve || HasCurveArray(item.AsObject());
        readValue(item.AsObject());
    }
    return curve;
}

/// One control point for each keyframe of `values`, which have `components` meaningful components. None, after a
/// warning, when the curves of the array do not fit its keyframes. With `normalize` the curves are in seconds and value
/// units, as from version 4 on; before, they are fractions already. Without values, only the times are normalized,
/// and a curve longer than 4 numbers gives its first four.
std::vector<TCurveControlPoint> ParseControlPoints(const TJsonItemArray& keyframes, std::span<const float> times,
                                                   std::span<const TVector4> values, std::string_view label,
                                                   int components, bool normalize);

/// The segment of the keyframe times that holds `time`, strictly inside, and the linear progress through it. Nothing
/// before the first keyframe, at or after the last, or at a keyframe.
struct TSegmentAt {
    size_t Index;
    float Fraction;
};
std::optional<TSegmentAt> SegmentAt(std::span<const float> times, float time);

/// The eased progress, as a curve sampled at 20 points gives it.
float EasedFraction(const TCurveControlPoint& controlPoint, float fraction);

/// The index of the keyframe value that holds at `time`: the first before the first keyframe, the last after the last.
size_t HeldKeyframe(std::span<const float> times, float time);

/// Standard X3D has no interpolator that eases along a curve: without the engine's extensions a curved segment is
/// sampled at this many points.
constexpr int StandardCurveSamples = 10;

/// The keys of an interpolator: the times as fractions of the animation's length.
std::vector<float> KeysOf(std::span<const float> times, float length);

/// Where the nodes of an animation's timelines go.
struct TTimelineTarget {
    TX3DRootNode& Container;
    TTimeSensorNode& Sensor;
    std::string_view BaseUrl;
    /// Of the animation's cycle, in seconds.
    float Length;

    /// Names the node after the animation, puts it in the container and lets the sensor drive it.
    void Add(TX3DNode& node, TX3DFieldOrEvent& setFraction) const;
    void AddRoute(TX3DFieldOrEvent& source, TX3DFieldOrEvent& destination) const;
};

} // namespace spine
} // namespace tarn
