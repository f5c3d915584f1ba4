/*
 * Compares LoadImage with a plain decode by libpng or libjpeg of the same picture. Each benchmark
 * encodes the picture before its loop, so only decoding is timed. The bare decoders write into a
 * buffer that the caller provides, and count on a picture of Side by Side pixels with three bytes
 * each.
 */
#include "base/stream/OutputStream.h"
#include "images/ImageFiles.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <random>

// Loading an image is to take at most 1.2 times as long as the bare call of the library under it.

namespace tarn {
namespace {

constexpr int Side = 4096;
// Rows are packed without padding: 4096 * 3 = 12,288 bytes.
constexpr size_t RowSize = Side * 3;

/// Gradients with some noise, which compress about as a photograph does.
std::string EncodedPicture(std::string_view mimeType)
{
    // The default seed gives the same noise at each call, so both sides of a comparison decode the
    // same pixels.
    std::minstd_rand random;
    TRGBImage image(Side, Side);
    // The divisors keep each channel within a byte: at most 4095 / 17 + 3 = 243 for the first two
    // and 8190 / 33 = 248 for the third.
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            *image.PixelPtr(x, y) = TVector3Byte(x / 17 + random() % 4, y / 17 + random() % 4, (x + y) / 33);

    TMemoryStream stream;
    SaveImage(image, mimeType, stream);
    return stream.TakeContents();
}

void DecodeWithLibpng(std::string_view data, uint8_t* pixels)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng gets a pointer to the local view and fetches its input through this callback. Each
    // call copies from the front of the view and then drops what it copied, so the next call goes
    // on at the first unread byte.
    png_set_read_fn(png, &data, [](png_structp reader, png_bytep bytes, size_t size) {
        auto& rest = *static_cast<std::string_view*>(png_get_io_ptr(reader));
        rest.remove_prefix(rest.copy(reinterpret_cast<char*>(bytes), size));
    });

    png_read_info(png, info);
    for (int y = 0; y < Side; ++y)
        png_read_row(png, pixels + y * RowSize, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
}

void DecodeWithLibjpeg(std::string_view data, uint8_t* pixels)
{
    jpeg_error_mgr errors;
    // The error manager has to be in place before jpeg_create_decompress, which may already report
    // through it, and has to live as long as the decoder.
    jpeg_decompress_struct decoder{.err = jpeg_std_error(&errors)};
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(data.data()), data.size());

    jpeg_read_header(&decoder, TRUE);
    jpeg_start_decompress(&decoder);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and gives the place
    // of the next row.
    while (decoder.output_scanline < Side) {
        JSAMPROW row = pixels + decoder.output_scanline * RowSize;
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_destroy_decompress(&decoder);
}

void LoadLargeImage(benchmark::State& state, std::string_view mimeType)
{
    const std::string data = EncodedPicture(mimeType);
    for ([[maybe_unused]] auto round : state)
        benchmark::DoNotOptimize(LoadImage(data, mimeType));
}

void BareLibraryCall(benchmark::State& state, std::string_view mimeType, void (*decode)(std::string_view, uint8_t*))
{
    const std::string data = EncodedPicture(mimeType);
    // The buffer is left uninitialised, so that clearing 48 MiB is not added to the decoding time.
    // Its allocation is timed, and the temporary lives until decode has returned.
    for ([[maybe_unused]] auto round : state)
        decode(data, std::make_unique_for_overwrite<uint8_t[]>(RowSize * Side).get());
}

BENCHMARK_CAPTURE(LoadLargeImage, Png, "image/png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareLibraryCall, Png, "image/png", DecodeWithLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadLargeImage, Jpeg, "image/jpeg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareLibraryCall, Jpeg, "image/jpeg", DecodeWithLibjpeg)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarn
