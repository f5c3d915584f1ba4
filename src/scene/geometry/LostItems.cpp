#include "scene/geometry/LostItems.h"

#include <algorithm>

namespace tarn {

TLostItems::TLostItems(const TMeshTopology& mesh, const TBinding& binding, size_t itemCount, TCornerItem kind,
                       TFaceCheck& check)
{
    if (!binding.Index || binding.FollowsPoints())
        return;
    const std::span<const int32_t> index = binding.Index->Items();
    const bool perRange = binding.Kind == TBinding::TKind::PerRange;
    // Most files name only what they have: that is seen without finding where each face ends. By corner, the index
    // ends faces where the points do.
    const auto names = [&](size_t i) {
        return (index[i] >= 0 && size_t(index[i]) < itemCount) || (!perRange && mesh.Index[i] < 0);
    };
    size_t checked = perRange ? index.size() : std::min(index.size(), mesh.Index.size());
    while (checked > 0 && names(checked - 1))
        --checked;
    if (checked == 0)
        return;

    mesh.ForEachRange([&](const TCoordRange& range) {
        std::span<const int32_t> items;
        if (perRange) {
            if (range.Number < index.size())
                items = index.subspan(range.Number, 1);
        } else if (range.Begin < index.size()) {
            items = index.subspan(range.Begin, std::min<size_t>(range.End, index.size()) - range.Begin);
        }
        if (items.empty() || check.KeepsItems(kind, items, itemCount))
            return;
        if (FLost.size() <= range.Number)
            FLost.resize(range.Number + 1);
        FLost[range.Number] = true;
    });
}

} // namespace tarn
