#include "base/Guards.h"
#include "base/Log.h"
#include "base/SaidOnce.h"
#include "base/stream/ByteReader.h"
#include "base/stream/OutputStream.h"
#include "images/codecs/Codecs.h"
#include "images/codecs/Raster.h"

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
// Needs the settings of the header above.
#include <jerror.h>

// Errors leave the library as exceptions: it holds nothing on its stack, and its destroy functions free the rest.

namespace tarn {
namespace {

constexpr int SaveQuality = 90;

std::string LastMessage(j_common_ptr codec)
{
    char text[JMSG_LENGTH_MAX];
    codec->err->format_message(codec, text);
    return text;
}

bool AwaitsMoreScans(const jpeg_decompress_struct& decoder)
{
    if (!decoder.progressive_mode || !decoder.coef_bits)
        return false;
    const int* missingBits = decoder.coef_bits[0];
    return std::any_of(missingBits, missingBits + DCTSIZE2, [](int bits) { return bits != 0; });
}

/// What the library tells, and whether the user is told of data that ends early.
struct TDecoderErrors : jpeg_error_mgr {
    bool Quiet = false;
    TSaidOnce EndToldOf;
};

/// The library paints what is missing from a file gray, and goes on. That passes for a damaged stretch within a
/// picture and for a missing end marker. Data that is over before the picture is shows what it holds too, as other
/// programs show it, but the user is told, once.
void OnDecoderMessage(j_common_ptr codec, int level)
{
    if (level >= 0)
        return;

    const auto& decoder = *reinterpret_cast<j_decompress_ptr>(codec);
    auto& errors = *static_cast<TDecoderErrors*>(codec->err);
    const int code = errors.msg_code;
    if ((code == JWRN_HIT_MARKER && decoder.unread_marker == JPEG_EOI) ||
        (code == JWRN_JPEG_EOF && AwaitsMoreScans(decoder))) {
        if (!errors.Quiet && errors.EndToldOf.First())
            WritelnWarning("JPEG", "The data ends before the picture does: it is shown as far as it goes");
        return;
    }
    if (errors.num_warnings++ == 0)
        WritelnLog("JPEG", LastMessage(codec));
}

/// Each scan of a progressive file goes over the whole picture, however few bytes it has.
void LimitScans(j_common_ptr codec)
{
    constexpr int MaxScans = 500;
    if (reinterpret_cast<j_decompress_ptr>(codec)->input_scan_number > MaxScans)
        throw EInvalidImageFormat("there are more than {} scans", MaxScans);
}

void ReadRows(jpeg_decompress_struct& decoder, TTarnImage& image)
{
    std::vector<JSAMPROW> rows(image.Height());
    for (uint32_t y = 0; y < image.Height(); ++y)
        rows[y] = RowFromTop(image, y);
    while (decoder.output_scanline < decoder.output_height)
        jpeg_read_scanlines(&decoder, &rows[decoder.output_scanline], decoder.output_height - decoder.output_scanline);
}

void ReadCmykRows(jpeg_decompress_struct& decoder, TTarnImage& image)
{
    // Files with Adobe's marker, which nearly all have, hold the inks inverted.
    const int inversion = decoder.saw_Adobe_marker ? 0 : 255;

    std::vector<JSAMPLE> inks(size_t{image.Width()} * 4);
    JSAMPROW inksRow = inks.data();
    for (uint32_t y = 0; y < image.Height(); ++y) {
        jpeg_read_scanlines(&decoder, &inksRow, 1);
        uint8_t* rgb = RowFromTop(image, y);
        for (size_t i = 0; i < inks.size(); i += 4)
            for (int channel = 0; channel < 3; ++channel)
                *rgb++ = ScaleToByte((inks[i + channel] ^ inversion) * (inks[i + 3] ^ inversion), 255 * 255);
    }
}

/// Hands what the encoder makes to a stream.
class TDestination : public jpeg_destination_mgr {
public:
    explicit TDestination(TOutputStream& stream) : jpeg_destination_mgr(), FStream(stream)
    {
        init_destination = [](j_compress_ptr encoder) { Of(encoder).Deliver(0); };
        empty_output_buffer = [](j_compress_ptr encoder) -> boolean {
            Of(encoder).Deliver(BufferSize);
            return TRUE;
        };
        term_destination = [](j_compress_ptr encoder) {
            Of(encoder).Deliver(BufferSize - encoder->dest->free_in_buffer);
        };
    }

private:
    static constexpr size_t BufferSize = 16 * 1024;

    static TDestination& Of(j_compress_ptr encoder) { return *static_cast<TDestination*>(encoder->dest); }

    void Deliver(size_t size)
    {
        FStream.Write(BytesOf(FBuffer).substr(0, size));
        next_output_byte = FBuffer;
        free_in_buffer = BufferSize;
    }

