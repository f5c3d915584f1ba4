/*
 * Fills, tests, recolours and combines the pixels of particular image classes. Most methods walk
 * Pixels() and change it in place, with Fill and AllEqual behind the Clear and IsClear pairs,
 * while CreateCombined and Compose build their result from other images. The line methods that
 * take a TTarnColor convert it to bytes and forward to the byte versions. PremultiplyAlpha also
 * keeps a flag in the image, so its effect depends on earlier calls.
 */
#include "base/Errors.h"
#include "images/Image.h"

// The operations that only one image class has.

namespace tarn {
namespace {

template <class TPixel>
void Fill(std::span<TPixel> pixels, const TPixel& value)
{
    std::fill(pixels.begin(), pixels.end(), value);
}

template <class TPixel>
bool AllEqual(std::span<const TPixel> pixels, const TPixel& value)
{
    // True for an empty span, so an image without pixels counts as clear in whatever colour is
    // asked.
    return std::all_of(pixels.begin(), pixels.end(), [&](const TPixel& pixel) { return pixel == value; });
}

} // namespace

// The tolerance applies to each channel alone and is inclusive: with 5, the values 10 and 15 match
// but 10 and 16 do not. The bytes are subtracted as int, so the difference can be negative before
// abs.
bool EqualRGB(const TVector3Byte& a, const TVector3Byte& b, uint8_t tolerance)
{
    return TVector3Byte::All([&](int i) { return std::abs(a[i] - b[i]) <= tolerance; });
}

void TGrayscaleImage::Clear(uint8_t gray)
{
    Fill(Pixels(), gray);
}

bool TGrayscaleImage::IsClear(uint8_t gray) const
{
    return AllEqual(Pixels(), gray);
}

void TGrayscaleImage::HalfColors()
{
    // Integer division rounds down: 255 becomes 127 and 1 becomes 0.
    for (uint8_t& gray : Pixels())
        gray /= 2;
}

void TGrayscaleAlphaImage::Clear(const TVector2Byte& pixel)
{
    Fill(Pixels(), pixel);
}

bool TGrayscaleAlphaImage::IsClear(const TVector2Byte& pixel) const
{
    return AllEqual(Pixels(), pixel);
}

std::unique_ptr<TRGBImage> TRGBImage::CreateCombined(const TRGBImage& map, const TRGBImage& replaceWhite,
                                                     const TRGBImage& replaceBlack)
{
    auto combined = std::make_unique<TRGBImage>(map.Width(), map.Height());
    if (map.IsEmpty())
        return combined;

    // Both replacements are brought to the size of the map, so that one byte index serves all the
    // images in the loop.
    const auto white = replaceWhite.MakeResized(map.Width(), map.Height());
    const auto black = replaceBlack.MakeResized(map.Width(), map.Height());
    // The loop counts bytes, and three of them share a map pixel: byte 7 is the green of pixel 2.
    for (size_t i = 0; i < combined->Size(); ++i) {
        const TVector3Byte& mapColor = map.Pixels()[i / 3];
        // The mean of the map's channels, scaled to 0..1, is the weight of the white replacement.
        // A map colour of 51, 51, 51 gives 0.2, which mixes a black replacement of 100 and a white
        // one of 200 into 120.
        const double whiteness = (mapColor.X + mapColor.Y + mapColor.Z) / (3 * 255.0);
        combined->RawPixels()[i] =
            Round<uint8_t>(Lerp<double>(whiteness, black->RawPixels()[i], white->RawPixels()[i]));
    }
    return combined;
}

void TRGBImage::HorizontalLine(int x1, int x2, int y, const TVector3Byte& color)
{
    // Both ends are drawn, and nothing is when x1 is greater than x2. The coordinates go to
    // PixelPtr without clipping.
    for (int x = x1; x <= x2; ++x)
        *PixelPtr(x, y) = color;
}

void TRGBImage::HorizontalLine(int x1, int x2, int y, const TTarnColor& color)
{
    HorizontalLine(x1, x2, y, Vector3Byte(color.RGB()));
}

void TRGBImage::VerticalLine(int x, int y1, int y2, const TVector3Byte& color)
{
    // As with the horizontal line, y1 and y2 are both included and must be in ascending order.
    for (int y = y1; y <= y2; ++y)
        *PixelPtr(x, y) = color;
}

void TRGBImage::VerticalLine(int x, int y1, int y2, const TTarnColor& color)
{
    VerticalLine(x, y1, y2, Vector3Byte(color.RGB()));
}

void TRGBAlphaImage::ClearAlpha(uint8_t alpha)
{
    for (TVector4Byte& pixel : Pixels())
        pixel.W = alpha;
}

void TRGBAlphaImage::AlphaDecide(const TVector3Byte& alphaColor, uint8_t tolerance, uint8_t alphaOnColor,
                                 uint8_t alphaOnNoColor)
{
    // Every alpha is overwritten, whatever it was before; the colours stay.
    for (TVector4Byte& pixel : Pixels())
        pixel.W = EqualRGB(alphaColor, pixel.RGB(), tolerance) ? alphaOnColor : alphaOnNoColor;
}

void TRGBAlphaImage::Compose(const TRGBImage& rgb, const TGrayscaleImage& alpha)
{
    // Checked before SetSize, so a mismatch leaves this image unchanged. The transform below also
    // needs it, since it takes its length from the colours alone.
    Check(rgb.Dimensions() == alpha.Dimensions(),
          "For TRGBAlphaImage.Compose, RGB and alpha images must have the same sizes");

    SetSize(rgb);
    const auto colors = rgb.Pixels();
    std::transform(colors.begin(), colors.end(), alpha.Pixels().begin(), Pixels().begin(),
                   [](const TVector3Byte& color, uint8_t a) { return TVector4Byte(color.X, color.Y, color.Z, a); });
}

void TRGBAlphaImage::PremultiplyAlpha()
{
    // Sets the flag and reads its old value in one step. A second call returns here; otherwise the
    // colours would be multiplied by alpha twice.
    if (std::exchange(FPremultipliedAlpha, true))
        return;

    // Adding 127 rounds to the nearest value: 100 at alpha 130 gives 13127 / 255 = 51, where plain
    // division would give 50. The loop stops before W, so alpha stays intact as the factor.
    for (TVector4Byte& pixel : Pixels())
        for (int i = 0; i < 3; ++i)
            pixel[i] = (pixel[i] * pixel.W + 127) / 255;
}

void TRGBFloatImage::Clear(const TVector3& pixel)
{
    Fill(Pixels(), pixel);
}

bool TRGBFloatImage::IsClear(const TVector3& pixel) const
{
    return AllEqual(Pixels(), pixel);
}

void TRGBFloatImage::ScaleColors(float scale)
{
    // The products are not clamped, so channels may end up above 1.
    for (TVector3& pixel : Pixels())
        pixel *= scale;
}

void TRGBFloatImage::ExpColors(float exponent)
{
    // Works on each channel by itself: an exponent of 0.5 turns 0.25 into 0.5.
    for (TVector3& pixel : Pixels())
        pixel = TVector3::Generate([&](int i) { return std::pow(pixel[i], exponent); });
}

} // namespace tarn
