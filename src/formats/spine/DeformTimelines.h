#pragma once

#include "formats/spine/Keyframes.h"

#include <string>
#include <vector>

// Animations that move the vertices of a mesh rather than a Transform.

namespace tarn::spine {

class TBoneList;
class TBoneTimeline;
class TMeshAttachment;
struct TSlot;

/// Offsets added to a mesh's vertex data at keyframes.
class TDeformTimeline {
public:
    TDeformTimeline(TSlot& slot, TMeshAttachment& attachment) : Slot(&slot), Attachment(&attachment) {}

    /// Raises an error for keyframes that are not objects, an offset past the vertex data, or no keyframes.
    void Parse(const TJsonItemArray& keyframes, bool normalize);
    /// Unless a weighted mesh timeline plays it.
    void BuildNodes(const TTimelineTarget& target) const;

    /// The flattened vertex data at a time in seconds: eased between keyframes, held outside them.
    std::vector<float> ValueAt(float time) const;
    float MaxTime() const { return Time.empty() ? 0 : Time.back(); }

    TSlot* Slot;
    TMeshAttachment* Attachment;
    bool IsHandledByWeightedMeshTimeline = false;
    std::vector<float> Time;
    /// The whole flattened vertex data of the mesh at each keyframe (see `TMeshAttachment::FlattenedVertexData`).
    std::vector<std::vector<float>> Vertices;
    bool Curve = false;
    std::vector<TCurveControlPoint> CurveControlPoints;
};

/// A weighted mesh follows bones that no Transform can express, so its animation is baked: at every keyframe of the
/// animation, and at least every 0.15 s, the bones are posed and the vertices computed.
class TWeightedMeshTimeline {
public:
    /// The timelines stay the animation's; the deform timeline, if any, is that of this very mesh.
    TWeightedMeshTimeline(std::string name, TMeshAttachment& attachment, const std::vector<TBoneTimeline>& bones,
                          const TDeformTimeline* deform)
        : Name(std::move(name)), Attachment(&attachment), AffectedBoneTimelines(&bones), AffectedDeformTimeline(deform)
    {}

    /// Combines the times, and computes the vertices, in the root bone's space, at each.
    void Parse(const TBoneList& bones);
    void BuildNodes(const TTimelineTarget& target) const;

    /// The index of the mesh in its skin.
    std::string Name;
    TMeshAttachment* Attachment;
    const std::vector<TBoneTimeline>* AffectedBoneTimelines;
    const TDeformTimeline* AffectedDeformTimeline;
    std::vector<float> Time;
    /// The vertices at each time.
    std::vector<std::vector<TVector3>> Vertices;

private:
    void CombineTimes();
    std::vector<TVector3> VerticesAt(float time, const TBoneList& bones) const;
};

} // namespace tarn::spine
