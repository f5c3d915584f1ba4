/*
 * Animates the vertices of meshes, either by deform keyframes alone or, for weighted meshes, by
 * computing the vertices from the moving bones. A deform timeline stores a complete vertex array
 * for each keyframe and blends between them. A weighted mesh timeline first gathers the times that
 * matter, then poses the skeleton at each and stores the resulting vertices, so the bone and
 * deform timelines it reads must be parsed before it. Both end in an interpolator routed to the
 * points of the mesh's Coordinate node.
 */
#include "formats/spine/DeformTimelines.h"

#include "base/Log.h"
#include "base/json/Json.h"
#include "formats/spine/Attachments.h"
#include "formats/spine/BoneTimelines.h"
#include "formats/spine/Bones.h"
#include "formats/spine/Slots.h"
#include "formats/spine/SpineReadError.h"
#include "x3d/Version.h"
#include "x3d/nodes/interpolation/CoordinateInterpolatorNode.h"
#include "x3d/nodes/interpolation/CubicBezierCoordinateInterpolatorNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"

#include <algorithm>

namespace tarn::spine {
namespace {

/// The spacing of the times at which a weighted mesh is computed, where keyframes are further apart.
constexpr double BakingStep = 0.15;

/// The most numbers that one animation of one mesh may hold, at all its keyframes or baked times together. Times and
/// sizes come from the file, and their product could exhaust the memory.
constexpr uint64_t MaxAnimatedNumbers = uint64_t(1) << 26;

// Takes the floats in pairs as X and Y, with Z at 0: four floats give two points.
std::vector<TVector3> ToPoints(std::span<const float> flattened)
{
    std::vector<TVector3> points;
    points.reserve(flattened.size() / 2);
    for (size_t m = 0; m + 1 < flattened.size(); m += 2)
        points.emplace_back(flattened[m], flattened[m + 1], 0);
    return points;
}

// Needs one frame for each time and the same number of points in every frame, because the
// interpolator gets the frames joined end to end and divides them evenly among the keys. Three
// frames of 4 points make 12 key values.
template <class TInterpolator>
void BuildCoordinateInterpolator(TInterpolator& node, std::span<const float> time,
                                 const std::vector<std::vector<TVector3>>& frames, TCoordinateNode& coord,
                                 const TTimelineTarget& target)
{
    node.FdKey.SetValue(KeysOf(time, target.Length));
    std::vector<TVector3>& values = node.FdKeyValue.EditItems();
    for (const std::vector<TVector3>& frame : frames)
        values.insert(values.end(), frame.begin(), frame.end());
    target.Add(node, node.EventSet_fraction);
    target.AddRoute(node.EventValue_changed, coord.FdPoint);
}

} // namespace

void TDeformTimeline::Parse(const TJsonItemArray& keyframes, bool normalize)
{
    Curve = false;
    const std::vector<float> setup = Attachment->FlattenedVertexData();
    // Checked before anything is allocated, since each keyframe keeps a full copy of the setup
    // numbers. The limit is 67,108,864, so 1,000 keyframes of 70,000 numbers are refused.
    if (uint64_t(keyframes.size()) * setup.size() > MaxAnimatedNumbers)
        throw ESpineReadError("Deformation of \"{}\" is too large: {} keyframes of {} numbers", Attachment->Name,
                              keyframes.size(), setup.size());
    for (const TJsonItem& item : keyframes) {
        const TJsonItemObject& keyframe = item.AsObject();
        Time.push_back(float(keyframe.NumberOr("time", 0)));
        const int64_t offset = keyframe.Int64Or("offset", 0);
        Curve = Curve || HasCurveArray(keyframe);

        // A keyframe lists only a run of changes relative to the setup, so it starts as a copy of
        // it. In a mesh without weights, offset 4 with two changes moves X and Y of the third
        // vertex. A keyframe without "vertices" is the setup shape.
        std::vector<float>& vertices = Vertices.emplace_back(setup);
        if (const TJsonItemArray* changes = keyframe.FindArray("vertices")) {
            // The sign is tested first, because a negative offset would turn into a huge number in
            // the unsigned sum.
            if (offset < 0 || uint64_t(offset) + changes->size() > vertices.size())
                throw ESpineReadError("Deformation of \"{}\" goes past its {} numbers", Attachment->Name,
                                      vertices.size());
            for (size_t j = 0; j < changes->size(); ++j)
                vertices[size_t(offset) + j] += float(TJson::GetNumber(&(*changes)[j], 0));
        }
    }
    // ValueAt returns a keyframe even outside all segments, so there has to be at least one.
    if (Time.empty())
        throw ESpineReadError("Deformation of \"{}\" has no keyframes", Attachment->Name);
    if (!Curve)
        return;

    CurveControlPoints = ParseControlPoints(keyframes, Time, {}, "deform", 1, normalize);
    // Without control points the timeline falls back to straight blending, and ValueAt does not
    // index an empty list.
    Curve = !CurveControlPoints.empty();
}

std::vector<float> TDeformTimeline::ValueAt(float time) const
{
    const std::optional<TSegmentAt> segment = SegmentAt(Time, time);
    if (!segment)
        return Vertices[HeldKeyframe(Time, time)];
    const float fraction =
        Curve ? EasedFraction(CurveControlPoints[segment->Index], segment->Fraction) : segment->Fraction;
    const std::vector<float>& from = Vertices[segment->Index];
    const std::vector<float>& to = Vertices[segment->Index + 1];
    // Parse gives every keyframe the size of the setup data, so both ends of the segment have the
    // same length.
    std::vector<float> blend(from.size());
    for (size_t k = 0; k < from.size(); ++k)
        blend[k] = from[k] + (to[k] - from[k]) * fraction;
    return blend;
}

void TDeformTimeline::BuildNodes(const TTimelineTarget& target) const
{
    // A deformation that the weighted mesh timeline already includes must not drive the same
    // points a second time. Coord is null when the geometry was not built, and then there is
    // nothing to animate.
    if (IsHandledByWeightedMeshTimeline || !Attachment->Coord)
        return;
    std::vector<float> times = Time;
    std::vector<std::vector<TVector3>> frames;
    // The standard interpolator only blends linearly, so curved segments are replaced by samples
    // of the eased shape. Times and frames grow together to stay paired.
    if (Curve && !X3DExtensions) {
        times.clear();
        for (size_t i = 0; i < Time.size(); ++i) {
            times.push_back(Time[i]);
            frames.push_back(ToPoints(Vertices[i]));
            // The last keyframe, a jump between equal times and a linear segment need no points in
            // between.
            if (i + 1 == Time.size() || Time[i] == Time[i + 1] || CurveControlPoints[i] == LinearCurve)
                continue;
            for (int j = 1; j < StandardCurveSamples; ++j) {
                times.push_back(Lerp(float(j) / StandardCurveSamples, Time[i], Time[i + 1]));
                frames.push_back(ToPoints(ValueAt(times.back())));
            }
        }
    } else
        for (const std::vector<float>& vertices : Vertices)
            frames.push_back(ToPoints(vertices));

    const std::string name = "DeformTimeline_" + Slot->Name;
    if (Curve && X3DExtensions) {
        auto node = MakeNode<TCubicBezierCoordinateInterpolatorNode>(name, target.BaseUrl);
        // There is one control point for each keyframe, which fits because this branch is reached
        // only with the times left unsampled.
        node->FdControlPoints.SetValue(CurveControlPoints);
        node->OptimizeControlPoints();
        BuildCoordinateInterpolator(*node, times, frames, *Attachment->Coord, target);
    } else {
        BuildCoordinateInterpolator(*MakeNode<TCoordinateInterpolatorNode>(name, target.BaseUrl), times, frames,
                                    *Attachment->Coord, target);
    }
}

void TWeightedMeshTimeline::CombineTimes()
{
    std::vector<float> keyframes;
    for (const TBoneTimeline& timeline : *AffectedBoneTimelines)
        keyframes.insert(keyframes.end(), timeline.Time.begin(), timeline.Time.end());
    if (AffectedDeformTimeline)
        keyframes.insert(keyframes.end(), AffectedDeformTimeline->Time.begin(), AffectedDeformTimeline->Time.end());
    // Sorting brings equal times together for unique, and the searches and the merge below need
    // the order too.
    std::sort(keyframes.begin(), keyframes.end());
    keyframes.erase(std::unique(keyframes.begin(), keyframes.end()), keyframes.end());

    // Turning bones carry vertices along arcs, and a curved deformation is eased, so straight
    // blending between keyframes would miss both. A linear deformation with no bone timelines
    // needs only its keyframes.
    const bool grid = !AffectedBoneTimelines->empty() || (AffectedDeformTimeline && AffectedDeformTimeline->Curve);
    // Estimates the grid before building it: 3 seconds make about 20 steps, which for 100 vertices
    // is 2,000, far below the limit.
    const bool gridFits =
        keyframes.empty() ||
        double(keyframes.back()) / BakingStep * double(Attachment->Weights.size()) <= double(MaxAnimatedNumbers);
    if (!gridFits)
        WritelnWarning("Spine", "Weighted mesh \"{}\" is computed only at keyframes, its animation lasts too long",
                       Attachment->Name);
    if (!grid || !gridFits || keyframes.empty()) {
        Time = std::move(keyframes);
        return;
    }

    // A grid time is added where no keyframe, and no grid time before it, lies closer than a step. Both lists are
    // sorted, so the nearest of each is found where the grid time would go.
    std::vector<float> gridTimes;
    float next = 0;
    // Keyframes at 0 and 0.5 get grid times at 0.15 and 0.3. The step at 0 falls on a keyframe,
    // and the one at 0.45 lies too close to 0.5.
    for (float x = 0; x < keyframes.back(); x = next) {
        const auto after = std::lower_bound(keyframes.begin(), keyframes.end(), x);
        const auto near = [&](float t) { return std::abs(double(t) - double(x)) < BakingStep; };
        const bool covered = (after != keyframes.end() && near(*after)) ||
                             (after != keyframes.begin() && near(*(after - 1))) ||
                             (!gridTimes.empty() && near(gridTimes.back()));
        if (!covered)
            gridTimes.push_back(x);
        // Far from 0 a step can be below the precision of a float.
        next = float(double(x) + BakingStep);
        // Without this a step lost to rounding would leave x where it is, and the loop would not
        // end.
        if (next <= x)
            break;
    }
    // The merge writes into existing elements, so the size is set first. No time comes twice, as
    // grid times keep their distance from the keyframes.
    Time.resize(keyframes.size() + gridTimes.size());
    std::merge(keyframes.begin(), keyframes.end(), gridTimes.begin(), gridTimes.end(), Time.begin());
}

std::vector<TVector3> TWeightedMeshTimeline::VerticesAt(float time, const TBoneList& bones) const
{
    // The whole skeleton is posed once for the time; a bone's world depends only on its own chain.
    std::vector<TBonePose> poses = bones.SetupPoses();
    for (const TBoneTimeline& timeline : *AffectedBoneTimelines)
        timeline.ApplyTo(poses[timeline.Bone->Index], time);
    const std::vector<TBoneWorld> worlds = bones.Posed(poses);
    // Left empty when no deformation applies, which makes the loop below take the bone vectors of
    // the setup.
    const std::vector<float> deformed =
        AffectedDeformTimeline ? AffectedDeformTimeline->ValueAt(time) : std::vector<float>{};

    const TBoneWorld& root = worlds[bones.Root().Index];
    std::vector<TVector3> vertices;
    vertices.reserve(Attachment->Weights.size());
    for (const TMeshVertex& vertex : Attachment->Weights) {
        TVector2 sum(0, 0);
        for (size_t k = 0; k < vertex.Bones.size(); ++k) {
            const TMeshVertexBone& bone = vertex.Bones[k];
            // Each bone of a vertex takes two floats: with Offset 10, the third bone's vector is
            // at 14 and 15.
            const size_t at = size_t(vertex.Offset) + 2 * k;
            const TVector2 v = deformed.empty() ? bone.V : TVector2(deformed[at], deformed[at + 1]);
            // Every bone places its own copy of the vertex, and the weights mix the results: (0,
            // 0) at 0.75 and (8, 4) at 0.25 give (2, 1).
            sum += worlds[bone.Bone->Index].ToWorldSpace(v) * bone.Weight;
        }
        // Into the space of the root bone at this pose, whose Transform the mesh hangs under.
        const TVector2 local = root.ToLocalSpace(sum);
        vertices.emplace_back(local.X, local.Y, 0);
    }
    return vertices;
}

void TWeightedMeshTimeline::Parse(const TBoneList& bones)
{
    CombineTimes();
    // Counts the final times, keyframes included, which the estimate for the grid did not.
    // Clearing Time leaves no vertices to compute and makes BuildNodes return early, so the mesh
    // gets no animation of its own.
    if (uint64_t(Time.size()) * Attachment->Weights.size() > MaxAnimatedNumbers) {
        WritelnWarning("Spine", "Weighted mesh \"{}\" is not animated, it would take {} vertices at {} times",
                       Attachment->Name, Attachment->Weights.size(), Time.size());
        Time.clear();
    }
    Vertices.clear();
    Vertices.reserve(Time.size());
    for (const float time : Time)
        Vertices.push_back(VerticesAt(time, bones));
}

// A linear interpolator is enough even for curved timelines, as their easing is already in the
// vertices computed at each time.
void TWeightedMeshTimeline::BuildNodes(const TTimelineTarget& target) const
{
    if (!Attachment->Coord || Time.empty())
        return;
    BuildCoordinateInterpolator(*MakeNode<TCoordinateInterpolatorNode>("WeightedMeshTimeline_" + Name, target.BaseUrl),
                                Time, Vertices, *Attachment->Coord, target);
}

} // namespace tarn::spine
