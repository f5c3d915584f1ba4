#pragma once

#include "x3d/nodes/layering/LayerNodeFields.h"

namespace tarn {

/// Draws its children, unless it is hidden, in the one space of the scene: a layer's own viewpoint and its drawing
/// over the layers before it are not done. Its lights light its children alone: those that are not global the
/// children of their own group, as anywhere, and the global ones all of the layer (see TX3DGraphTraverseState).
class TLayerNode : public TLayerNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override
    {
        return TLayerNodeFields::DirectEnumerateActive(visit) || (Visible() && VisitFields(visit, FdChildren));
    }

    void BeforeTraverse(TX3DGraphTraverseStateStack& stack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stack) override;
};

} // namespace tarn
