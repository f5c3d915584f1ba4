#pragma once

#include "base/ListenerList.h"

#include <cstdint>
#include <memory>

namespace tarn {

/// Base of what the renderer keeps on a node: a texture on the GPU, the program of a screen effect.
///
/// It may be freed late in the destruction of its node, so its destructor must not read the node.
class TInternalRendererResource {
public:
    virtual ~TInternalRendererResource() = default;

    /// Replaces a texture's contents by `width` × `height` pixels of four floats. The version here throws.
    virtual void UpdateTextureContentsRgbaFloat(uint32_t width, uint32_t height, const void* data);
};

/// A second base for a node that holds a resource of the renderer, until the rendering context closes.
class TRendererResourceOwner {
public:
    /// Null until the renderer has prepared the node.
    TInternalRendererResource* InternalRendererResource() const { return FResource.get(); }
    void SetInternalRendererResource(std::unique_ptr<TInternalRendererResource> resource);
    void InternalRendererResourceFree() { FResource.reset(); }

protected:
    ~TRendererResourceOwner() = default;

private:
    std::unique_ptr<TInternalRendererResource> FResource;
    TSubscription FContextClose;
};

} // namespace tarn
