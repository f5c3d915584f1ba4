/*
 * Fills a texture from the first URL in the node's list that works, or from an image or stream
 * handed in by the program. `TryUrls` is the shared loop: loading, testing whether a URL opens and
 * counting components differ only in the attempt they pass to it. It collects the failures as
 * text, and the callers choose whether to log, warn or return them. `LoadFromImage` goes around
 * the list and stores its data through `SetTextureData`, so nothing is loaded afterwards until the
 * node is unloaded.
 */
#include "x3d/nodes/texturing/ImageTextureNode.h"

#include "base/Log.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"
#include "images/CompositeImage.h"
#include "images/ImageFiles.h"
#include "images/cache/TextureImages.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/io/UrlMessages.h"

namespace tarn {
namespace {

/// A flat texture shows one picture of a file that holds more.
void WarnIfNotFlat(const TTextureData& data, std::string_view entry)
{
    if (!data.Composite)
        return;
    // A volume of one slice passes without a warning, since nothing of it is left out.
    if (data.Composite->CompositeType == TCompositeType::ctCubeMap)
        WritelnWarning("Texture",
                       "\"{}\" is a cube map: only its first side is shown (an ImageCubeMapTexture shows "
                       "all of them)",
                       UrlInMessage(entry));
    else if (data.Composite->CompositeType == TCompositeType::ctVolume && data.Composite->Depth > 1)
        WritelnWarning("Texture",
                       "\"{}\" is a volume of {} slices: only the first is shown (an ImageTexture3D shows "
                       "all of them)",
                       UrlInMessage(entry), data.Composite->Depth);
}

} // namespace

void TImageTextureNode::LoadFromImage(std::shared_ptr<const TEncodedImage> image, std::string_view updateUrl)
{
    TTextureData data = TTextureData::FromImage(std::move(image));
    data.FullUrl = updateUrl;
    // Without a URL the field keeps its old value, while `TextureDescription` says "none", because
    // it goes by the data.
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

std::string TImageTextureNode::MessageIfNoUrlOpens() const
{
    const TUrlAttempts attempts = TryUrls([](const std::string& fullUrl) {
        // Only the opening matters, so the result is dropped. A failure arrives as an exception,
        // which `TryUrls` turns into text.
        OpenTextureFile(fullUrl);
        return true;
    });
    // The result is empty when a URL opened, and also when the list has no entries at all.
    return attempts.Entry || attempts.Errors.empty() ? std::string() : CannotLoadMessage(attempts.Errors);
}

std::optional<int> TImageTextureNode::ImageComponents()
{
    // Data that is already there answers without touching the files. Otherwise the files are
    // asked, and the node stays unloaded.
    if (IsTextureLoaded()) {
        const TEncodedImage* image = TextureImage();
        return image ? std::optional(image->ShownComponents()) : std::nullopt;
    }

    std::optional<int> components;
    TryUrls([&](const std::string& fullUrl) {
        components = TextureImageComponents(fullUrl);
        // A file whose number of components cannot be told counts as a miss, so the next URL is
        // tried.
        return components.has_value();
    });
    return components;
}

TImageTextureNode::TUrlAttempts TImageTextureNode::TryUrls(TFunctionRef<bool(const std::string&)> attempt) const
{
    TUrlAttempts attempts;
    for (const std::string& entry : Url()) {
        if (entry.empty()) {
            // Each failure starts with a line break, so that the list reads well after the colon
            // in `CannotLoadMessage`.
            attempts.Errors += "\n  Empty URL ignored";
            continue;
        }

        const std::string fullUrl = PathFromBaseUrl(entry);
        try {
            // A false result moves on without leaving an error text, while an exception leaves
            // one.
            if (!attempt(fullUrl))
                continue;
        } catch (const std::exception& error) {
            attempts.Errors += "\n  " + UrlFailureText(entry, error);
            continue;
        }
        // Points to the entry as written, not to the full URL. It is no copy, so it must not
        // outlive the list.
        attempts.Entry = &entry;
        break;
    }
    return attempts;
}

std::string TImageTextureNode::CannotLoadMessage(std::string_view errors)
{
    return FormatDot("Cannot load the texture:{}", errors);
}

TTextureData TImageTextureNode::LoadTextureData()
{
    TTextureData data;
    const TUrlAttempts attempts = TryUrls([&](const std::string& fullUrl) {
        data = TTextureData::LoadImage(fullUrl, LoadOptions());
        return true;
    });
    if (attempts.Entry) {
        WarnIfAbsoluteFileName(*attempts.Entry);
        WarnIfNotFlat(data, *attempts.Entry);
    }

    if (attempts.Errors.empty())
        return data;

    // If the first of two URLs fails and the second loads, the texture can be shown, so the
    // failure is only logged. The user is warned when no image was found.
    if (data.Image)
        WritelnLog("Texture", "Some of the texture URLs failed to load, although we found one URL that succeeded:{}",
                   attempts.Errors);
    else
        WritelnWarning("Texture", CannotLoadMessage(attempts.Errors));
    return data;
}

} // namespace tarn
