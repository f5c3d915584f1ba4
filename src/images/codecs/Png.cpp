/*
 * Loads and saves PNG through libpng, whose functions are called by way of PngApi, and falls back
 * to the codec table of Imaging when libpng is not initialized. Loading reads the header, picks an
 * image class from those the caller allows, asks libpng for the transformations that lead to its
 * layout, and reads the rows straight into the image. Samples of 16 bits are widened to floats in
 * place afterwards. Two helpers walk the chunks without decoding pixels, to find the class of a
 * file and to report an animation.
 */
#include "images/codecs/Png.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "base/stream/ByteReader.h"
#include "base/stream/OutputStream.h"
#include "images/codecs/Codecs.h"
#include "images/codecs/Imaging.h"
#include "images/codecs/PngLibrary.h"
#include "images/codecs/Raster.h"

// Errors leave the library as exceptions: it holds nothing on its stack, and its destroy functions free the rest.

namespace tarn {
namespace {

constexpr std::string_view Signature = "\x89PNG\r\n\x1A\n";

/// By the number of channels, from 1.
constexpr int ColorTypes[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                              PNG_COLOR_TYPE_RGB_ALPHA};

// libpng does not expect its error handler to return, and the exception makes sure of that.
void OnError(png_structp, png_const_charp message)
{
    throw EInvalidPNG("PNG error {}", message);
}

void OnWarning(png_structp, png_const_charp message)
{
    // Widely used editors write this profile, and it does no harm.
    if (std::string_view(message) != "iCCP: known incorrect sRGB profile")
        WritelnWarning("PNG", message);
}

// The bytes are copied because libpng supplies the buffer. Data that ends too early raises from
// the reader, through libpng.
void ReadBytes(png_structp png, png_bytep bytes, size_t size)
{
    auto& in = *static_cast<TByteReader*>(PngApi().png_get_io_ptr(png));
    in.ReadBytes(size).copy(reinterpret_cast<char*>(bytes), size);
}

void WriteBytes(png_structp png, png_bytep bytes, size_t size)
{
    static_cast<TOutputStream*>(PngApi().png_get_io_ptr(png))->Write(BytesOf(std::span(bytes, size)));
}

// Serves both directions. libpng takes pointers to non-const rows even for writing; when reading
// it fills the image through them.
std::vector<png_bytep> RowsFromTop(const TTarnImage& image)
{
    std::vector<png_bytep> rows(image.Height());
    for (uint32_t y = 0; y < image.Height(); ++y)
        rows[y] = const_cast<png_bytep>(RowFromTop(image, y));
    return rows;
}

/// Turns the big-endian samples of 16 bits at the start of a row into the floats that fill it.
void WidenToFloats(png_bytep row, size_t samples)
{
    // Goes from the last sample to the first, because the floats take twice the room in the same
    // row. Sample 1 is read from bytes 2 and 3 and written to bytes 4 to 7, which leaves sample 0
    // intact; going forwards, float 0 would overwrite sample 1. 0xFFFF becomes 1.0.
    for (size_t i = samples; i-- > 0;) {
        const float sample = (row[2 * i] << 8 | row[2 * i + 1]) / 65535.0f;
        std::memcpy(row + i * sizeof(float), &sample, sizeof(float));
    }
}

/// Has libpng deliver the pixels of a file in the layout of an image class.
class TPngFormat {
public:
    TPngFormat(png_structp png, png_infop info)
        : FPng(png), FInfo(info), FBitDepth(FApi.png_get_bit_depth(png, info)),
          FColorType(FApi.png_get_color_type(png, info)), FTrnsExists(FApi.png_get_valid(png, info, PNG_INFO_tRNS))
    {}