    TOutputStream& FStream;
    JOCTET FBuffer[BufferSize];
};

constexpr int ExifMarker = JPEG_APP0 + 1;

/// The orientation that the camera's tags ask for: 1 shows the picture as stored, 2 to 8 mirror or turn it.
std::optional<uint16_t> ExifOrientation(std::string_view exif)
{
    constexpr std::string_view Signature("Exif\0\0", 6);
    constexpr uint16_t OrientationTag = 0x0112;
    if (!exif.starts_with(Signature))
        return std::nullopt;
    try {
        TByteReader in(exif.substr(Signature.size()));
        const std::string_view order = in.ReadBytes(2);
        if (order != "II" && order != "MM")
            return std::nullopt;
        const std::endian endian = order == "II" ? std::endian::little : std::endian::big;
        in.Skip(2);
        in.Seek(in.Read<uint32_t>(endian));
        for (uint16_t entries = in.Read<uint16_t>(endian); entries > 0; --entries) {
            const auto tag = in.Read<uint16_t>(endian);
            in.Skip(6);
            const auto value = in.Read<uint16_t>(endian);
            in.Skip(2);
            if (tag == OrientationTag)
                return value;
        }
    } catch (const EReadError&) {
    }
    return std::nullopt;
}

void TellOfOrientation(const jpeg_decompress_struct& decoder)
{
    for (const jpeg_marker_struct* marker = decoder.marker_list; marker; marker = marker->next) {
        if (marker->marker != ExifMarker)
            continue;
        const auto orientation =
            ExifOrientation({reinterpret_cast<const char*>(marker->data), size_t{marker->data_length}});
        if (orientation && *orientation >= 2 && *orientation <= 8)
            WritelnWarning("JPEG",
                           "The camera asks for the picture to be turned or mirrored (orientation {}): it is "
                           "shown as stored",
                           *orientation);
        if (orientation)
            return;
    }
}

/// A decoder that has read the headers of the data, up to the first scan.
class TJpegDecoder {
public:
    /// A quiet decoder tells the user nothing.
    explicit TJpegDecoder(std::string_view data, bool quiet = false)
    {
        jpeg_std_error(&FErrors);
        FErrors.Quiet = quiet;
        FErrors.error_exit = [](j_common_ptr codec) { throw EInvalidImageFormat(LastMessage(codec)); };
        FErrors.emit_message = OnDecoderMessage;
        FDecoder.err = &FErrors;
        jpeg_create_decompress(&FDecoder);
        FDecoder.progress = &FProgress;
        jpeg_mem_src(&FDecoder, reinterpret_cast<const unsigned char*>(data.data()), data.size());
        jpeg_save_markers(&FDecoder, ExifMarker, 0xFFFF);
        try {
            jpeg_read_header(&FDecoder, TRUE);
        } catch (...) {
            jpeg_destroy_decompress(&FDecoder);
            throw;
        }
    }
    TJpegDecoder(const TJpegDecoder&) = delete;
    TJpegDecoder& operator=(const TJpegDecoder&) = delete;
    ~TJpegDecoder() { jpeg_destroy_decompress(&FDecoder); }

    jpeg_decompress_struct& operator*() { return FDecoder; }

    /// One channel for gray pictures, three for all others, CMYK among them.
    int Channels() const { return FDecoder.out_color_space == JCS_GRAYSCALE ? 1 : 3; }

private:
    TDecoderErrors FErrors;
    jpeg_progress_mgr FProgress{.progress_monitor = LimitScans};
    jpeg_decompress_struct FDecoder{};
};

} // namespace

bool IsJpeg(std::string_view data)
{
    return data.starts_with("\xFF\xD8\xFF");
}

std::unique_ptr<TTarnImage> DecodeJpeg(std::string_view data)
{
    TJpegDecoder reader(data);
    jpeg_decompress_struct& decoder = *reader;

    // A Huffman code spends at least one bit on a block of 64 pixels; an arithmetic one can spend far less.
    CheckClaimedSize(decoder.image_width, decoder.image_height, data.size(), decoder.arith_code ? 1 << 16 : 8 * 64);
    const bool isCmyk = decoder.out_color_space == JCS_CMYK;
    if (reader.Channels() == 3 && !isCmyk)
        decoder.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder);

    auto image = NewByteImage(reader.Channels(), decoder.output_width, decoder.output_height);
    (isCmyk ? ReadCmykRows : ReadRows)(decoder, *image);
    TellOfOrientation(decoder);
    return image;
}

std::optional<TEncodedImageClass> DetectJpegClass(std::string_view data)
{
    if (!IsJpeg(data))
        return std::nullopt;
    try {
        return TJpegDecoder(data, true).Channels() == 1 ? TEncodedImageClass::Grayscale : TEncodedImageClass::RGB;
    } catch (const EError&) {
        return std::nullopt;
    }
}

void EncodeJpeg(const TTarnImage& image, TOutputStream& stream)
{
    jpeg_error_mgr errors;
    jpeg_std_error(&errors);
    errors.error_exit = [](j_common_ptr codec) { throw EImageSaveError(LastMessage(codec)); };
    TDestination destination(stream);

    jpeg_compress_struct encoder{.err = &errors};
    const TScopeExit destroy([&] { jpeg_destroy_compress(&encoder); });
    jpeg_create_compress(&encoder);

    const bool isGray = image.PixelSize() == 1;
    encoder.dest = &destination;
    encoder.image_width = image.Width();
    encoder.image_height = image.Height();
    encoder.input_components = isGray ? 1 : 4;
    encoder.in_color_space = isGray ? JCS_GRAYSCALE : JCS_EXT_RGBX;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, SaveQuality, TRUE);

    jpeg_start_compress(&encoder, TRUE);
    for (uint32_t y = 0; y < image.Height(); ++y) {
        std::vector<TRgba> colors = RgbaRowFromTop(image, y);
        JSAMPROW row = isGray ? const_cast<uint8_t*>(RowFromTop(image, y)) : reinterpret_cast<JSAMPROW>(colors.data());
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
}

} // namespace tarn
