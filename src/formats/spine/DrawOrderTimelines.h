#pragma once

#include "formats/spine/Keyframes.h"

#include <vector>

namespace tarn::spine {

struct TSlot;
class TSlotList;

/// The draw order of one slot at every keyframe of its list; fractional where a slot moved between others.
struct TDrawOrderTimeline {
    TSlot* Slot;
    std::vector<float> DrawOrder;

    /// Steps the depth of the slot's Transform at each keyframe of `time`.
    void BuildNodes(std::span<const float> time, const TTimelineTarget& target) const;
};

/// The keyframes that reorder slots, shared by the timelines of every slot that some keyframe moves.
class TDrawOrderTimelineList {
public:
    /// Raises ESpineReadError.
    void Parse(const TJsonItemArray& keyframes, const TSlotList& slots);
    void BuildNodes(const TTimelineTarget& target) const;

    TDrawOrderTimeline* FindSlot(const TSlot& slot);
    float MaxTime() const { return Time.empty() ? 0 : Time.back(); }

    std::vector<float> Time;
    std::vector<TDrawOrderTimeline> Timelines;
};

} // namespace tarn::spine
