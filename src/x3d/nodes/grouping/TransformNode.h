/*
 * Enumerates "children" as its active nodes, while TTransformingNode supplies the transformation
 * that places them.
 */
#pragma once

#include "x3d/nodes/grouping/TransformNodeFields.h"
#include "x3d/nodes/grouping/TransformingNode.h"

namespace tarn {

class TTransformNode : public TTransformingNode<TTransformNodeFields> {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdChildren); }
};

} // namespace tarn
