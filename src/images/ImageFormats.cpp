/*
 * Holds one table that describes each image format, and answers queries by walking it: MIME type
 * to format, lists of types and extensions, and file dialog filters. The table's function pointers
 * lead to small adapters that give the different codecs one signature. Queries for saving leave
 * out the rows without a Save function. The table and the two filter lists are built on first use
 * and then kept, so returned references stay valid. RegisterMimeTypes must run before URLs are
 * matched to types by these extensions.
 */
#include "images/ImageFormats.h"

#include "base/Lists.h"
#include "base/url/MimeTypes.h"
#include "images/Astc.h"
#include "images/CompositeImage.h"
#include "images/codecs/Codecs.h"
#include "images/codecs/Imaging.h"
#include "images/codecs/Png.h"

namespace tarn {
namespace {

// The allowed classes are left unnamed because this codec takes no such wish; LoadEncodedImage
// converts the result afterwards.
std::unique_ptr<TEncodedImage> LoadByContent(std::string_view data, TImageClasses)
{
    return Load_Imaging(data);
}

// The format is a template argument, not a parameter, so that each instance fits the plain Save
// pointer of the table, which could not carry it along.
template <TImageFormat Format>
void SaveByImaging(const TEncodedImage& image, TOutputStream& stream)
{
    Save_Imaging(image, stream, Format);
}

// Being a reference parameter, the MIME type must be a constant with static storage, such as
// DDSMimeType.
template <const std::string_view& MimeType>
std::unique_ptr<TEncodedImage> LoadFirstImage(std::string_view data, TImageClasses)
{
    return LoadComposite(data, MimeType);
}

template <const std::string_view& MimeType>
void SaveOnlyImage(const TEncodedImage& image, TOutputStream& stream)
{
    SaveComposite(image, stream, MimeType);
}

std::unique_ptr<TEncodedImage> LoadAstcBlocks(std::string_view data, TImageClasses)
{
    return LoadASTC(data);
}

/// Without libpng the slower codec reads a palette as RGBA, whatever it holds.
std::optional<TEncodedImageClass> DetectClassPNG(std::string_view data)
{
    return TarnPngInitialized() ? InternalDetectClassPNG(data) : std::nullopt;
}

/// Those of the formats that `Load_Imaging` tells apart by their content, as it does, that are easy to tell.
std::optional<TEncodedImageClass> DetectClassByContent(std::string_view data)
{
    using enum TEncodedImageClass;
    if (IsPng(data))
        return DetectClassPNG(data);
    if (IsJpeg(data))
        return DetectJpegClass(data);
    // Palettes become RGBA.
    if (IsGif(data))
        return RGBAlpha;
    // A PSD is recognised but its class is left open, and the return here keeps the later tests
    // from being tried on it.
    if (IsPsd(data))
        return std::nullopt;
    if (IsXpm(data))
        return RGBAlpha;
    // The digit after the P tells the kind: "P3" and "P6" are colour, so RGB, while the bitmaps
    // and graymaps, such as "P5", give Grayscale.
    if (IsPnm(data))
        return data[1] == '3' || data[1] == '6' ? RGB : Grayscale;
    // Formats without a test above, such as BMP or TGA, end here, and the caller has to decode to
    // learn the class.
    return std::nullopt;
}

/// In the order of TImageFormat.
std::span<const TImageFormatInfo> Formats()
{
    using enum TImageFormat;
    // ImageFormatInfo and MimeTypeToImageFormat convert between row index and TImageFormat by a
    // cast, so a new format needs its row and its enumerator at the same place. Values left out at
    // the end of a row take the defaults of the struct: ASTC has neither Save nor DetectClass, and
    // DDS and KTX have no DetectClass. A closing false says that saving loses transparency.
    static const TImageFormatInfo formats[] = {
        {"PNG image", {"image/png"}, {"png"}, LoadPNG, SavePNG, DetectClassPNG},
        {"Windows BMP image", {"image/bmp"}, {"bmp"}, LoadByContent, SaveByImaging<ifBMP>, DetectClassByContent},
        {"JPEG image",
         {"image/jpeg", "image/jpg"},
         {"jpg", "jpeg", "jpe"},
         LoadByContent,
         SaveByImaging<ifJPEG>,
         DetectClassByContent,
         false},
        {"GIF image", {"image/gif"}, {"gif"}, LoadByContent, SaveByImaging<ifGIF>, DetectClassByContent},
        {"TarGA image",
         {"image/x-targa", "image/x-tga"},
         {"tga", "tpic"},
         LoadByContent,
         SaveByImaging<ifTGA>,
         DetectClassByContent},
        {"XPM image", {"image/x-xpixmap"}, {"xpm"}, LoadByContent, SaveByImaging<ifXPM>, DetectClassByContent},
        {"PSD image",
         {"image/photoshop", "image/x-photoshop", "image/psd", "application/photoshop"},
         {"psd"},
         LoadByContent,
         nullptr,
         DetectClassByContent},
        {"ZSoft PCX image",
         {"image/pcx", "application/pcx", "application/x-pcx", "image/x-pc-paintbrush", "image/x-pcx"},
         {"pcx"},
         LoadByContent,
         nullptr,
         DetectClassByContent},
        {"PNM image",
         {"image/x-portable-anymap", "image/x-portable-graymap", "image/x-pgm", "image/x-portable-bitmap", "image/pbm",
          "image/x-pbm", "image/x-portable-pixmap"},
         {"pnm", "pgm", "pbm", "ppm"},
         LoadByContent,
         SaveByImaging<ifPNM>,
         DetectClassByContent,
         false},
        {"DDS image", {DDSMimeType}, {"dds"}, LoadFirstImage<DDSMimeType>, SaveOnlyImage<DDSMimeType>},
        {"Khronos KTX image", {KTXMimeType}, {"ktx"}, LoadFirstImage<KTXMimeType>, SaveOnlyImage<KTXMimeType>},
        {"ASTC image", {"image/astc"}, {"astc"}, LoadAstcBlocks},
        {"RGBE (Radiance, HDR) image",
         {"image/vnd.radiance"},
         {"rgbe", "pic", "hdr"},
         LoadByContent,
         SaveByImaging<ifRGBE>,
         DetectClassByContent,
         false}};
    return formats;
}

bool Serves(const TImageFormatInfo& format, TImageUse use)
{
    return use == TImageUse::Load || format.Save;
}

// The check also covers what the caller had in the list beforehand, and the order of first
// appearance is kept.
void AddIfNew(TTarnStringList& list, std::string item)
{
    if (!Contains(list, item))
        list.push_back(std::move(item));
}

TFileFilterList ImageFileFilters(TImageUse use)
{
    TFileFilterList list;
    list.AddFilter("All Files", {"*"});
    list.AddFilter("All Images", {});
    // This is the index of "All Images", which the loop below also uses to fill that filter, so
    // the two filters above must stay in this order.
    list.DefaultFilter = 1;

    for (const TImageFormatInfo& format : Formats()) {
        if (!Serves(format, use))
            continue;

        TTarnStringList patterns;
        for (const std::string_view extension : format.Exts)
            patterns.push_back(FormatDot("*.{}", extension));
        // Each format adds its patterns to "All Images" and then gets a filter of its own, for
        // example "JPEG image (*.jpg, *.jpeg, *.jpe)".
        AddRange(list.Filters[list.DefaultFilter].Patterns, patterns);
        list.AddFilter(FormatDot("{} ({})", format.FormatName, GlueStrings(patterns, ", ")), patterns);
    }
    return list;
}

} // namespace

const TImageFormatInfo& ImageFormatInfo(TImageFormat format)
{
    // The index is not checked, so the value must be one of the enumerators.
    return Formats()[static_cast<size_t>(format)];
}

// The first row that lists the type wins. For example, "image/psd" is found for loading but gives
// no format for saving, as its row has no Save.
std::optional<TImageFormat> MimeTypeToImageFormat(std::string_view mimeType, TImageUse use)
{
    const auto formats = Formats();
    for (size_t i = 0; i < formats.size(); ++i)
        if (Serves(formats[i], use) && Contains(formats[i].MimeTypes, mimeType))
            return static_cast<TImageFormat>(i);
    return std::nullopt;
}

bool IsImageMimeType(std::string_view mimeType, TImageUse use)
{
    return MimeTypeToImageFormat(mimeType, use).has_value();
}

void AddImageMimeTypes(TTarnStringList& list, TImageUse use)
{
    for (const TImageFormatInfo& format : Formats())
        if (Serves(format, use))
            for (const std::string_view mimeType : format.MimeTypes)
                AddIfNew(list, std::string(mimeType));
}

void AddImageExtensions(TTarnStringList& list, TImageUse use)
{
    for (const TImageFormatInfo& format : Formats())
        if (Serves(format, use))
            for (const std::string_view extension : format.Exts)
                AddIfNew(list, FormatDot(".{}", extension));
}

void RegisterMimeTypes()
{
    // Each extension gets the main type of its row, so ".jpe" leads to "image/jpeg". An entry that
    // already exists for an extension is overwritten.
    for (const TImageFormatInfo& format : Formats())
        for (const std::string_view extension : format.Exts)
            UriMimeExtensions()[FormatDot(".{}", extension)] = format.MimeTypes.front();
}

const TFileFilterList& LoadImage_FileFilters()
{
    static const TFileFilterList filters = ImageFileFilters(TImageUse::Load);
    return filters;
}

const TFileFilterList& SaveImage_FileFilters()
{
    static const TFileFilterList filters = ImageFileFilters(TImageUse::Save);
    return filters;
}

std::string LoadEncodedImageParams(TImageClasses allowedClasses)
{
    std::vector<std::string_view> names;
    // The loop's end relies on GPUCompressed being the last enumerator; a class added after it
    // would be missing from messages. An empty set yields "required class [all]".
    for (int i = 0; i <= static_cast<int>(TEncodedImageClass::GPUCompressed); ++i)
        if (const auto imageClass = static_cast<TEncodedImageClass>(i); allowedClasses.Contains(imageClass))
            names.push_back(ImageClassName(imageClass));
    return FormatDot("required class [{}]", names.empty() ? "all" : GlueStrings(names, ", "));
}

} // namespace tarn
