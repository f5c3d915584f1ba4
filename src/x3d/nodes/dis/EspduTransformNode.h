#pragma once

#include "x3d/nodes/dis/EspduTransformNodeFields.h"
#include "x3d/nodes/grouping/TransformingNode.h"

namespace tarn {

/// Draws its children where its own fields place them, as a Transform does; no network moves it.
class TEspduTransformNode : public TTransformingNode<TEspduTransformNodeFields> {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override
    {
        return TEspduTransformNodeFields::DirectEnumerateActive(visit) || VisitFields(visit, FdChildren);
    }
};

} // namespace tarn
