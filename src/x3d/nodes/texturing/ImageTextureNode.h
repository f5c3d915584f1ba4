#pragma once

#include "x3d/nodes/texturing/ImageTextureNodeFields.h"

namespace tarn {

/// Shows the first entry of "url" that loads.
class TImageTextureNode : public TImageTextureNodeFields {
public:
    TLoadImageOptions LoadOptions() const { return FlipOptions(FlipVertically()); }

    /// Shows this image until the texture is unloaded. Unless it is empty, `updateUrl` becomes the only entry of
    /// "url", without an event, and should lead to the same pixels.
    void LoadFromImage(std::shared_ptr<const TEncodedImage> image, std::string_view updateUrl = {});
    /// The same with the bytes of an image file. Throws when they cannot be decoded.
    void LoadFromStream(std::string_view data, std::string_view mimeType, std::string_view updateUrl = {});

    std::string TextureDescription() const override;

protected:
    TTextureData LoadTextureData() override;
};

} // namespace tarn
