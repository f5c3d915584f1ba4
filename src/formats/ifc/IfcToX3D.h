#pragma once

#include "x3d/graph/NodePtr.h"

#include <string>

namespace tarn {

class TIfcFile;
class TTarnIfcMapping;
class TX3DRootNode;

/// The graph of a model: nested Transforms and Groups for the project, its spatial structure, products,
/// relationships and representations, each with its IFC class and names in metadata, and shapes for the geometry
/// that can be shown. A product placed relative to another placement is moved into that placement's Transform.
///
/// The structure is followed through the inverse lists (IsDecomposedBy, ContainsElements, HasOpenings) as the model
/// holds them. A reference that would close a cycle is skipped with a warning.
TNodePtr<TX3DRootNode> IfcToX3D(TIfcFile& file, const std::string& baseUrl);

/// The same graph, whose shapes the mapping learns (IfcMapping.h).
TNodePtr<TX3DRootNode> BuildIfcGraph(TIfcFile& file, const std::string& baseUrl, TTarnIfcMapping& mapping);

} // namespace tarn
