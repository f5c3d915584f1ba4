#include "formats/spine/BoneTimelines.h"

#include "formats/spine/Bones.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/interpolation/CubicBezier2DOrientationInterpolatorNode.h"
#include "x3d/nodes/interpolation/CubicBezierPositionInterpolatorNode.h"
#include "x3d/nodes/interpolation/PositionInterpolatorNode.h"
#include "x3d/nodes/tarnengine/OrientationInterpolator2DNode.h"

#include <numbers>

namespace tarn::spine {
namespace {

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
    if constexpr (std::is_base_of_v<TAbstractCubicBezierInterpolatorNode, TInterpolator>) {
        node->FdControlPoints.SetValue(timeline.CurveControlPoints);
        node->OptimizeControlPoints();
    }
    return node;
}

template <class TLinear, class TCurved, class TValue>
TNodePtr<TAbstractInterpolatorNode> MakeInterpolator(const TBoneTimeline& timeline, std::vector<TValue> values,
                                                     const TTimelineTarget& target)
{
    if (timeline.Curve)
        return MakeInterpolator<TCurved>(timeline, std::move(values), target);
    return MakeInterpolator<TLinear>(timeline, std::move(values), target);
}

} // namespace

void TBoneTimeline::Parse(const TJsonItemArray& keyframes, bool normalize)
{
    const bool rotate = Kind == TBoneTimelineKind::Rotate;
    Curve = ReadKeyframes(keyframes, Time, [&](const TJsonItemObject& keyframe) {
        if (rotate) {
            const bool angle = keyframe.GetProperty("angle") != nullptr;
            Values.emplace_back(float(keyframe.NumberOr(angle ? "angle" : "value", 0)), 0.0f);
        } else {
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
    Curve = !CurveControlPoints.empty();
}

bool TBoneTimeline::DoingSomething() const
{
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
    return Lerp(fraction, Values[segment->Index], Values[segment->Index + 1]);
}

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
    TTransformNode& transform = *Bone->Node;
    if (Kind == TBoneTimelineKind::Rotate) {
        std::vector<float> values;
        for (const TVector2& value : Values)
            values.push_back(transform.Rotation().W + value.X * std::numbers::pi_v<float> / 180);
        Node = MakeInterpolator<TOrientationInterpolator2DNode, TCubicBezier2DOrientationInterpolatorNode>(
            *this, values, target);
    } else {
        const bool translate = Kind == TBoneTimelineKind::Translate;
        const TVector3 setup = translate ? transform.Translation() : transform.Scale();
        std::vector<TVector3> values;
        for (const TVector2& value : Values)
            values.push_back(translate ? setup + TVector3(value.X, value.Y, 0)
                                       : TVector3(setup.X * value.X, setup.Y * value.Y, 1));
        Node = MakeInterpolator<TPositionInterpolatorNode, TCubicBezierPositionInterpolatorNode>(*this, values, target);
    }
    target.Add(*Node, Node->EventSet_fraction);
    target.AddRoute(Node->AnyEvent("value_changed"), AnimatedField(transform, Kind));
}

} // namespace tarn::spine
