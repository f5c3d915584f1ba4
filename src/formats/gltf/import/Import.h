#pragma once

#include "formats/gltf/document/Document.h"
#include "x3d/graph/NodePtr.h"

namespace tarn {

class TX3DRootNode;

/// The document's default scene, with its animations and skins. A reference that leads nowhere is a warning; data that
/// cannot be decoded raises.
TNodePtr<TX3DRootNode> ImportGltf(const TGltf::TDocument& document, bool phongMaterials);

} // namespace tarn
