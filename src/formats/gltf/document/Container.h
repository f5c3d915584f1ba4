#pragma once

#include "formats/gltf/document/Document.h"

// The two forms of a glTF file: JSON text, and the GLB container with the JSON and the bytes of the first buffer.

namespace tarn {

class TOutputStream;

namespace TGltf {

/// Reads either form, told apart by content, with the buffers that it refers to. Raises EGltfInvalidDocument,
/// EJsonSyntaxError, EReadError or EDownloadError.
TDocument LoadDocument(std::string bytes, std::string_view baseUrl);

/// The same from bytes that outlive the document, which refers to them for the first buffer of a GLB container.
TDocument LoadDocumentInPlace(std::string_view bytes, std::string_view baseUrl);

/// Buffers after the first are only referred to. Raises EGltf for more than the 4 GiB that the container can hold.
void SaveToBinary(const TDocument& document, TOutputStream& out);

} // namespace TGltf
} // namespace tarn
