/*
 * Enumerates "children" as its active nodes and takes its bounding box, box display and visibility
 * from TBoundedNode.
 */
#pragma once

#include "x3d/nodes/grouping/BoundedNode.h"
#include "x3d/nodes/grouping/StaticGroupNodeFields.h"

namespace tarn {

class TStaticGroupNode : public TBoundedNode<TStaticGroupNodeFields> {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdChildren); }
};

} // namespace tarn
