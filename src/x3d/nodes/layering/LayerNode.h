#pragma once

#include "x3d/nodes/layering/LayerNodeFields.h"

namespace tarn {

/// Draws its children, unless it is hidden, in the one space of the scene: a layer's own viewpoint and its drawing
/// over the layers before it are not done.
class TLayerNode : public TLayerNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override
    {
        return TLayerNodeFields::DirectEnumerateActive(visit) || (Visible() && VisitFields(visit, FdChildren));
    }
};

} // namespace tarn
