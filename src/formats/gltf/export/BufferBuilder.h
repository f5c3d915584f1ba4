#pragma once

#include "formats/gltf/document/Document.h"

#include <span>

namespace tarn {

/// Appends arrays to the first buffer of a document, each with a view and an accessor of its own. The buffer is made
/// with the first array, since glTF allows no empty one.
class TGltfBufferBuilder {
public:
    explicit TGltfBufferBuilder(TGltf::TDocument& document) : FDocument(document) {}

    /// These answer the index of the accessor; for an empty array they add nothing, and answer `NoIndex`.
    TGltf::TIndex AddAccessorVector2(std::span<const TVector2> vectors);
    TGltf::TIndex AddAccessorVector3(std::span<const TVector3> vectors);
    /// In 16 bits if they fit.
    TGltf::TIndex AddAccessorIndices(std::span<const int32_t> indices);

private:
    template <int N>
    TGltf::TIndex AddVectors(std::span<const TVector<float, N>> vectors, TGltf::TAccessor::TType type);
    TGltf::TIndex AddView(std::string_view bytes, TGltf::TBufferView::TTargetType target);

    TGltf::TDocument& FDocument;
};

} // namespace tarn
