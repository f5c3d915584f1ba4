#pragma once

#include "formats/gltf/document/Document.h"

namespace tarn::TGltf {

/// Adds what the JSON holds to the document, and loads its buffers. Raises EGltfInvalidDocument, naming the member, for
/// JSON of the wrong shape and for a value of the wrong kind that the document cannot do without; an optional value of
/// the wrong kind is left out with a warning. The references between objects are not checked.
void LoadFromJSON(TDocument& document, const TJsonItem& root);

} // namespace tarn::TGltf
