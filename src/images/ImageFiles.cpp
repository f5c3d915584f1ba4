/*
 * Turns bytes or a URL into an image of an allowed class, and writes images back out. The URL
 * versions resolve the address, fetch the bytes and hand them to the MIME type versions, which
 * pick a codec from the format table. Whatever the codec returns then passes through a class fix
 * that decompresses or converts when needed. LoadImage adds a check that the result has plain
 * pixels. Saving by URL encodes into memory before it writes. The listener list is the state
 * shared between calls: each load by URL runs it before the download.
 */
#include "images/ImageFiles.h"

#include "base/Immortal.h"
#include "base/ListenerList.h"
#include "base/WarningSource.h"
#include "base/time/Profiler.h"
#include "base/url/Download.h"
#include "base/url/LoadFailure.h"
#include "base/url/MimeTypes.h"
#include "base/url/Uri.h"
#include "images/GPUCompressedImage.h"
#include "images/ImageFormats.h"

namespace tarn {
namespace {

using TLoadImageEventList = TListenerList<std::string&>;

/// A type of its own, so that the one list of the process is shared with no other use of the same signature.
struct TLoadImageListeners : TLoadImageEventList {};

/// What an image may be converted to, the least lossy first.
std::vector<TTarnImageClass> ConversionTargets(TTarnImageClass source)
{
    using enum TEncodedImageClass;
    // The caller takes the first entry that is allowed, so position decides: an RGB source with
    // Grayscale and RGBFloat allowed becomes Grayscale. The list may hold the source class itself,
    // which does no harm, as the caller has already returned when that class is allowed.
    std::vector<TTarnImageClass> targets;
    if (source == RGBAlpha)
        targets = {RGB, GrayscaleAlpha, Grayscale, RGBFloat};
    else if (source == RGB)
        targets = {RGBAlpha, Grayscale, GrayscaleAlpha, RGBFloat};
    else if (source == GrayscaleAlpha)
        targets = {RGBAlpha, Grayscale, RGB, RGBFloat};
    else if (source == Grayscale)
        targets = {GrayscaleAlpha, RGBAlpha, RGB, RGBFloat};
    else if (source == RGBFloat)
        targets = {RGB, RGBAlpha, Grayscale, GrayscaleAlpha};

    // Sources without a branch above, such as GrayscaleFloat, have only these three targets and so
    // never become a byte class.
    targets.insert(targets.end(), {GrayscaleFloat, GrayscaleAlphaFloat, RGBAlphaFloat});
    return targets;
}

// Takes ownership and returns either the same object or a new one in its place; the old image is
// freed on conversion and on failure.
std::unique_ptr<TEncodedImage> FixImageClass(std::unique_ptr<TEncodedImage> image, TImageClasses allowedClasses)
{
    if (ClassAllowed(image->Class(), allowedClasses))
        return image;
    // Reached only when the set is not empty and lacks GPUCompressed. The decompressed image goes
    // through the whole choice again, since its class may still not be an allowed one.
    if (image->Class() == TEncodedImageClass::GPUCompressed)
        return FixImageClass(static_cast<const TGPUCompressedImage&>(*image).Decompress(), allowedClasses);

    for (const TTarnImageClass target : ConversionTargets(image->Class())) {
        if (allowedClasses.Contains(target)) {
            auto converted = CreateImage(target);
            // The downcast holds because a GPU-compressed image has left the function above.
            converted->Assign(static_cast<const TTarnImage&>(*image));
            return converted;
        }
    }
    throw EUnableToLoadImage("LoadEncodedImage cannot satisfy the requested output format, we got {}, but we want {}. "
                             "Use less restrictive AllowedImageClasses argument.",
                             image->ClassName(), LoadEncodedImageParams(allowedClasses));
}

/// `subject` names the image in the error.
std::unique_ptr<TTarnImage> RequireUncompressed(std::unique_ptr<TEncodedImage> image, std::string_view subject)
{
    if (image->Class() == TEncodedImageClass::GPUCompressed)
        throw EImageLoadError(
            "{} is compressed for GPU, cannot load it to uncompressed format. You can only render such image.",
            subject);
    // The class check above is what makes this unchecked downcast valid. Ownership moves from one
    // pointer to the other with nothing in between that could throw.
    return std::unique_ptr<TTarnImage>(static_cast<TTarnImage*>(image.release()));
}

// Picks the errors whose message gets the URL put in front. EInvalidImageFormat,
// EUnableToLoadImage and EImageTooLarge match through their base EImageLoadError, while
// ECannotDecompressTexture derives straight from EError and passes unchanged.
bool IsAboutImageData(const EError& error)
{
    return dynamic_cast<const EReadError*>(&error) || dynamic_cast<const EImageLoadError*>(&error) ||
           dynamic_cast<const EImageFormatNotSupported*>(&error);
}

} // namespace

std::unique_ptr<TEncodedImage> LoadEncodedImage(std::string_view data, std::string_view mimeType,
                                                TImageClasses allowedClasses, TLoadImageOptions options)
{
    const auto format = MimeTypeToImageFormat(mimeType);
    if (!format)
        throw EImageFormatNotSupported("Unrecognized image MIME type: \"{}\"", mimeType);

    // The codec may ignore the allowed classes, so its result is checked here in any case. The
    // flip comes afterwards and works on the final image.
    auto image = FixImageClass(ImageFormatInfo(*format).Load(data, allowedClasses), allowedClasses);
    if (options.Contains(TLoadImageOption::liFlipVertically))
        image->FlipVertical();
    return image;
}

std::unique_ptr<TEncodedImage> LoadEncodedImage(std::string_view url, TImageClasses allowedClasses,
                                                TLoadImageOptions options)
{
    const TProfilerScope profile(FormatDot("Loading \"{}\" (TarnImages)", UriDisplay(url)));
    // From here on the resolved URL is used for the download, for errors and as the image's own
    // URL; only the profiler entry shows the one the caller gave.
    std::string finalUrl = ProcessImageUrl(url);
    // What the picture's decoder warns of is about the picture's file, not the model that uses it.
    const TWarningSourceScope source(finalUrl);
    try {
        const TUrlContents contents = DownloadWithMimeType(finalUrl);
        auto image = LoadEncodedImage(contents.Bytes, contents.MimeType, allowedClasses, options);
        image->SetUrl(std::move(finalUrl));
        return image;
    } catch (EError& error) {
        // The message is changed in the caught object and that object is thrown on, so callers can
        // still catch the exact type, for example EUnableToLoadImage.
        if (IsAboutImageData(error))
            error.SetMessage(FormatDot("Cannot load image {}", UrlFailureText(finalUrl, error)));
        throw;
    }
}

std::unique_ptr<TTarnImage> LoadImage(std::string_view data, std::string_view mimeType, TImageClasses allowedClasses)
{
    // With an empty set a GPU-compressed image arrives here as it is and is refused. Passing
    // UncompressedImageClasses gets it decompressed first.
    return RequireUncompressed(LoadEncodedImage(data, mimeType, allowedClasses), "Image");
}

std::unique_ptr<TTarnImage> LoadImage(std::string_view url, TImageClasses allowedClasses, uint32_t resizeWidth,
                                      uint32_t resizeHeight, TResizeInterpolation interpolation,
                                      TLoadImageOptions options)
{
    auto image = RequireUncompressed(LoadEncodedImage(url, allowedClasses, options),
                                     FormatDot("Image \"{}\"", UrlInMessage(url)));
    image->Resize(resizeWidth, resizeHeight, interpolation);
    return image;
}

void SaveImage(const TEncodedImage& image, std::string_view mimeType, TOutputStream& stream)
{
    const auto format = MimeTypeToImageFormat(mimeType, TImageUse::Save);
    if (!format)
        throw EImageSaveError("Saving image class {} not implemented", image.ClassName());
    // Save is not null here, because a lookup for TImageUse::Save skips the formats without one.
    ImageFormatInfo(*format).Save(image, stream);
}

void SaveImage(const TEncodedImage& image, std::string_view url)
{
    const std::string mimeType = UriMimeType(url);
    // Checked before any encoding, so that the error can name the URL and hint at its extension,
    // which the stream version knows nothing of.
    if (!IsImageMimeType(mimeType, TImageUse::Save))
        throw EImageSaveError("Unknown image MIME type \"{}\", cannot save URL \"{}\". Make sure the filename/URL you "
                              "want to save has one of the recognized extensions",
                              mimeType, url);

    // The format may refuse the image, and then the target is not to be touched.
    TMemoryStream encoded;
    SaveImage(image, mimeType, encoded);
    StreamSaveToFile(encoded.Contents(), url);
}

void AddLoadImageListener(TLoadImageEvent listener)
{
    Immortal<TLoadImageListeners>().Add(listener);
}

void RemoveLoadImageListener(TLoadImageEvent listener)
{
    Immortal<TLoadImageListeners>().Remove(listener);
}

std::string ProcessImageUrl(std::string_view url)
{
    // Listeners edit this copy in place, so the caller's text stays as it was; with no listeners
    // the URL comes back unchanged.
    std::string processed(url);
    Immortal<TLoadImageListeners>().ExecuteAll(processed);
    return processed;
}

} // namespace tarn
