#pragma once

#include "base/FunctionRef.h"
#include "x3d/nodes/texturing/ImageTextureNodeFields.h"

#include <optional>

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

    /// The warning that loading gives when none of the entries of "url" can be opened, found without decoding an
    /// image; empty when one can.
    std::string MessageIfNoUrlOpens() const;
    /// Of the image that loading shows, 1 to 4, told by the header of its file where its format allows. None when no
    /// entry can be read.
    std::optional<int> ImageComponents();

protected:
    TTextureData LoadTextureData() override;

private:
    struct TUrlAttempts {
        /// The entry for which the attempt succeeded, or null.
        const std::string* Entry = nullptr;
        /// What the entries before it said, each on a line of its own.
        std::string Errors;
    };

    /// Gives `attempt` each entry of "url" in turn, resolved, until it returns true; one that raises is reported.
    TUrlAttempts TryUrls(TFunctionRef<bool(const std::string& fullUrl)> attempt) const;
    static std::string CannotLoadMessage(std::string_view errors);
};

} // namespace tarn