    /// The allowed class that loses the least; without any, the one that loses nothing.
    TTarnImageClass ChooseClass(TImageClasses allowedClasses) const
    {
        // The rows are picked by colour, then by alpha, and list channel counts from best to
        // worst. For a colour file with alpha the order is 4, 3, 2, 1: if only RGB and gray with
        // alpha are allowed, RGB wins, so colour counts for more than alpha. A palette counts as
        // colour.
        constexpr int ChannelsByPreference[2][2][4] = {{{1, 2, 3, 4}, {2, 4, 1, 3}}, {{3, 4, 1, 2}, {4, 3, 2, 1}}};
        const auto& candidates = ChannelsByPreference[HasColor()][HasAlpha() || FTrnsExists];

        // Only files with 16 bits per sample become floats, and only if the caller allows a float
        // class or names no classes at all.
        const bool isFloat =
            FBitDepth > 8 && (allowedClasses.IsEmpty() || allowedClasses.Intersects(FloatImageClasses));
        const auto classOf = isFloat ? FloatImageClass : ByteImageClass;
        for (const int channels : candidates)
            if (ClassAllowed(classOf(channels), allowedClasses))
                return classOf(channels);
        return classOf(candidates[0]);
    }

    // Only requests the transformations; libpng applies them as it reads the rows. It has to run
    // after png_read_info and before png_read_update_info.
    void TransformTo(const TTarnImage& image)
    {
        // These two come first because PaletteToRgb changes the colour type and bit depth that the
        // steps after it go by.
        PaletteToRgb();
        ExpandNarrowGray();

        const bool wantsColor = image.ColorComponentsCount() >= 3;
        if (HasColor() && !wantsColor)
            FApi.png_set_rgb_to_gray_fixed(FPng, PNG_ERROR_ACTION_NONE, PNG_RGB_TO_GRAY_DEFAULT,
                                           PNG_RGB_TO_GRAY_DEFAULT);
        if (!HasColor() && wantsColor)
            FApi.png_set_gray_to_rgb(FPng);

        if (HasAlpha() && !image.HasAlpha())
            RemoveAlpha();
        if (!HasAlpha() && image.HasAlpha())
            AddAlpha();

        if (FBitDepth > 8 && !HasFloatSamples(image))
            FApi.png_set_strip_16(FPng);
    }

private:
    bool HasColor() const { return FColorType & PNG_COLOR_MASK_COLOR; }
    bool HasAlpha() const { return FColorType & PNG_COLOR_MASK_ALPHA; }

    void PaletteToRgb()
    {
        if (!(FColorType & PNG_COLOR_MASK_PALETTE))
            return;
        FApi.png_set_palette_to_rgb(FPng);
        // Keeps the fields in line with what libpng will deliver: it turns the transparency of a
        // palette into an alpha channel on its own. The depth of 8 also keeps a palette of 4 bits
        // out of ExpandNarrowGray.
        FColorType = FTrnsExists ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
        FBitDepth = 8;
    }

    void ExpandNarrowGray()
    {
        if (FBitDepth >= 8)
            return;
        // The function is looked up in the library and may be absent, so the pointer is tested
        // before the call.
        if (!FApi.png_set_expand_gray_1_2_4_to_8)
            throw EPngTransformError(
                "Your png library doesn't have png_set_expand_gray_1_2_4_to_8, needed to handle this image");
        FApi.png_set_expand_gray_1_2_4_to_8(FPng);
    }

