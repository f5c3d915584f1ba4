#pragma once

#include "x3d/nodes/navigation/LODNodeFields.h"

namespace tarn {

/// Levels of detail. The scene chooses among them; to the graph alone, the most detailed is active.
class TLODNode : public TLODNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override
    {
        return FdChildren.Count() > 0 && FdChildren.Child(0) && visit(*FdChildren.Child(0));
    }
};

} // namespace tarn
