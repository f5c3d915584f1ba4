#pragma once

#include "formats/spine/Keyframes.h"
#include "x3d/graph/NodePtr.h"

#include <string_view>
#include <vector>

namespace tarn {

class TAbstractInterpolatorNode;

namespace spine {

struct TBone;
struct TBonePose;

enum class TBoneTimelineKind { Translate, Scale, Rotate };

/// Keyframes of one property of one bone, and the interpolator that plays them on the bone's Transform.
class TBoneTimeline {
public:
    TBoneTimeline(TBoneTimelineKind kind, const TBone& bone) : Kind(kind), Bone(&bone) {}

    void Parse(const TJsonItemArray& keyframes, bool normalize);
    /// Whether any keyframe changes the setup pose.
    bool DoingSomething() const;
    void BuildNodes(const TTimelineTarget& target);

    /// The value at a time in seconds: eased between keyframes, held before the first and after the last. A rotation
    /// is in X.
    TVector2 ValueAt(float time) const;
    /// Moves, turns or scales the pose by the value at that time.
    void ApplyTo(TBonePose& pose, float time) const;

    float MaxTime() const { return Time.empty() ? 0 : Time.back(); }

    TBoneTimelineKind Kind;
    const TBone* Bone;
    /// In seconds, not decreasing.
    std::vector<float> Time;
    /// One for each keyframe; an angle in degrees is in X.
    std::vector<TVector2> Values;
    bool Curve = false;
    /// One for each keyframe, when `Curve`.
    std::vector<TCurveControlPoint> CurveControlPoints;
    TNodePtr<TAbstractInterpolatorNode> Node;
};

} // namespace spine
} // namespace tarn
