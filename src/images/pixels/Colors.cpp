/*
 * Reads, writes and transforms pixel colours for images whose class is known only at run time.
 * VisitPixelFormat finds the format that fits the class and passes it to a templated lambda, so
 * one body serves various sample types and component counts. Operations limited to certain classes
 * test a class set first. Grayscale and the channel methods only choose a function for
 * ModulateRGB, which, like TransformRGB, lets MapRGB do the work.
 */
#include "images/ImageErrors.h"
#include "images/pixels/PixelFormat.h"

#include <cstring>

namespace tarn {
namespace {

/// The classes that can be cleared and interpolated.
constexpr TImageClasses FullyFeaturedClasses = ByteImageClasses + TTarnImageClass::RGBFloat;
// MapRGB treats the first three bytes of a pixel as red, green and blue, which holds for these
// classes alone.
constexpr TImageClasses ByteColorClasses = {TTarnImageClass::RGB, TTarnImageClass::RGBAlpha};

// Converts the colour once into the exact samples that the format stores, so Clear can copy them
// and IsClear can compare them as raw bytes. For three float components the array takes 12 bytes.
template <class TFormat>
auto StoredPixel(const TVector4Byte& color)
{
    std::array<typename TFormat::TSample, TFormat::Components> pixel;
    ConvertPixel<TRGBAlphaFormat, TFormat>(color.Data(), pixel.data());
    return pixel;
}

/// For an image of ByteColorClasses.
void MapRGB(TTarnImage& image, auto map)
{
    // Reads and writes three bytes only, so the alpha of an RGBAlpha pixel survives each map.
    const auto mapPixel = [&](uint8_t* pixel) {
        const TVector3Byte color = map(TVector3Byte(pixel[0], pixel[1], pixel[2]));
        std::memcpy(pixel, &color, sizeof(color));
    };
    // The mapping is the same in both branches; the format decides how far apart the pixels lie.
    if (image.HasAlpha())
        TRGBAlphaFormat::ForEachPixel(image, mapPixel);
    else
        TRGBFormat::ForEachPixel(image, mapPixel);
}

TByteColorModulator ChannelModulator(std::string_view operation, int channel,
                                     const std::array<TByteColorModulator, 3>& modulators)
{
    // Tested before the channel is used as an index. The operation name serves only the message.
    if (channel < 0 || channel > 2)
        throw EInternalError("{}: Channel must be 0, 1 or 2", operation);
    return modulators[channel];
}

// The order of the tests decides which error is raised: images that differ in both size and class
// give EImageLerpDifferentSizes.
void CheckLerp(const TTarnImage& first, const TTarnImage& second)
{
    if (!FullyFeaturedClasses.Contains(first.Class()))
        throw EImageLerpInvalidClasses(
            "Linear interpolation (TTarnImage.LerpWith) not possible with the base TTarnImage class");
    // The second image may be deeper than the first. With depths 1 and 4 the test passes, and
    // LerpWith then uses only the first slice of the second.
    if (first.Width() != second.Width() || first.Height() != second.Height() || first.Depth() > second.Depth())
        throw EImageLerpDifferentSizes(
            "Linear interpolation not possible, images have different sizes: first has {} x {}, second has {} x {}",
            first.Width(), first.Height(), second.Width(), second.Height());
    // LerpWith reads both images through one format, so their classes must be the same.
    if (first.Class() != second.Class())
        throw EImageLerpInvalidClasses("Linear interpolation between {} and {} class not possible", first.ClassName(),
                                       second.ClassName());
}

} // namespace

TTarnColor TTarnImage::GetColors(int x, int y, int z) const
{
    return VisitPixelFormat(*this, [&]<class TFormat>(TFormat) {
        return TFormat::GetColor(reinterpret_cast<const typename TFormat::TSample*>(PixelPtr(x, y, z)));
    });
}

void TTarnImage::SetColors(int x, int y, int z, const TTarnColor& color)
{
    VisitPixelFormat(*this, [&]<class TFormat>(TFormat) {
        TFormat::SetColor(reinterpret_cast<typename TFormat::TSample*>(PixelPtr(x, y, z)), color);
    });
}

void TTarnImage::SetColorRGB(int x, int y, const TTarnColorRGB& color)
{
    // Writes to slice 0 with an alpha of 1, so a pixel that stores alpha becomes opaque.
    SetColors(x, y, 0, Vector4(color, 1));
}

void TTarnImage::InvertColors()
{
    VisitPixelFormat(*this, [&]<class TFormat>(TFormat) {
        TFormat::ForEachPixel(*this, [](auto* pixel) {
            // Covers the colour components only, so alpha is kept. The lower bound matters for
            // floats: if Full is 1, a sample of 1.5 gives 0 and not -0.5.
            for (int i = 0; i < TFormat::Colors; ++i)
                pixel[i] = std::max<typename TFormat::TSample>(TFormat::Full - pixel[i], 0);
        });
    });
}

void TTarnImage::Clear(const TVector4Byte& pixel)
{
    if (!FullyFeaturedClasses.Contains(Class()))
        NotImplemented("Clear");

    VisitPixelFormat(*this, [&]<class TFormat>(TFormat) {
        const auto stored = StoredPixel<TFormat>(pixel);
        TFormat::ForEachPixel(*this, [stored](auto* target) { std::memcpy(target, &stored, sizeof(stored)); });
    });
}

void TTarnImage::Clear(const TTarnColor& color)
{
    // The colour passes through 8 bits per channel, even when the image stores floats.
    Clear(Vector4Byte(color));
}

bool TTarnImage::IsClear(const TVector4Byte& pixel) const
{
    if (!FullyFeaturedClasses.Contains(Class()))
        NotImplemented("IsClear");

    return VisitPixelFormat(*this, [&]<class TFormat>(TFormat) {
        const auto stored = StoredPixel<TFormat>(pixel);
        // Steps through the raw bytes one stored pixel at a time and stops at the first
        // difference. An empty image is clear in any colour.
        for (size_t offset = 0; offset < Size(); offset += sizeof(stored))
            if (std::memcmp(RawPixels() + offset, &stored, sizeof(stored)) != 0)
                return false;
        return true;
    });
}

void TTarnImage::TransformRGB(const TMatrix3& matrix)
{
    if (!ByteColorClasses.Contains(Class()))
        NotImplemented("TransformRGB");

    MapRGB(*this, [&](const TVector3Byte& color) {
        // The matrix sees channels in the range 0 to 255, not 0 to 1. A factor of 0.5 on a red of
        // 100 gives 50, and an offset cannot be expressed, since the matrix is 3 x 3.
        const TVector3 result = matrix * color.As<float>();
        return TVector3Byte::Generate([&](int i) { return Round<uint8_t>(result[i]); });
    });
}

void TTarnImage::ModulateRGB(TByteColorModulator modulator)
{
    if (!ByteColorClasses.Contains(Class()))
        NotImplemented("ModulateRGB");
    // An empty modulator leaves the pixels alone, but the class has been tested by then, so an
    // unsupported class is reported either way.
    if (modulator)
        MapRGB(*this, modulator);
}

std::unique_ptr<TTarnImage> TTarnImage::MakeModulatedRGB(TByteColorModulator modulator) const
{
    // The work is done on a copy, so this image keeps its colours.
    auto copy = MakeCopy();
    copy->ModulateRGB(modulator);
    return copy;
}

void TTarnImage::Grayscale()
{
    ModulateRGB(ColorGrayscaleByte);
}

void TTarnImage::ConvertToChannelRGB(int channel)
{
    // The list follows the channel numbers: 0 red, 1 green, 2 blue. A wrong channel raises while
    // the argument is being built, before ModulateRGB looks at the image.
    ModulateRGB(ChannelModulator("ConvertToChannelRGB", channel,
                                 {ColorRedConvertByte, ColorGreenConvertByte, ColorBlueConvertByte}));
}

void TTarnImage::StripToChannelRGB(int channel)
{
    ModulateRGB(
        ChannelModulator("StripToChannelRGB", channel, {ColorRedStripByte, ColorGreenStripByte, ColorBlueStripByte}));
}

void TTarnImage::LerpWith(float value, const TTarnImage& secondImage)
{
    CheckLerp(*this, secondImage);

    // Treats each image as one run of samples that starts at row 0, which relies on rows and
    // slices lying without gaps. A 2 x 2 x 1 image with four components has 16 samples. The result
    // replaces this image: a value of 0.25 turns 100 and 200 into 125.
    VisitPixelFormat(*this, [&]<class TFormat>(TFormat) {
        auto* first = TFormat::Row(*this, 0);
        const auto* second = TFormat::Row(secondImage, 0);
        for (size_t i = 0, count = PixelsCount() * TFormat::Components; i < count; ++i)
            first[i] = TFormat::ToSample(Lerp<double>(value, first[i], second[i]));
    });
}

void TTarnImage::MixColors(void* outputColor, const TVector4& weights, const std::array<const void*, 4>& colors) const
{
    VisitPixelFormat(*this, [&]<class TFormat>(TFormat) {
        using TSample = typename TFormat::TSample;
        // The untyped pointers must point to pixels in the format of this image, as nothing here
        // can check them. Weight i belongs to colour i.
        const auto pixel = [&](int i) { return static_cast<const TSample*>(colors[i]); };
        TFormat::Mix(static_cast<TSample*>(outputColor), weights, {pixel(0), pixel(1), pixel(2), pixel(3)});
    });
}

} // namespace tarn
