#pragma once

#include "formats/ifc/IfcFile.h"

#include <memory>

namespace tarn {

class TX3DRootNode;

/// The least model that holds a graph: a project, a site, a building and a storey holding one building element
/// proxy, whose body is one polygonal face set of every triangle of the active shapes. Only the triangles' positions
/// pass, in the coordinates of the root; the graph is left as it is.
std::unique_ptr<TIfcFile> X3DToIfc(TX3DRootNode& root);

} // namespace tarn
