#pragma once

#include "formats/gltf/document/Document.h"

namespace tarn::TGltf {

/// Adds what the JSON holds to the document, and loads its buffers. Raises EGltfInvalidDocument for JSON of the wrong
/// shape; the references between objects are not checked.
void LoadFromJSON(TDocument& document, const TJsonItem& root);

} // namespace tarn::TGltf
