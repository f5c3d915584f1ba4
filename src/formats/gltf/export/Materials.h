#pragma once

#include "formats/gltf/document/Document.h"

namespace tarn {

class TAppearanceNode;

/// Adds the factors of the appearance's material to the document, and tells the index. `NoIndex` when it has none or,
/// with a warning, one that glTF cannot express.
TGltf::TIndex WriteGltfMaterial(const TAppearanceNode& appearance, TGltf::TDocument& document);

} // namespace tarn
