#pragma once

#include "x3d/nodes/layering/LayerSetNodeFields.h"

#include <algorithm>
#include <cstdint>

namespace tarn {

/// Draws the layers that "order" names, in its order: 1 is the first of "layers", and 0 the scene's own nodes, which
/// are drawn where they stand. A layer that is named again, or a number that names none, adds nothing.
class TLayerSetNode : public TLayerSetNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override
    {
        if (TLayerSetNodeFields::DirectEnumerateActive(visit))
            return true;
        const std::vector<int32_t>& order = Order();
        for (auto index = order.begin(); index != order.end(); ++index) {
            if (*index < 1 || size_t(*index) > FdLayers.Count() || std::find(order.begin(), index, *index) != index)
                continue;
            if (TX3DNode* layer = FdLayers.Item(*index - 1); layer && visit(*layer))
                return true;
        }
        return false;
    }
};

} // namespace tarn
