#include "x3d/nodes/texturing/ImageTextureNode.h"

#include "base/Log.h"
#include "base/url/Uri.h"
#include "images/ImageFiles.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/io/UrlMessages.h"

namespace tarn {

void TImageTextureNode::LoadFromImage(std::shared_ptr<const TEncodedImage> image, std::string_view updateUrl)
{
    TTextureData data = TTextureData::FromImage(std::move(image));
    data.FullUrl = updateUrl;
    if (!data.FullUrl.empty())
        FdUrl.SetValue({data.FullUrl});
    SetTextureData(std::move(data));

    // The field's own kind of change would make the scene unload the new image.
    if (Scene())
        Scene()->InternalChangedField(FdUrl, TX3DChange::chTextureRendererProperties);
}

void TImageTextureNode::LoadFromStream(std::string_view data, std::string_view mimeType, std::string_view updateUrl)
{
    LoadFromImage(LoadEncodedImage(data, mimeType, {}, LoadOptions()), updateUrl);
}

std::string TImageTextureNode::TextureDescription() const
{
    return TextureUsedFullUrl().empty() ? "none"
                                        : FormatDot("image from file \"{}\"", UriDisplay(TextureUsedFullUrl()));
}

TTextureData TImageTextureNode::LoadTextureData()
{
    TTextureData data;
    std::string errors;
    for (const std::string& entry : Url()) {
        if (entry.empty()) {
            errors += "\n  Empty URL ignored";
            continue;
        }

        const std::string fullUrl = PathFromBaseUrl(entry);
        try {
            data = TTextureData::LoadImage(fullUrl, LoadOptions());
        } catch (const std::exception& error) {
            errors += "\n  " + UrlLoadErrorText(error, "texture", fullUrl);
            continue;
        }
        WarnIfAbsoluteFileName(entry);
        break;
    }

    if (errors.empty())
        return data;

    if (data.Image)
        WritelnLog("Texture", "Some of the texture URLs failed to load, although we found one URL that succeeded:{}",
                   errors);
    else
        WritelnWarning("Texture", "Cannot load the texture:{}", errors);
    return data;
}

} // namespace tarn
