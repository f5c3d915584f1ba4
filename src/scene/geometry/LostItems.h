#pragma once

#include "math/FaceCheck.h"
#include "scene/geometry/Binding.h"

namespace tarn {

/// The faces that lose one kind of item by the rule for faces (math/FaceCheck.h): those that, through an index of the
/// item's own, name items past those that there are. Their vertices get what those of a face without that item would.
class TLostItems {
public:
    /// Nothing is lost where the binding has no index of its own, or where the index names only items that are there.
    /// An index shorter than the faces is not a face's fault: that is told of by the reads past its end.
    TLostItems(const TMeshTopology& mesh, const TBinding& binding, size_t itemCount, TCornerItem kind,
               TFaceCheck& check);

    bool Any() const { return !FLost.empty(); }
    bool Of(const TCoordRange& range) const { return range.Number < FLost.size() && FLost[range.Number]; }

private:
    /// By the number of a range; empty when none is lost.
    std::vector<bool> FLost;
};

} // namespace tarn