    void RemoveAlpha()
    {
        png_color_16p background = nullptr;
        // With a background colour in the file, the pixels are blended onto it. Without one, alpha
        // is dropped and the colours stay as stored. The 1 tells libpng that the background is
        // given in the file's own format and needs expanding along with the pixels.
        if (FApi.png_get_bKGD(FPng, FInfo, &background))
            FApi.png_set_background(FPng, background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
        else
            FApi.png_set_strip_alpha(FPng);
    }

    void AddAlpha()
    {
        // A tRNS chunk names the transparent colour, which becomes alpha 0. Otherwise the filler
        // makes every pixel opaque; 0xFFFF is the full value at 16 bits, and its low byte is at 8.
        if (FTrnsExists)
            FApi.png_set_tRNS_to_alpha(FPng);
        else
            FApi.png_set_filler(FPng, 0xFFFF, PNG_FILLER_AFTER);
    }

    // Declared first because the initializers of the fields below call through it.
    const TPngApi& FApi = PngApi();
    png_structp FPng;
    png_infop FInfo;
    int FBitDepth;
    int FColorType;
    bool FTrnsExists;
};

void CheckDataSuffices(png_structp png, png_infop info, size_t dataSize)
{
    // Deflate cannot expand data by more than about this factor. 1000 bytes can thus hold
    // 1,032,000 bytes of rows: a gray picture of 1000 x 1000 at 8 bits passes, the same in RGB
    // needs 3,000,000 and is refused.
    constexpr uint64_t MaxDeflateRatio = 1032;

    const TPngApi& api = PngApi();
    const uint32_t height = api.png_get_image_height(png, info);
    // The row size is still that of the stored format, as no transformation has been requested
    // yet.
    if (uint64_t{api.png_get_rowbytes(png, info)} * height > dataSize * MaxDeflateRatio)
        throw EInvalidPNG("PNG error {} bytes cannot hold {} x {} pixels", dataSize, api.png_get_image_width(png, info),
                          height);
}

void ReadPixels(png_structp png, png_infop info, TTarnImage& image)
{
    const TPngApi& api = PngApi();
    // libpng delivers 2 bytes for each float of 4, so a pixel of three floats takes 6 bytes at
    // first, not 12.
    const size_t pixelSize = HasFloatSamples(image) ? image.PixelSize() / 2 : image.PixelSize();
    const size_t rowSize = pixelSize * image.Width();

    api.png_read_update_info(png, info);
    // libpng writes as many bytes per row as it reports here. A size other than the expected one
    // would shift the samples or run past the row, so this stops before any pixel is read.
    if (api.png_get_rowbytes(png, info) != rowSize)
        throw EInternalError("PNG transformations resulted in wrong row size. Our image class {}, width: {}, will be "
                             "read using bytes per pixel: {}, row size: {}. PNG reported row size: {}",
                             image.ClassName(), image.Width(), pixelSize, rowSize, api.png_get_rowbytes(png, info));

    std::vector<png_bytep> rows = RowsFromTop(image);
    api.png_read_image(png, rows.data());
    if (HasFloatSamples(image))
        for (const png_bytep row : rows)
            WidenToFloats(row, rowSize / 2);
}

std::unique_ptr<TTarnImage> LoadPNG_LibPng(std::string_view data, TImageClasses allowedClasses)
{
    const TPngApi& api = PngApi();
    png_structp png = api.png_create_read_struct(CurrentLibpngVersion().c_str(), nullptr, OnError, OnWarning);
    Check(png, "png_create_read_struct failed");
    png_infop info = api.png_create_info_struct(png);
    // Captures both pointers by reference, so it also frees the first structure when the second
    // could not be created.
    const TScopeExit destroy([&] { api.png_destroy_read_struct(&png, &info, nullptr); });
    Check(info, "png_create_info_struct failed");

    TByteReader in(data);
    api.png_set_read_fn(png, &in, ReadBytes);
    api.png_read_info(png, info);
    // Has to follow png_read_info, which reads the size, and precede CreateImage, which takes
    // memory for it.
    CheckDataSuffices(png, info, data.size());
    api.png_set_interlace_handling(png);

    TPngFormat format(png, info);
    auto image = CreateImage(format.ChooseClass(allowedClasses), api.png_get_image_width(png, info),
                             api.png_get_image_height(png, info));
    format.TransformTo(*image);
    ReadPixels(png, info, *image);
    // Reads on to the end of the file, so an error after the pixels fails the load as well.
    api.png_read_end(png, nullptr);
    return image;
}

/// The transparency chunk, if there is one, comes before the pixels.
bool HasTrnsChunk(TByteReader& in)
{
    for (;;) {
        const auto length = in.ReadBE<uint32_t>();
        const std::string_view type = in.ReadBytes(4);
        if (type == "tRNS" || type == "IDAT" || type == "IEND")
            return type == "tRNS";
        // Steps over the content and the 4 bytes of the checksum. In 32 bits a length of
        // 0xFFFFFFFF plus 4 would wrap around to 3.
        in.Skip(uint64_t{length} + 4);
    }
}

/// An animated file holds a still picture for the programs that do not play it; that picture is what shows here, and
/// the user is told of the frames.
void TellOfAnimation(std::string_view data)
{
    try {
        TByteReader in(data.substr(Signature.size()));
        for (;;) {
            const auto length = in.ReadBE<uint32_t>();
            const std::string_view type = in.ReadBytes(4);
            if (type == "IDAT" || type == "IEND")
                return;
            if (type == "acTL" && length >= 4) {
                // The number of frames is the first field of the chunk.
                if (const auto frames = in.ReadBE<uint32_t>(); frames > 1)
                    WritelnWarning("PNG", "The animation has {} frames: only the still picture is shown", frames);
                return;
            }
            in.Skip(uint64_t{length} + 4);
        }
    } catch (const EReadError&) {
        // The decoder says what is wrong with the file.
    }
}

} // namespace

bool IsPng(std::string_view data)
{
    return data.starts_with(Signature);
}

std::unique_ptr<TEncodedImage> LoadPNG(std::string_view data, TImageClasses allowedClasses)
{
    std::unique_ptr<TEncodedImage> image;
    if (TarnPngInitialized())
        image = LoadPNG_LibPng(data, allowedClasses);
    else {
        WarningNoLibPng();
        // Comes back with a picture and not to this function, as Load_Imaging calls LoadPNG only
        // when libpng is initialized. The allowed classes play no part on this path.
        image = Load_Imaging(data);
    }
    TellOfAnimation(data);
    return image;
}

void SavePNG(const TEncodedImage& image, TOutputStream& stream)
{
    if (TarnPngInitialized())
        SavePNG_LibPng(image, stream, false);
    else
        Save_Imaging(image, stream, TImageFormat::ifPNG);
}

void SavePNG_LibPng(const TEncodedImage& image, TOutputStream& stream, bool interlaced)
{
    // The cast below and the fixed depth of 8 bits both depend on this check.
    if (!ByteImageClasses.Contains(image.Class()))
        throw EImageSaveError("Saving to PNG image class {} not possible", image.ClassName());
    const auto& pixels = static_cast<const TTarnImage&>(image);

    const TPngApi& api = PngApi();
    png_structp png = api.png_create_write_struct(CurrentLibpngVersion().c_str(), nullptr, OnError, OnWarning);
    Check(png, "png_create_write_struct failed");
    png_infop info = api.png_create_info_struct(png);
    const TScopeExit destroy([&] { api.png_destroy_write_struct(&png, &info); });
    Check(info, "png_create_info_struct failed");

    // The empty function replaces libpng's default flush, which would treat the stream as a FILE.
    api.png_set_write_fn(png, &stream, WriteBytes, [](png_structp) {});
    // An empty image is passed with height 0, which libpng refuses, so OnError raises.
    api.png_set_IHDR(png, info, image.Width(), image.IsEmpty() ? 0 : image.Height(), 8,
                     ColorTypes[pixels.ColorComponentsCount() - 1],
                     interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
    api.png_write_info(png, info);
    api.png_write_image(png, RowsFromTop(pixels).data());
    api.png_write_end(png, nullptr);
}

std::optional<TEncodedImageClass> InternalDetectClassPNG(std::string_view data)
{
    if (!IsPng(data))
        return std::nullopt;

    TByteReader in(data.substr(Signature.size()));
    // The header chunk must come first and has 13 bytes.
    if (in.ReadBE<uint32_t>() != 13 || in.ReadBytes(4) != "IHDR")
        return std::nullopt;
    in.Skip(9); // Width, height and bit depth
    // A palette is read as RGB, as RGBA with a transparency chunk.
    const uint8_t type = in.Read<uint8_t>();
    const auto colorType = std::ranges::find(ColorTypes, type == PNG_COLOR_TYPE_PALETTE ? PNG_COLOR_TYPE_RGB : type);
    if (colorType == std::end(ColorTypes))
        return std::nullopt;

    // The place in ColorTypes gives the channels: RGB is at index 2, so 3, and a tRNS chunk adds
    // one for alpha. Types that have alpha already skip the search.
    int channels = colorType - ColorTypes + 1;
    if (!(*colorType & PNG_COLOR_MASK_ALPHA)) {
        in.Skip(7); // The rest of the header, and its checksum
        channels += HasTrnsChunk(in);
    }
    return ByteImageClass(channels);
}

} // namespace tarn
