/*
 * Draws a rectangle of one image onto another in one of several blend modes. The public overloads
 * end in the DrawFrom that takes a source rectangle, which clips it against both images and passes
 * the common area to DrawFromCore. That function copies rows when no blending is needed, and
 * otherwise picks the destination's format and runs DrawPixels. There the source is converted
 * piece by piece into a small brush of byte pixels with alpha, so the blending loops depend on the
 * destination format and the mode but not on the source class. Combinations it cannot handle raise
 * EImageDrawError.
 */
#include "images/ImageErrors.h"
#include "images/pixels/PixelFormat.h"

#include <cstring>

namespace tarn {
namespace {

using enum TDrawMode;

/// A rectangle that lies inside both images.
struct TDrawArea {
    int X, Y, SourceX, SourceY, Width, Height;
};

// One axis of a drawing request. After Clip, a Length of zero or less means that nothing is left
// to draw.
struct TDrawSpan {
    int64_t Start, SourceStart, Length;
};

// Moves both starts forward by the same amount, so that source and destination stay aligned.
// Drawing 10 columns at -3 from source column 0, with 8 destination and 10 source columns, skips 3
// and gives start 0, source start 3 and length min(7, 8, 7) = 7.
TDrawSpan Clip(TDrawSpan span, int64_t size, int64_t sourceSize)
{
    // The spans hold 64-bit values, so negating or adding extreme int arguments cannot overflow.
    const int64_t skipped = std::max({int64_t{0}, -span.Start, -span.SourceStart});
    const int64_t start = span.Start + skipped;
    const int64_t sourceStart = span.SourceStart + skipped;
    return {start, sourceStart, std::min({span.Length - skipped, size - start, sourceSize - sourceStart})};
}

// Treats 255 as one and rounds down: 255 leaves the other factor unchanged, and 128 times 128
// gives 64.
constexpr int Multiply(int a, int b)
{
    return a * b / 255;
}

// Both products are truncated separately, so the sum never exceeds 255 but may lose one: 100 over
// 100 at alpha 128 is 49 + 50 = 99.
constexpr uint8_t Blend(int under, int over, int alpha)
{
    return Multiply(under, 255 - alpha) + Multiply(over, alpha);
}

/// `color` has as many samples as the pixel has colours.
template <class TFormat, TDrawMode Mode>
void DrawPixel(uint8_t* pixel, const uint8_t* color, uint8_t alpha)
{
    // ComposeOver also writes the alpha, hence the early return. Without a destination alpha,
    // dmBlendSmart ends in the plain Blend below.
    if constexpr (Mode == dmBlendSmart && TFormat::HasAlpha)
        return ComposeOver<TFormat>(pixel, color, TFormat::ToUnit(alpha));

    // When multiplying, a destination with alpha ignores the source alpha here and applies it to
    // its own alpha below. One without alpha uses it to fade the effect in: 200 times 128 gives
    // 100 at alpha 255, and stays 200 at alpha 0.
    for (int i = 0; i < TFormat::Colors; ++i)
        if constexpr (Mode == dmOverwrite)
            pixel[i] = color[i];
        else if constexpr (Mode == dmAdd)
            pixel[i] = std::min(pixel[i] + Multiply(color[i], alpha), 255);
        else if constexpr (Mode == dmMultiply && TFormat::HasAlpha)
            pixel[i] = Multiply(pixel[i], color[i]);
        else if constexpr (Mode == dmMultiply)
            pixel[i] = Blend(pixel[i], Multiply(pixel[i], color[i]), alpha);
        else
            pixel[i] = Blend(pixel[i], color[i], alpha);

    // dmBlend and dmAdd leave the destination's alpha as it was.
    if constexpr (TFormat::HasAlpha && Mode == dmOverwrite)
        pixel[TFormat::AlphaIndex] = alpha;
    else if constexpr (TFormat::HasAlpha && Mode == dmMultiply)
        pixel[TFormat::AlphaIndex] = Multiply(pixel[TFormat::AlphaIndex], alpha);
}

/// The format in which source pixels are drawn: the destination's colours, with alpha.
template <class TFormat>
using TBrushFormat = TPixelFormat<uint8_t, TFormat::Colors + 1>;

// The two pointers advance by different steps when the destination has no alpha, because a brush
// pixel has one.
template <class TFormat, TDrawMode Mode>
void DrawRow(uint8_t* pixel, const uint8_t* brush, int width)
{
    for (; width > 0; --width, pixel += TFormat::Components, brush += TFormat::Colors + 1)
        DrawPixel<TFormat, Mode>(pixel, brush, brush[TFormat::Colors]);
}

template <class TFormat>
auto RowDrawer(TDrawMode mode)
{
    // Indexed by the numeric value of the mode, so the order here must match TDrawMode, and a new
    // mode needs its own entry.
    constexpr std::array Drawers = {DrawRow<TFormat, dmBlend>, DrawRow<TFormat, dmBlendSmart>,
                                    DrawRow<TFormat, dmMultiply>, DrawRow<TFormat, dmOverwrite>,
                                    DrawRow<TFormat, dmAdd>};
    return Drawers[static_cast<int>(mode)];
}

/// Converts pixels of an image with byte samples, from (x, y) on.
template <class TBrush>
void FillBrush(std::span<uint8_t> brush, const TTarnImage& source, int x, int y, TDrawMode mode)
{
    // The actions below capture `from` by reference and forEachPixel advances it, so it may run
    // just once per call.
    const uint8_t* from = source.PixelPtr(x, y);
    const auto forEachPixel = [&, step = source.PixelSize()](auto action) {
        for (size_t offset = 0; offset < brush.size(); offset += TBrush::Components, from += step)
            action(&brush[offset]);
    };

    // For a mask, all pixels get the same colour and the gray sample becomes the alpha.
    // ConvertPixel writes an opaque alpha first, so the sample must be stored after it.
    if (const TGrayscaleImage* mask = AsAlphaMask(source)) {
        const TVector3Byte color = mask->ColorWhenTreatedAsAlpha();
        return forEachPixel([&](uint8_t* to) {
            ConvertPixel<TRGBFormat, TBrush>(color.Data(), to);
            to[TBrush::AlphaIndex] = *from;
        });
    }

    // A premultiplied colour is added as it is.
    const auto* rgba = dynamic_cast<const TRGBAlphaImage*>(&source);
    // Reading the pixel as RGB skips its alpha and makes the brush opaque, so dmAdd does not
    // multiply by alpha a second time. The step is still that of the source pixel.
    if (mode == dmAdd && rgba && rgba->PremultipliedAlpha())
        return forEachPixel([&](uint8_t* to) { ConvertPixel<TRGBFormat, TBrush>(from, to); });

    VisitPixelFormat(source, [&]<class TFrom>(TFrom) {
        if constexpr (!TFrom::IsFloat)
            forEachPixel([&](uint8_t* to) { ConvertPixel<TFrom, TBrush>(from, to); });
    });
}

template <class TFormat>
void DrawPixels(TTarnImage& destination, const TTarnImage& source, const TDrawArea& area, TDrawMode mode)
{
    using TBrush = TBrushFormat<TFormat>;
    // The brush has a fixed size, so wide areas are drawn in pieces: 600 columns become 256, 256
    // and 88.
    constexpr int BrushWidth = 256;

    const auto drawRow = RowDrawer<TFormat>(mode);
    std::array<uint8_t, BrushWidth * TBrush::Components> brush;
    for (int y = 0; y < area.Height; ++y)
        for (int x = 0, width; x < area.Width; x += width) {
            width = std::min(BrushWidth, area.Width - x);
            FillBrush<TBrush>(std::span(brush).first(width * TBrush::Components), source, area.SourceX + x,
                              area.SourceY + y, mode);
            drawRow(destination.PixelPtr(area.X + x, area.Y + y), brush.data(), width);
        }
}

void CopyPixels(TTarnImage& destination, const TTarnImage& source, const TDrawArea& area)
{
    for (int y = 0; y < area.Height; ++y)
        std::memmove(destination.PixelPtr(area.X, area.Y + y), source.PixelPtr(area.SourceX, area.SourceY + y),
                     size_t(area.Width) * source.PixelSize());
}

void DrawFromCore(TTarnImage& destination, const TTarnImage& source, const TDrawArea& area, TDrawMode mode)
{
    const bool inBytes = ByteImageClasses.Contains(destination.Class()) && ByteImageClasses.Contains(source.Class());
    const bool sameClass = source.Class() == destination.Class();
    const bool isMask = AsAlphaMask(source) != nullptr;
    const bool blendsByAlpha = inBytes && (source.HasAlpha() || isMask);

    // A mask is excluded because its samples stand for alpha, not gray. Float images of the same
    // class are copied under dmBlend even if they have alpha, since `blendsByAlpha` covers byte
    // images alone.
    if (sameClass && !isMask && (mode == dmOverwrite || (mode == dmBlend && !blendsByAlpha)))
        return CopyPixels(destination, source, area);

    // dmBlendSmart needs a source that supplies alpha; without one, control goes on to the errors
    // below.
    if (inBytes && (blendsByAlpha || mode != dmBlendSmart))
        return VisitPixelFormat(destination, [&]<class TFormat>(TFormat) {
            if constexpr (!TFormat::IsFloat)
                DrawPixels<TFormat>(destination, source, area, mode);
        });

    if (sameClass)
        throw EImageDrawError("Blend mode for this source/destination combination may be not implemented. Base "
                              "TTarnImage.DrawFromCore cannot draw pixels with Mode <> dmBlend or dmOverwrite, "
                              "override DrawFromCore to implement this correctly, from image class {} to {}",
                              source.ClassName(), destination.ClassName());
    // Reached with two different byte classes, dmBlendSmart and a source without alpha, such as
    // RGB onto RGBAlpha.
    if (inBytes)
        throw EImageDrawError("Blend mode not implemented (drawing from image class {} to {})", source.ClassName(),
                              destination.ClassName());
    throw EImageDrawError("Blend mode for this source/destination combination may be not implemented. Cannot draw "
                          "pixels from image class {} to {}",
                          source.ClassName(), destination.ClassName());
}

} // namespace

void TTarnImage::DrawFrom(const TTarnImage& source, int x, int y, int sourceX, int sourceY, int sourceWidth,
                          int sourceHeight, TDrawMode mode)
{
    const TDrawSpan columns = Clip({x, sourceX, sourceWidth}, Width(), source.Width());
    const TDrawSpan rows = Clip({y, sourceY, sourceHeight}, Height(), source.Height());
    // A request wholly outside either image, or with a negative size, is ignored silently. This
    // comes before the class checks, so it does not throw for unsupported combinations either.
    if (columns.Length <= 0 || rows.Length <= 0 || IsEmpty() || source.IsEmpty())
        return;

    DrawFromCore(*this, source,
                 {int(columns.Start), int(rows.Start), int(columns.SourceStart), int(rows.SourceStart),
                  int(columns.Length), int(rows.Length)},
                 mode);
}

void TTarnImage::DrawFrom(const TTarnImage& source, int x, int y, const TRectangle& sourceRect, TDrawMode mode)
{
    DrawFrom(source, x, y, sourceRect.Left, sourceRect.Bottom, sourceRect.Width, sourceRect.Height, mode);
}

void TTarnImage::DrawFrom(const TTarnImage& source, int x, int y, TDrawMode mode)
{
    DrawFrom(source, x, y, source.Rect(), mode);
}

void TTarnImage::DrawTo(TTarnImage& destination, int x, int y, TDrawMode mode) const
{
    destination.DrawFrom(*this, x, y, mode);
}

} // namespace tarn
