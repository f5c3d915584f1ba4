#pragma once

#include "formats/gltf/document/Document.h"

namespace tarn::TGltf {

/// What the document holds, unchecked, and without the values that are the defaults.
std::string SaveToJSON(const TDocument& document, bool formatted);

} // namespace tarn::TGltf
