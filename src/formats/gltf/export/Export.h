#pragma once

#include "formats/gltf/document/Document.h"

namespace tarn {

class TX3DRootNode;

/// The hierarchy, the triangles and the material factors of a graph, as one scene with all its data in one buffer.
/// Geometry that is left out gives a warning.
TGltf::TDocument ExportGltf(TX3DRootNode& root);

} // namespace tarn
