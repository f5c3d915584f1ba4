/*
 * Paints small RGBA images on the CPU, either by replacing whole rectangles of pixels or by
 * blending in shapes given as signed distances. The distance functions can be combined by the
 * caller: a minimum joins shapes, and subtracting a number widens one. Paint samples the result at
 * each pixel, and ToImage finally copies the pixels into the wanted image class.
 */
#include "ui/theme/Canvas.h"

#include "base/Scalar.h"

#include <cmath>
#include <limits>

namespace tarn {
namespace {

constexpr float Far = std::numeric_limits<float>::max();

TVector4Byte Mix(float fraction, const TVector4Byte& from, const TVector4Byte& to)
{
    TVector4Byte mixed;
    for (int i = 0; i < 4; ++i)
        mixed[i] = Round<uint8_t>(Lerp<float>(fraction, from[i], to[i]));
    return mixed;
}

} // namespace

float DiscDistance(const TVector2& point, const TVector2& center, float radius)
{
    return (point - center).Length() - radius;
}

float BoxDistance(const TVector2& point, const TVector2& center, const TVector2& halfSize, float cornerRadius)
{
    const float x = std::abs(point.X - center.X) - halfSize.X + cornerRadius;
    const float y = std::abs(point.Y - center.Y) - halfSize.Y + cornerRadius;
    // Only beyond both straight sides does the corner's arc count. For an offset of (11, 7), half
    // size (10, 5) and radius 2, x is 3 and y is 4, so the distance is 5 - 2 = 3.
    return (x > 0 && y > 0 ? std::hypot(x, y) : std::max(x, y)) - cornerRadius;
}

float PathDistance(const TVector2& point, std::initializer_list<TVector2> path)
{
    float nearest = Far;
    for (const TVector2* from = path.begin(); from + 1 < path.end(); ++from) {
        const TVector2 along = from[1] - *from;
        const TVector2 offset = point - *from;
        // The clamp keeps the nearest point on the segment. Successive points must differ, as
        // their squared distance is the divisor.
        const float fraction = std::clamp((offset.X * along.X + offset.Y * along.Y) / along.LengthSqr(), 0.0f, 1.0f);
        nearest = std::min(nearest, (offset - along * fraction).Length());
    }
    return nearest;
}

float PolygonDistance(const TVector2& point, std::initializer_list<TVector2> corners)
{
    float distance = -Far;
    // Starting from the last corner closes the outline. The cross product is positive to the right
    // of an edge, which is outside when the corners run counter-clockwise.
    TVector2 from = *std::rbegin(corners);
    for (const TVector2& to : corners) {
        const TVector2 along = to - from;
        const TVector2 offset = point - from;
        distance = std::max(distance, (offset.X * along.Y - offset.Y * along.X) / along.Length());
        from = to;
    }
    return distance;
}

float InnerBand(float distance, float width)
{
    // For width 2, distances 0 and -2 give 0, and -1, the middle of the band, gives -1.
    return std::abs(distance + width / 2) - width / 2;
}

TCanvas::TCanvas(uint32_t width, uint32_t height, const TVector4Byte& background) : FImage(width, height)
{
    FImage.Clear(background);
}

void TCanvas::Fill(const TRectangle& rect, const TVector4Byte& color)
{
    for (int y = rect.Bottom; y < rect.Top(); ++y)
        std::fill_n(FImage.PixelPtr(rect.Left, y), rect.Width, color);
}

void TCanvas::VerticalGradient(const TRectangle& rect, const TVector4Byte& top, const TVector4Byte& bottom)
{
    for (int y = rect.Bottom; y < rect.Top(); ++y)
        Fill({rect.Left, y, rect.Width, 1}, Mix(MapRangeTo01(y, rect.Bottom, rect.Top() - 1), bottom, top));
}

void TCanvas::Frame(int inset, const TVector4Byte& top, const TVector4Byte& right, const TVector4Byte& bottom,
                    const TVector4Byte& left)
{
    const TRectangle rect = TRectangle(0, 0, FImage.Width(), FImage.Height()).Grow(-inset);
    // The columns go first, because the rows then overwrite their ends.
    Fill(rect.LeftPart(1), left);
    Fill(rect.RightPart(1), right);
    Fill(rect.TopPart(1), top);
    Fill(rect.BottomPart(1), bottom);
}

void TCanvas::Paint(const TVector4Byte& color, TDistance shape, float softness)
{
    for (uint32_t y = 0; y < FImage.Height(); ++y)
        for (uint32_t x = 0; x < FImage.Width(); ++x) {
            // Sampled at the pixel's centre. With softness 2, coverage is 1 at distance -1, 0.5 on
            // the edge and 0 at distance 1.
            const float coverage = std::clamp(0.5f - shape({x + 0.5f, y + 0.5f}) / softness, 0.0f, 1.0f);
            const float alpha = coverage * color.W / 255;
            if (alpha == 0)
                continue;

            TVector4Byte& pixel = *FImage.PixelPtr(x, y);
            const float total = Lerp<float>(alpha, pixel.W / 255.0f, 1);
            // Over a transparent pixel alpha / total is 1, so the new colour is taken whole. Mix
            // also blends the alpha byte, which the next line therefore replaces.
            pixel = Mix(alpha / total, pixel, color);
            pixel.W = Round<uint8_t>(total * 255);
        }
}

std::unique_ptr<TTarnImage> TCanvas::ToImage(TTarnImageClass imageClass) const
{
    std::unique_ptr<TTarnImage> image = CreateImage(imageClass, FImage.Width(), FImage.Height());
    const int colorChannels = image->ColorComponentsCount() - image->HasAlpha();

    uint8_t* out = image->RawPixels();
    for (const TVector4Byte& pixel : FImage.Pixels()) {
        for (int channel = 0; channel < colorChannels; ++channel)
            *out++ = pixel[channel];
        if (image->HasAlpha())
            *out++ = pixel.W;
    }
    return image;
}

} // namespace tarn
