#include "x3d/nodes/texturing/TextureData.h"

#include "images/EncodedImage.h"
#include "x3d/cache/X3DCache.h"

namespace tarn {

TTextureData TTextureData::FromImage(std::shared_ptr<const TEncodedImage> image)
{
    if (!image || image->IsEmpty())
        return {};

    const TAlphaChannel alphaChannel = image->AlphaChannel();
    return {.Image = std::move(image), .AlphaChannel = alphaChannel};
}

TTextureData TTextureData::LoadImage(std::string fullUrl, TLoadImageOptions options)
{
    TTextureReference reference = X3DCache().TextureImage_IncReference(fullUrl, options);
    const auto giveBack = [reference](const TEncodedImage*) mutable {
        X3DCache().TextureImage_DecReference(reference);
    };
    return {.Image = {reference.Image, giveBack},
            .Composite = reference.Composite,
            .AlphaChannel = reference.AlphaChannel,
            .FullUrl = std::move(fullUrl)};
}

TTextureData TTextureData::LoadVideo(std::string fullUrl, TLoadImageOptions options)
{
    TVideoReference reference = X3DCache().Video_IncReference(fullUrl, options);
    const auto giveBack = [reference](const TVideo*) mutable { X3DCache().Video_DecReference(reference); };
    return {
        .Video = {reference.Video, giveBack}, .AlphaChannel = reference.AlphaChannel, .FullUrl = std::move(fullUrl)};
}

void TTextureData::Release()
{
    Image = nullptr;
    Composite = nullptr;
    Video = nullptr;
}

} // namespace tarn
