/*
 * Ties a renderer resource to its owner and to the closing of the GL context.
 */
#include "x3d/graph/RendererResource.h"

#include "base/ApplicationProperties.h"
#include "base/Errors.h"
#include "base/TypeName.h"

namespace tarn {

void TInternalRendererResource::UpdateTextureContentsRgbaFloat(uint32_t, uint32_t, const void*)
{
    throw EInternalError("UpdateTextureContentsRgbaFloat not implemented for this renderer resource: {}",
                         TypeName(typeid(*this)));
}

void TRendererResourceOwner::SetInternalRendererResource(std::unique_ptr<TInternalRendererResource> resource)
{
    FResource = std::move(resource);
    // The first resource that is not null subscribes, and later ones reuse that subscription.
    // Setting null frees the resource but keeps the subscription.
    if (FResource && !FContextClose)
        FContextClose = ApplicationProperties().OnGLContextCloseObject.Subscribe(
            Bind<&TRendererResourceOwner::InternalRendererResourceFree>(this));
}

} // namespace tarn
