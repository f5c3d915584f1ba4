#pragma once

#include "images/FileFilters.h"
#include "images/ImageClass.h"

#include <memory>

// The table of image file formats, and what follows from it.

namespace tarn {

class TEncodedImage;
class TOutputStream;

enum class TImageFormat {
    ifPNG,
    ifBMP,
    ifJPEG,
    ifGIF,
    ifTGA,
    ifXPM,
    ifPSD,
    ifPCX,
    ifPNM,
    ifDDS,
    ifKTX,
    ifASTC,
    ifRGBE
};

struct TImageFormatInfo {
    std::string_view FormatName;
    /// The first is the main one.
    std::vector<std::string_view> MimeTypes;
    /// In lower case, without the dot.
    std::vector<std::string_view> Exts;

    /// The allowed classes are a wish: the result may be of any class.
    std::unique_ptr<TEncodedImage> (*Load)(std::string_view data, TImageClasses allowedClasses) = nullptr;
    /// Null when the format is only read.
    void (*Save)(const TEncodedImage& image, TOutputStream& stream) = nullptr;
    /// Tells the class without decoding, or at least its channels: where the file's samples are wider than a byte, the
    /// loaded image may have floats. None where the data does not tell; null for a format that has no such reading.
    std::optional<TEncodedImageClass> (*DetectClass)(std::string_view data) = nullptr;
    /// Whether a saved image keeps its transparency, at least where it is whole.
    bool SavesAlpha = true;
};

const TImageFormatInfo& ImageFormatInfo(TImageFormat format);

/// Every format can be loaded, so only saving narrows a query.
enum class TImageUse { Load, Save };

/// Case matters.
std::optional<TImageFormat> MimeTypeToImageFormat(std::string_view mimeType, TImageUse use = TImageUse::Load);
bool IsImageMimeType(std::string_view mimeType, TImageUse use = TImageUse::Load);

/// These append what the list does not hold yet. Extensions have their dot.
void AddImageMimeTypes(TTarnStringList& list, TImageUse use = TImageUse::Load);
void AddImageExtensions(TTarnStringList& list, TImageUse use = TImageUse::Load);

/// Teaches UriMimeType the extensions of all formats.
void RegisterMimeTypes();

/// "All Files", "All Images" (the default), then one filter for each format.
const TFileFilterList& LoadImage_FileFilters();
const TFileFilterList& SaveImage_FileFilters();

/// An empty set allows every class.
constexpr bool ClassAllowed(TEncodedImageClass imageClass, TImageClasses allowedClasses)
{
    return allowedClasses.IsEmpty() || allowedClasses.Contains(imageClass);
}

/// For messages: "required class [TRGBImage, TRGBAlphaImage]".
std::string LoadEncodedImageParams(TImageClasses allowedClasses);

} // namespace tarn
