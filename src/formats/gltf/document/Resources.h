#pragma once

#include "formats/gltf/document/Document.h"

// From the URIs and buffer views of a document to the bytes that they name, and back.

namespace tarn::TGltf {

/// Empty for a blank URI, and for a data URI that is not well-formed Base64. Raises EDownloadError.
std::string LoadURISource(const TDocument& document, std::string_view uri);

/// Fills every buffer that has a URI.
void LoadURISources(TDocument& document);

/// The bytes of a view, whatever its stride. Raises EReadError when the view or its bytes do not exist, and
/// EGltfMissingData when its buffer has none.
std::string_view BufferViewData(const TDocument& document, TIndex bufferView);

/// Makes the buffer's URI a data URI that holds its bytes.
void SetEmbeddedResourceData(TBuffer& buffer);

} // namespace tarn::TGltf
