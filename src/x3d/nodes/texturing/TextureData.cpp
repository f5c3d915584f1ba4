/*
 * Fills texture data from an image in memory or, through the shared cache, from a URL. The loaders
 * take a counted reference from the cache and tie its return to the shared pointer, so callers
 * have nothing to give back by hand.
 */
#include "x3d/nodes/texturing/TextureData.h"

#include "images/Image.h"
#include "images/video/Video.h"
#include "x3d/cache/X3DCache.h"

namespace tarn {

namespace {

int ComponentsOf(const TEncodedImage* image)
{
    return image ? image->ShownComponents() : 0;
}

int ComponentsOf(const TVideo* video)
{
    // The first frame speaks for the whole video; one without frames counts as no data.
    return video && video->Count() > 0 ? video->Items(0)->ColorComponentsCount() : 0;
}

} // namespace

TTextureData TTextureData::FromImage(std::shared_ptr<const TEncodedImage> image)
{
    if (!image || image->IsEmpty())
        return {};

    // Read before the return statement, which moves the pointer away.
    const TAlphaChannel alphaChannel = image->AlphaChannel();
    const int components = ComponentsOf(image.get());
    return {.Image = std::move(image), .AlphaChannel = alphaChannel, .Components = components};
}

TTextureData TTextureData::LoadImage(std::string fullUrl, TLoadImageOptions options)
{
    TTextureReference reference = X3DCache().TextureImage_IncReference(fullUrl, options);
    // The deleter keeps its own copy of the reference and ignores the pointer it is given. A
    // shared pointer calls it once, after the last owner, even when the pointer held is null.
    const auto giveBack = [reference](const TEncodedImage*) mutable {
        X3DCache().TextureImage_DecReference(reference);
    };
    return {.Image = {reference.Image, giveBack},
            .Composite = reference.Composite,
            .AlphaChannel = reference.AlphaChannel,
            .Components = ComponentsOf(reference.Image),
            .FullUrl = std::move(fullUrl)};
}

TTextureData TTextureData::LoadVideo(std::string fullUrl, TLoadImageOptions options)
{
    TVideoReference reference = X3DCache().Video_IncReference(fullUrl, options);
    const auto giveBack = [reference](const TVideo*) mutable { X3DCache().Video_DecReference(reference); };
    return {.Video = {reference.Video, giveBack},
            .AlphaChannel = reference.AlphaChannel,
            .Components = ComponentsOf(reference.Video),
            .FullUrl = std::move(fullUrl)};
}

void TTextureData::Release()
{
    // Dropping the last owner runs the deleter, which returns the reference to the cache.
    // Composite is cleared along with the image, because it must not be used after it.
    Image = nullptr;
    Composite = nullptr;
    Video = nullptr;
}

} // namespace tarn
