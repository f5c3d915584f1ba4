/*
 * Tells traversal where the four CAD nodes keep their content: each override hands the visitor one
 * field, the children for assembly, layer and part, and the shape for a face. The overrides do not
 * call a base version, so a field that a base enumerates has to be named here again to be visited.
 */
#pragma once

#include "x3d/nodes/cadgeometry/CADAssemblyNodeFields.h"
#include "x3d/nodes/cadgeometry/CADFaceNodeFields.h"
#include "x3d/nodes/cadgeometry/CADLayerNodeFields.h"
#include "x3d/nodes/cadgeometry/CADPartNodeFields.h"
#include "x3d/nodes/grouping/BoundedNode.h"
#include "x3d/nodes/grouping/TransformingNode.h"

namespace tarn {

class TCADAssemblyNode : public TCADAssemblyNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdChildren); }
};

class TCADLayerNode : public TCADLayerNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdChildren); }
};

class TCADPartNode : public TTransformingNode<TCADPartNodeFields> {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdChildren); }
};

class TCADFaceNode : public TBoundedNode<TCADFaceNodeFields> {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdShape); }
};

} // namespace tarn
