#pragma once

#include "x3d/nodes/navigation/LODNodeFields.h"

namespace tarn {

/// Levels of detail. The scene chooses among them; to the graph alone, the most detailed is active.
class TLODNode : public TLODNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override
    {
        // A first level that the list names weakly is shown as well, as by a group.
        return FdChildren.Count() > 0 && visit(*FdChildren.Item(0));
    }
};

} // namespace tarn
