#pragma once

#include "formats/gltf/document/Document.h"

namespace tarn::TGltf {

/// Elements of vertex attributes start at multiples of 4 bytes, even when their view gives no stride.
enum class TElementAlignment { Packed, Vertex };

/// The components of all elements, grouped into items whatever the accessor's own type; an incomplete last item is
/// dropped. `TItem` is `int32_t`, `float`, a float vector or `TMatrix4`. Raises EGltfInvalidDocument for data that is
/// not there, and EListError for a view whose buffer is not.
/// Raises EGltfInvalidDocument where the accessors without a view, which are all zeros, have more elements together
/// than the bytes of the buffers can stand for: each alone may pass, but a small file must not fill the memory.
void CheckAccessorsWithoutData(const TDocument& document);

template <class TItem>
std::vector<TItem> DecodeAccessor(const TDocument& document, const TAccessor& accessor,
                                  TElementAlignment alignment = TElementAlignment::Packed);

} // namespace tarn::TGltf
