#pragma once

#include "images/AlphaChannel.h"
#include "images/LoadImageOptions.h"

#include <memory>
#include <string>

namespace tarn {

class TCompositeImage;
class TEncodedImage;
class TVideo;

/// What a texture node has loaded: nothing, an image or a video. Others may share it, so it is never changed. What
/// came from the cache goes back there with the last copy.
struct TTextureData {
    std::shared_ptr<const TEncodedImage> Image = {};
    /// The DDS or KTX file whose first image `Image` is, or null. It lives as long as the image.
    const TCompositeImage* Composite = nullptr;
    std::shared_ptr<const TVideo> Video = {};
    TAlphaChannel AlphaChannel = TAlphaChannel::acNone;
    /// Of each pixel, alpha included: 1 to 4, or 0 when there is no data.
    int Components = 0;
    /// Absolute; empty when the data has no URL.
    std::string FullUrl = {};

    /// Nothing for a null or empty image.
    static TTextureData FromImage(std::shared_ptr<const TEncodedImage> image);

    /// These go through the cache, and throw when the URL cannot be loaded.
    static TTextureData LoadImage(std::string fullUrl, TLoadImageOptions options = {});
    static TTextureData LoadVideo(std::string fullUrl, TLoadImageOptions options = {});

    /// Lets go of the pixels. The alpha channel, the components and the URL stay, as they still describe the texture on
    /// the GPU.
    void Release();
};

/// The options that a field "flipVertically" stands for.
inline TLoadImageOptions FlipOptions(bool flipVertically)
{
    return flipVertically ? TLoadImageOptions{TLoadImageOption::liFlipVertically} : TLoadImageOptions{};
}

} // namespace tarn
