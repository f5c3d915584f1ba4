/*
 * Declares a contour node, which offers its children to the enumeration of active nodes, and a
 * trimmed surface, which offers its contours there although its proxy is built without them.
 */
#pragma once

#include "x3d/nodes/nurbs/Contour2DNodeFields.h"
#include "x3d/nodes/nurbs/NurbsTrimmedSurfaceNodeFields.h"

namespace tarn {

class TContour2DNode : public TContour2DNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdChildren); }
};

/// Drawn untrimmed, with a warning.
class TNurbsTrimmedSurfaceNode : public TNurbsTrimmedSurfaceNodeFields {
public:
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdTrimmingContour); }
};

} // namespace tarn
