#pragma once

#include "formats/spine/BoneTimelines.h"
#include "formats/spine/DeformTimelines.h"
#include "formats/spine/DrawOrderTimelines.h"
#include "formats/spine/SlotTimelines.h"

#include <deque>
#include <string>
#include <vector>

namespace tarn {

class TTimeSensorNode;

namespace spine {

class TSkin;

/// One named animation: a TimeSensor of its name that drives the interpolators of its timelines.
class TAnimation {
public:
    /// Raises ESpineReadError for a bone or slot that is not there. The default skin may be null.
    void Parse(const TJsonItemObject& json, const TBoneList& bones, const TSlotList& slots, const TSkin& currentSkin,
               const TSkin* defaultSkin, bool normalize);
    void BuildNodes(std::string_view baseUrl, TX3DRootNode& container);

    /// The time of the last keyframe of any timeline, or 1 when that is not above 0.
    float Length() const;

    std::string Name;
    std::vector<TBoneTimeline> BoneTimelines;
    std::vector<TSlotTimeline> SlotTimelines;
    TDrawOrderTimelineList DrawOrderTimelines;
    std::vector<TDeformTimeline> DeformTimelines;
    std::vector<TWeightedMeshTimeline> WeightedMeshTimelines;
    TNodePtr<TTimeSensorNode> Node;

private:
    /// The deformations of the skin's meshes, but of those that the current skin shows in their place.
    void ParseDeform(const TJsonItemObject& json, const TSlotList& slots, const TSkin& skin, const TSkin& currentSkin,
                     bool normalize);
};

class TAnimationList {
public:
    /// From the document's "animations".
    void Parse(const TJsonItemObject& document, const TBoneList& bones, const TSlotList& slots,
               const TSkin& currentSkin, const TSkin* defaultSkin, bool normalize);
    void BuildNodes(std::string_view baseUrl, TX3DRootNode& container);
    /// Exports every animation's TimeSensor, under its own name.
    void Exported(TX3DRootNode& root) const;

    // Weighted mesh timelines point into their animation, which must stay where it is.
    std::deque<TAnimation> Animations;
};

} // namespace spine
} // namespace tarn
