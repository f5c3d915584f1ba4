#pragma once

#include "formats/spine/Keyframes.h"

#include <string>
#include <vector>

namespace tarn::spine {

struct TSlot;

enum class TSlotTimelineKind { Attachment, Color };

/// Keyframes of the attachment that a slot shows, or of its colour.
class TSlotTimeline {
public:
    TSlotTimeline(TSlotTimelineKind kind, TSlot& slot) : Kind(kind), Slot(&slot) {}

    /// An attachment timeline adds the names it shows to the slot's.
    void Parse(const TJsonItemArray& keyframes, bool normalize);
    /// After the slot's nodes.
    void BuildNodes(const TTimelineTarget& target) const;

    float MaxTime() const { return Time.empty() ? 0 : Time.back(); }

    TSlotTimelineKind Kind;
    TSlot* Slot;
    std::vector<float> Time;
    std::vector<std::string> Attachments;
    /// RGBA.
    std::vector<TVector4> Colors;
    /// Curves are read, but colours change linearly.
    bool Curve = false;
    std::vector<TCurveControlPoint> CurveControlPoints;
};

} // namespace tarn::spine
