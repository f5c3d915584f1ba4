#pragma once

#include <memory>

namespace tarn {

class TAbstractTextureNode;
class TTextureResource;

/// A resource, yet to be prepared, for a node whose pixels come from a file or a field: an image, a movie, a cube map
/// or a volume. Null for any other node, and for a flat texture that has no data.
std::unique_ptr<TTextureResource> CreateLoadedTextureResource(TAbstractTextureNode& node);

} // namespace tarn
