/*
 * Enumerates "children" as its active nodes and leaves their placing to TTransformingNode.
 */
#pragma once

#include "x3d/nodes/grouping/TransformingNode.h"
#include "x3d/nodes/hanim/HAnimSiteNodeFields.h"

namespace tarn {

class THAnimSiteNode : public TTransformingNode<THAnimSiteNodeFields> {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdChildren); }
};

} // namespace tarn
