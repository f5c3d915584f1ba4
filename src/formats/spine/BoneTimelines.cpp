/*
 * Turns the keyframes of one bone property into an X3D interpolator that drives the bone's
 * Transform. Parse fills the times, values and control points; ValueAt and ApplyTo read them to
 * pose a bone at a given time, while BuildNodes hands them to an interpolator and routes its
 * output to the animated field. Keyframe values are relative to the setup pose: added for a
 * translation or a rotation, multiplied for a scale. Without the engine's extensions, curves and
 * rotations go through StandardSamples, which puts extra keys between the keyframes so that the
 * standard interpolators stay close to the same motion.
 */
#include "formats/spine/BoneTimelines.h"

#include "formats/spine/Bones.h"
#include "x3d/Version.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/interpolation/CubicBezier2DOrientationInterpolatorNode.h"
#include "x3d/nodes/interpolation/CubicBezierPositionInterpolatorNode.h"
#include "x3d/nodes/interpolation/OrientationInterpolatorNode.h"
#include "x3d/nodes/interpolation/PositionInterpolatorNode.h"
#include "x3d/nodes/tarnengine/OrientationInterpolator2DNode.h"

#include <cmath>
#include <numbers>

namespace tarn::spine {
namespace {

// Indexed by the number of a TBoneTimelineKind, so the order must stay that of the enum.
constexpr std::string_view KindNames[] = {"translate", "scale", "rotate"};

TX3DField& AnimatedField(TTransformNode& transform, TBoneTimelineKind kind)
{
    switch (kind) {
    case TBoneTimelineKind::Translate: return transform.FdTranslation;
    case TBoneTimelineKind::Scale: return transform.FdScale;
    case TBoneTimelineKind::Rotate: break;
    }
    return transform.FdRotation;
}

template <class TInterpolator, class TValue>
TNodePtr<TInterpolator> MakeInterpolator(const TBoneTimeline& timeline, std::vector<TValue> values,
                                         const TTimelineTarget& target)
{
    auto node = MakeNode<TInterpolator>(
        FormatDot("BoneTimeline_{}_{}", KindNames[int(timeline.Kind)], timeline.Bone->Name), target.BaseUrl);
    node->FdKey.SetValue(KeysOf(timeline.Time, target.Length));
    node->FdKeyValue.SetValue(std::move(values));
    // Only the cubic Bezier interpolators have control points, so for the others this branch has
    // to be dropped at compile time.
    if constexpr (std::is_base_of_v<TAbstractCubicBezierInterpolatorNode, TInterpolator>) {
        node->FdControlPoints.SetValue(timeline.CurveControlPoints);
        node->OptimizeControlPoints();
    }
    return node;
}

// Chooses the node type by whether the timeline is curved. The calls below name a single type,
// which fits only the overload above, as TCurved cannot be deduced from the arguments.
template <class TLinear, class TCurved, class TValue>
TNodePtr<TAbstractInterpolatorNode> MakeInterpolator(const TBoneTimeline& timeline, std::vector<TValue> values,
                                                     const TTimelineTarget& target)
{
    if (timeline.Curve)
        return MakeInterpolator<TCurved>(timeline, std::move(values), target);
    return MakeInterpolator<TLinear>(timeline, std::move(values), target);
}

/// A standard OrientationInterpolator turns the shorter way between two keys, so no two keys may lie half a turn apart.
constexpr float LargestTurnDegrees = 90;

struct TSample {
    float Time;
    TVector2 Value;
};

/// Standard X3D eases along no curve and turns about no fixed axis. Without the engine's extensions a timeline is
/// therefore sampled: each curved segment at `StandardCurveSamples` points, and a turn in steps small enough that
/// turning the shorter way between them goes the way of the angles.
std::vector<TSample> StandardSamples(const TBoneTimeline& timeline)
{
    std::vector<TSample> samples;
    const size_t count = timeline.Time.size();
    for (size_t i = 0; i < count; ++i) {
        samples.push_back({timeline.Time[i], timeline.Values[i]});
        // The last keyframe starts no segment. Two keyframes at one time are a jump, and it stays
        // one because nothing is put between them.
        if (i + 1 == count || timeline.Time[i] == timeline.Time[i + 1])
            continue;

        int steps = 1;
        if (timeline.Kind == TBoneTimelineKind::Rotate) {
            const float turn = std::abs(timeline.Values[i + 1].X - timeline.Values[i].X);
            // A turn from 0 to 200 degrees gives ceil(2.22) = 3 steps, so without a curve the
            // samples lie about 67 degrees apart. No turn gives 0, raised to 1 so that the
            // multiplication below still samples a curve.
            steps = std::max(1, int(std::ceil(turn / LargestTurnDegrees)));
        }
        if (timeline.Curve && timeline.CurveControlPoints[i] != LinearCurve)
            steps *= StandardCurveSamples;
        // Both ends of the segment are keyframes, pushed on their own, so only the points strictly
        // between them are added.
        for (int j = 1; j < steps; ++j) {
            const float time = Lerp(float(j) / float(steps), timeline.Time[i], timeline.Time[i + 1]);
            samples.push_back({time, timeline.ValueAt(time)});
        }
    }
    return samples;
}

// The key values take whatever type toValue returns: TVector4 for a rotation, TVector3 for a
// translation or a scale.
template <class TInterpolator, class TValue>
TNodePtr<TAbstractInterpolatorNode> MakeStandardInterpolator(const TBoneTimeline& timeline,
                                                             const TTimelineTarget& target, TValue toValue)
{
    std::vector<float> times;
    std::vector<decltype(toValue(TVector2()))> values;
    for (const TSample& sample : StandardSamples(timeline)) {
        times.push_back(sample.Time);
        values.push_back(toValue(sample.Value));
    }
    auto node = MakeNode<TInterpolator>(
        FormatDot("BoneTimeline_{}_{}", KindNames[int(timeline.Kind)], timeline.Bone->Name), target.BaseUrl);
    node->FdKey.SetValue(KeysOf(times, target.Length));
    node->FdKeyValue.SetValue(std::move(values));
    return node;
}

} // namespace

void TBoneTimeline::Parse(const TJsonItemArray& keyframes, bool normalize)
{
    const bool rotate = Kind == TBoneTimelineKind::Rotate;
    Curve = ReadKeyframes(keyframes, Time, [&](const TJsonItemObject& keyframe) {
        if (rotate) {
            // The angle may stand under either key: "angle" wins when both are there, and 0 is
            // used when neither is.
            const bool angle = keyframe.GetProperty("angle") != nullptr;
            Values.emplace_back(float(keyframe.NumberOr(angle ? "angle" : "value", 0)), 0.0f);
        } else {
            // A coordinate left out must not change the setup pose, which takes 1 for a factor and
            // 0 for an offset.
            const double unit = Kind == TBoneTimelineKind::Scale ? 1 : 0;
            Values.emplace_back(float(keyframe.NumberOr("x", unit)), float(keyframe.NumberOr("y", unit)));
        }
    });
    if (!Curve)
        return;

    std::vector<TVector4> values;
    for (const TVector2& value : Values)
        values.emplace_back(value.X, value.Y, 0, 0);
    CurveControlPoints =
        ParseControlPoints(keyframes, Time, values, rotate ? "bone(rotation)" : "bone(2D)", rotate ? 1 : 2, normalize);
    // Curve must not stay set without control points, as ValueAt indexes them by segment whenever
    // it is set.
    Curve = !CurveControlPoints.empty();
}

bool TBoneTimeline::DoingSomething() const
{
    // The value that leaves the setup pose alone. The comparison is exact, and a timeline without
    // keyframes does nothing.
    const TVector2 nothing = Kind == TBoneTimelineKind::Scale ? TVector2(1, 1) : TVector2(0, 0);
    return std::any_of(Values.begin(), Values.end(), [&](const TVector2& value) { return value != nothing; });
}

TVector2 TBoneTimeline::ValueAt(float time) const
{
    const std::optional<TSegmentAt> segment = SegmentAt(Time, time);
    if (!segment)
        return Values[HeldKeyframe(Time, time)];
    const float fraction =
        Curve ? EasedFraction(CurveControlPoints[segment->Index], segment->Fraction) : segment->Fraction;
    // Values 10 and 30 at an eased fraction of 0.25 give 15. Angles are blended as plain numbers,
    // so a turn from 0 to 270 passes through 135 rather than going the shorter way.
    return Lerp(fraction, Values[segment->Index], Values[segment->Index + 1]);
}

// Changes the pose it is given instead of replacing it, so the caller starts from the setup pose
// and several timelines can act on one bone.
void TBoneTimeline::ApplyTo(TBonePose& pose, float time) const
{
    const TVector2 value = ValueAt(time);
    switch (Kind) {
    case TBoneTimelineKind::Translate: pose.XY += value; break;
    case TBoneTimelineKind::Scale: pose.Scale = {pose.Scale.X * value.X, pose.Scale.Y * value.Y}; break;
    case TBoneTimelineKind::Rotate: pose.Rotation += value.X; break;
    }
}

void TBoneTimeline::BuildNodes(const TTimelineTarget& target)
{
    // The bone's node must be built already and still hold the setup pose, since the setup values
    // are read back from it below.
    TTransformNode& transform = *Bone->Node;
    if (Kind == TBoneTimelineKind::Rotate) {
        const auto angle = [&](const TVector2& value) {
            // W is the setup angle in radians, so a keyframe of 90 degrees adds half of pi to it.
            return transform.Rotation().W + value.X * std::numbers::pi_v<float> / 180;
        };
        // Unlike positions, rotations are sampled even without a curve, because wide turns have to
        // be split.
        if (!X3DExtensions)
            Node = MakeStandardInterpolator<TOrientationInterpolatorNode>(
                *this, target, [&](const TVector2& value) { return TVector4(0, 0, 1, angle(value)); });
        else {
            std::vector<float> values;
            for (const TVector2& value : Values)
                values.push_back(angle(value));
            Node = MakeInterpolator<TOrientationInterpolator2DNode, TCubicBezier2DOrientationInterpolatorNode>(
                *this, values, target);
        }
    } else {
        const bool translate = Kind == TBoneTimelineKind::Translate;
        const TVector3 setup = translate ? transform.Translation() : transform.Scale();
        const auto toValue = [&](const TVector2& value) {
            // A setup scale of 2 with a keyframe of 1.5 gives 3. Z is not animated: a translation
            // keeps its setup Z and a scale has 1.
            return translate ? setup + TVector3(value.X, value.Y, 0)
                             : TVector3(setup.X * value.X, setup.Y * value.Y, 1);
        };
        if (!X3DExtensions && Curve)
            Node = MakeStandardInterpolator<TPositionInterpolatorNode>(*this, target, toValue);
        else {
            std::vector<TVector3> values;
            for (const TVector2& value : Values)
                values.push_back(toValue(value));
            Node = MakeInterpolator<TPositionInterpolatorNode, TCubicBezierPositionInterpolatorNode>(*this, values,
                                                                                                     target);
        }
    }
    target.Add(*Node, Node->EventSet_fraction);
    target.AddRoute(Node->AnyEvent("value_changed"), AnimatedField(transform, Kind));
}

} // namespace tarn::spine
