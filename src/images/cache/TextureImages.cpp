/*
 * Loads the file of a texture as one image or as a composite, chosen by its URL, and shares the
 * result by counted references. The cache looks an entry up by URL and options when a reference is
 * taken, loading only on a miss, and by the image's address when the reference is given back.
 */
#include "images/cache/TextureImages.h"

#include "base/Log.h"
#include "base/text/Numbers.h"
#include "base/url/Download.h"
#include "base/url/DownloadInPlace.h"
#include "base/url/MimeTypes.h"
#include "base/url/Uri.h"
#include "images/CompositeImage.h"
#include "images/ImageFiles.h"
#include "images/ImageFormats.h"

#include <utility>

namespace tarn {

TTextureImage::TTextureImage(std::unique_ptr<TEncodedImage> image) : FImage(std::move(image)) {}
TTextureImage::TTextureImage(std::unique_ptr<TCompositeImage> composite) : FComposite(std::move(composite)) {}
// Defaulted here because the header only declares the image classes, and destroying a unique_ptr
// needs the complete type.
TTextureImage::TTextureImage(TTextureImage&&) noexcept = default;
TTextureImage::~TTextureImage() = default;

TEncodedImage& TTextureImage::Image() const
{
    // Each constructor fills one of the two pointers. A composite must hold at least one image
    // here.
    return FComposite ? *FComposite->Images.front() : *FImage;
}

TTextureImage LoadTextureImage(std::string_view url, TLoadImageOptions loadOptions)
{
    if (!TCompositeImage::MatchesUrl(url))
        return TTextureImage(LoadEncodedImage(url, TextureLoadImageClasses, loadOptions));

    auto composite = std::make_unique<TCompositeImage>();
    composite->LoadFromFile(url, loadOptions);
    return TTextureImage(std::move(composite));
}

void OpenTextureFile(std::string_view url)
{
    // Both ways of loading download the URL that the listeners give. Where that is a file, it can be opened.
    const std::string finalUrl = ProcessImageUrl(url);
    // A data URL holds its picture: it is not decoded just to see that it is there. A remote one is fetched only
    // where downloads are enabled, as showing the model fetches it.
    if (UriProtocolIs(finalUrl, "data"))
        return;
    if (UriExists(finalUrl) != TUriExists::ueFile)
        DownloadWithMimeType(finalUrl);
}

std::optional<int> TextureImageComponents(std::string_view url)
{
    try {
        if (!TCompositeImage::MatchesUrl(url)) {
            const std::string finalUrl = ProcessImageUrl(url);
            const auto format = MimeTypeToImageFormat(UriMimeType(finalUrl));
            const auto detect = format ? ImageFormatInfo(*format).DetectClass : nullptr;
            // A format without a detector, or a header that the detector cannot tell, leaves this
            // empty and falls through to the full load below.
            if (const auto detected = detect ? DownloadInPlace(finalUrl).Read(detect) : std::nullopt)
                return ImageClassComponentsCount(*detected);
        }
        return LoadTextureImage(url).Image().ShownComponents();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

TTextureReference TTexturesVideosCache::TextureImage_IncReference(std::string_view url, TLoadImageOptions loadOptions)
{
    if (auto* entry = FTextures.Find(url, loadOptions)) {
        ++entry->References;
        if (TexturesCacheLogging)
            WritelnLog("++", "Texture image {}: {}", UriDisplay(url), entry->References);
        return entry->Contents.Reference;
    }

    TTextureImage images = LoadTextureImage(url, loadOptions);
    const TTextureReference reference{&images.Image(), images.Composite(), images.Image().AlphaChannel()};
    // Moving the images moves only the pointers to them, so the addresses taken for the reference
    // above stay right.
    FTextures.Add(reference.Image, url, loadOptions, {std::move(images), reference});
    if (TexturesCacheLogging)
        WritelnLog("++", "Texture image {}: 1{}", UriDisplay(url), AlphaChannelLogText(reference.AlphaChannel));
    return reference;
}

void TTexturesVideosCache::TextureImage_DecReference(TTextureReference& reference)
{
    // A reference that was already given back holds a null image, which is never a key, so a
    // second release ends in the error below.
    const auto* entry = FTextures.Find(reference.Image);
    if (!entry)
        throw EInternalError("TTexturesVideosCache.TextureImage_DecReference: no reference found for texture image {}",
                             PointerToStr(reference.Image));

    if (TexturesCacheLogging)
        WritelnLog("--", "Texture image {}: {}", UriDisplay(entry->Url), entry->References - 1);
    // The exchange clears the caller's reference and passes on its old pointer. The entry may be
    // gone after this, so the log line has to come first.
    if (FTextures.Release(std::exchange(reference, {}).Image))
        CheckEmpty();
}

} // namespace tarn
