/*
 * Chooses a codec for image data by its content, or for saving by the requested format, and gives
 * the errors of all codecs a common wording. Loading first hands PNG to libpng, if that is
 * available, and DDS to the composite loader, then asks the codecs of one table in turn. Saving
 * finds its codec in the same table, unpacks S3TC images first and turns float samples into bytes
 * for codecs that do not take them.
 */
#include "images/codecs/Imaging.h"

#include "images/CompositeImage.h"
#include "images/GPUCompressedImage.h"
#include "images/codecs/Codecs.h"
#include "images/codecs/Png.h"
#include "images/codecs/Raster.h"
#include "images/codecs/S3tc.h"

#include <algorithm>

namespace tarn {
namespace {

// One row of the table. A null Encode marks a format that can only be read, as PSD and PCX are
// here; EncodesFloats lets float samples through to the codec unchanged.
struct TCodec {
    TImageFormat Format;
    std::string_view Extension;
    bool (*Accepts)(std::string_view data);
    std::unique_ptr<TTarnImage> (*Decode)(std::string_view data);
    void (*Encode)(const TTarnImage& image, TOutputStream& stream) = nullptr;
    bool EncodesFloats = false;
};

/// The formats with the weakest signatures come last.
constexpr TCodec Codecs[] = {{TImageFormat::ifJPEG, "jpg", IsJpeg, DecodeJpeg, EncodeJpeg},
                             {TImageFormat::ifPNG, "png", IsPng, DecodePngFallback, EncodePngFallback},
                             {TImageFormat::ifGIF, "gif", IsGif, DecodeGif, EncodeGif},
                             {TImageFormat::ifPSD, "psd", IsPsd, DecodePsd},
                             {TImageFormat::ifXPM, "xpm", IsXpm, DecodeXpm, EncodeXpm},
                             {TImageFormat::ifPNM, "pnm", IsPnm, DecodePnm, EncodePnm, true},
                             {TImageFormat::ifBMP, "bmp", IsBmp, DecodeBmp, EncodeBmp},
                             {TImageFormat::ifRGBE, "hdr", IsRgbe, DecodeRgbe, EncodeRgbe, true},
                             {TImageFormat::ifTGA, "tga", IsTga, DecodeTga, EncodeTga},
                             {TImageFormat::ifPCX, "pcx", IsPcx, DecodePcx}};

// Puts the name of the format in front of the codec's message. Running out of data has its own
// text, since the reader's error does not say which format was being read.
std::unique_ptr<TTarnImage> Decode(const TCodec& codec, std::string_view data)
{
    const std::string_view name = ImageFormatInfo(codec.Format).FormatName;
    try {
        return codec.Decode(data);
    } catch (const EReadError&) {
        throw EInvalidImageFormat("Cannot read the {}: the data ends too early", name);
    } catch (const EInvalidImageFormat& error) {
        throw EInvalidImageFormat("Cannot read the {}: {}", name, error.Message());
    }
}

void Encode(const TCodec& codec, const TTarnImage& image, TOutputStream& stream)
{
    // Refused before the codec is looked at, so this holds even for the codecs that take floats.
    if (image.Class() == TEncodedImageClass::GrayscaleAlphaFloat)
        throw EImageSaveError("Cannot save image with format {} using the imaging library", image.ClassName());

    const auto failure = [&] {
        return FormatDot("Cannot save image to file format {} using the imaging library", codec.Extension);
    };
    if (!codec.Encode || image.IsEmpty())
        throw EImageSaveError(failure());

    try {
        // The copy with byte samples lives until the codec returns. PNM and RGBE get the floats
        // themselves.
        if (HasFloatSamples(image) && !codec.EncodesFloats)
            codec.Encode(*WithByteSamples(image), stream);
        else
            codec.Encode(image, stream);
    } catch (const EImageSaveError& error) {
        throw EImageSaveError("{}: {}", failure(), error.Message());
    }
}

} // namespace

std::unique_ptr<TEncodedImage> Load_Imaging(std::string_view data)
{
    // LoadPNG calls back into this function when libpng is not initialized. Without the second
    // condition the two would call each other endlessly.
    if (IsPng(data) && TarnPngInitialized())
        return LoadPNG(data, {});
    if (data.starts_with("DDS "))
        return LoadComposite(data, DDSMimeType);

    // The first codec that accepts the data gets it, and no other is tried if it then fails, so
    // the order of the table matters.
    for (const TCodec& codec : Codecs)
        if (codec.Accepts(data))
            return Decode(codec, data);
    throw EImageLoadError("Reading image using the imaging library failed, unknown or unsupported format");
}

void Save_Imaging(const TEncodedImage& image, TOutputStream& stream, TImageFormat format)
{
    const auto codec = std::ranges::find(Codecs, format, &TCodec::Format);
    if (codec == std::end(Codecs))
        throw EInternalError("No codec for the {}", ImageFormatInfo(format).FormatName);

    // The class decides the cast: GPU compressed images go the longer way below, and what is left
    // must be a TTarnImage.
    if (image.Class() != TEncodedImageClass::GPUCompressed) {
        Encode(*codec, static_cast<const TTarnImage&>(image), stream);
        return;
    }

    const auto& compressed = static_cast<const TGPUCompressedImage&>(image);
    if (!IsS3TC(compressed.Compression()))
        throw EImageSaveError("Cannot save image with GPU compression {} using the imaging library",
                              TextureCompressionToString(compressed.Compression()));
    Encode(*codec, *DecodeS3tc(compressed), stream);
}

} // namespace tarn
