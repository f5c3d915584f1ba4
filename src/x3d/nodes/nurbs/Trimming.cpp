/*
 * Builds the proxy of a trimmed surface with the base class alone, and warns at every call while
 * trimming contours are given, since they do not change the result.
 */
#include "x3d/nodes/nurbs/Trimming.h"

#include "base/Log.h"

namespace tarn {

TGeometryProxy TNurbsTrimmedSurfaceNode::Proxy(const TX3DGraphTraverseState& state)
{
    TGeometryProxy patch = TNurbsTrimmedSurfaceNodeFields::Proxy(state);
    if (FdTrimmingContour.Count() > 0)
        WritelnWarning("VRML/X3D", "NurbsTrimmedSurface.trimmingContour is not implemented yet (that is, "
                                   "NurbsTrimmedSurface is rendered just like NurbsPatchSurface)");
    return patch;
}

} // namespace tarn
