/*
 * Draws the pictures of the default theme in code and keeps them. ControlsImage looks in a table
 * with one slot for each name, and on a miss has Draw choose the function that paints the picture
 * on a TCanvas and converts it. Plain frames, bevels and gradients are filled by rectangles; round
 * or slanted shapes are painted from distance functions, with y pointing up. The image class given
 * to ToImage decides whether colour and alpha survive.
 */
#include "ui/theme/ControlsImages.h"

#include "base/EnumNames.h"
#include "base/Immortal.h"
#include "ui/theme/Canvas.h"

#include <cmath>

namespace tarn {
namespace {

using TPicture = std::unique_ptr<TTarnImage>;
using enum TEncodedImageClass;

constexpr TVector4Byte Gray(uint8_t level, uint8_t alpha = 255)
{
    return {level, level, level, alpha};
}

constexpr TVector4Byte Rgb(uint8_t red, uint8_t green, uint8_t blue)
{
    return {red, green, blue, 255};
}

constexpr TVector4Byte Ink = Gray(255);
// White like Ink and differing only in alpha, so pixels that are partly covered stay white.
constexpr TVector4Byte NoInk = Gray(255, 0);
constexpr TVector4Byte Lit = Gray(221);
constexpr TVector4Byte Shaded = Gray(99);
constexpr TVector4Byte Smoke = Gray(0, 66);
/// Panels and buttons let a little of the scene through.
constexpr uint8_t FaceAlpha = 204;

// With a light first colour and a dark second one the face looks raised; swapped, it looks sunken.
void Bevel(TCanvas& canvas, int inset, const TVector4Byte& topLeft, const TVector4Byte& bottomRight)
{
    canvas.Frame(inset, topLeft, bottomRight, bottomRight, topLeft);
}

TPicture DrawPanel()
{
    TCanvas canvas(4, 256, {});
    canvas.VerticalGradient({0, 0, 4, 256}, Gray(222, FaceAlpha), Gray(157, FaceAlpha));
    return canvas.ToImage(GrayscaleAlpha);
}

TPicture DrawPanelSeparator()
{
    // The background remains as the light right column beside the dark left one, which looks like
    // a groove.
    TCanvas canvas(2, 8, Lit);
    canvas.Fill({0, 0, 1, 8}, Shaded);
    return canvas.ToImage(Grayscale);
}

TPicture DrawButton(uint8_t top, uint8_t bottom, bool sunken = false)
{
    TCanvas canvas(8, 256, {});
    // The gradient leaves out a border of two pixels, which the two bevels then fill with opaque
    // colours.
    canvas.VerticalGradient({2, 2, 4, 252}, Gray(top, FaceAlpha), Gray(bottom, FaceAlpha));
    for (const int inset : {0, 1})
        Bevel(canvas, inset, sunken ? Shaded : Lit, sunken ? Lit : Shaded);
    return canvas.ToImage(GrayscaleAlpha);
}

TPicture DrawFrame(const TVector4Byte& frame, const TVector4Byte& inside, TTarnImageClass imageClass)
{
    // Only the red byte reaches a grayscale class, so a coloured frame needs RGB or RGBAlpha.
    TCanvas canvas(16, 16, inside);
    canvas.Frame(0, frame);
    return canvas.ToImage(imageClass);
}

TPicture DrawWindow(const TVector4Byte& frame, const TVector4Byte& line, const TVector4Byte& leftLine,
                    const TVector4Byte& inside)
{
    TCanvas canvas(16, 16, inside);
    canvas.Frame(0, frame);
    // The left line has its own colour: for WindowDark it equals the inside, so no line shows
    // there.
    canvas.Frame(1, line, line, line, leftLine);
    return canvas.ToImage(RGB);
}

TPicture DrawScrollbarFrame()
{
    constexpr TVector4Byte Ends = Rgb(134, 132, 130);
    constexpr TVector4Byte Sides = Rgb(161, 157, 154);

    TCanvas canvas(16, 16, Rgb(214, 212, 210));
    // Two darker columns shade the left side. They run the full height, and Frame then covers
    // their ends.
    canvas.Fill({1, 0, 1, 16}, Rgb(200, 198, 196));
    canvas.Fill({2, 0, 1, 16}, Rgb(208, 206, 204));
    canvas.Frame(0, Ends, Sides, Ends, Sides);
    return canvas.ToImage(RGB);
}

TPicture DrawScrollbarSlider()
{
    TCanvas canvas(18, 130, Gray(86, 0));
    for (int column = 0; column < 14; ++column)
        canvas.Fill({2 + column, 2, 1, 126}, Gray(134 - (134 - 112) * column / 13));
    canvas.Frame(1, Gray(86));
    return canvas.ToImage(GrayscaleAlpha);
}

TPicture DrawEdit()
{
    TCanvas canvas(5, 5, Ink);
    Bevel(canvas, 0, Gray(132), Ink);
    // The two rings leave a single white pixel in the middle of the five.
    Bevel(canvas, 1, Gray(0), Gray(198));
    return canvas.ToImage(RGB);
}

TPicture DrawSliderBackground()
{
    TCanvas canvas(128, 64, Gray(200, 0));
    canvas.Paint(
        Gray(200),
        [&](const TVector2& p) {
            // A corner radius equal to half the height makes the ends semicircles. The margin of
            // one pixel is what the fade of softness 2 needs outside the edge.
            return BoxDistance(p, canvas.Center(), {63, 31}, 31);
        },
        2);
    return canvas.ToImage(RGBAlpha);
}

TPicture DrawSliderThumb()
{
    TCanvas canvas(64, 64, Gray(117, 0));
    canvas.Paint(
        Gray(117), [&](const TVector2& p) { return DiscDistance(p, canvas.Center(), 31); }, 2);
    // The smaller, lighter disc leaves a darker rim 4 pixels wide.
    canvas.Paint(
        Gray(138), [&](const TVector2& p) { return DiscDistance(p, canvas.Center(), 27); }, 2);
    return canvas.ToImage(RGBAlpha);
}

/// The point as seen from the centre, mirrored into the first quadrant.
TVector2 Folded(const TVector2& point, const TCanvas& canvas)
{
    return {std::abs(point.X - canvas.Center().X), std::abs(point.Y - canvas.Center().Y)};
}

float UpArrowDistance(const TVector2& point)
{
    // Relative to the centre of the knob, with the corners counter-clockwise as PolygonDistance
    // requires.
    return PolygonDistance(point, {{-6, 12}, {6, 12}, {0, 20}});
}

float WingedFigureDistance(const TVector2& point)
{
    // Mirroring x makes one wing serve for both sides; y is kept, since top and bottom differ.
    const TVector2 p(std::abs(point.X), point.Y);
    return std::min({DiscDistance(p, {0, 5.5f}, 2.4f), PathDistance(p, {{0, 1}, {0, -6}}) - 1.6f,
                     PolygonDistance(p, {{1, -2}, {9, -1}, {17, 6}, {1, 2}})});
}

TPicture DrawTouchKnob(bool flying)
{
    TCanvas canvas(50, 50, NoInk);
    canvas.Paint(
        Ink, [&](const TVector2& p) { return DiscDistance(p, canvas.Center(), 23.5f); }, 3);
    canvas.Paint(flying ? Gray(170) : Lit, [&](const TVector2& p) {
        // Folding turns one arrow into a pair, up and down, and swapping the coordinates gives the
        // pair left and right. The flying knob has the figure instead of the second pair, measured
        // from the unfolded point.
        const TVector2 folded = Folded(p, canvas);
        return std::min(UpArrowDistance(folded),
                        flying ? WingedFigureDistance(p - canvas.Center()) : UpArrowDistance({folded.Y, folded.X}));
    });
    return canvas.ToImage(RGBAlpha);
}

TPicture DrawTouchTrack(float halfWidth)
{
    TCanvas canvas(150, 150, NoInk);
    // With halfWidth 73 the box is a circle, with 29 an upright capsule.
    const auto track = [&](const TVector2& p) { return BoxDistance(p, canvas.Center(), {halfWidth, 73}, halfWidth); };
    // Adding 1.5 shrinks the smoke so that its edge lies under the middle of the 3-pixel line
    // painted next.
    canvas.Paint(Smoke, [&](const TVector2& p) { return track(p) + 1.5f; });
    canvas.Paint(Ink, [&](const TVector2& p) { return InnerBand(track(p), 3); });
    return canvas.ToImage(RGBAlpha);
}

TPicture DrawCrosshair(std::initializer_list<int> linePositions)
{
    TCanvas canvas(16, 16, NoInk);
    // All the white outlines come before the black lines, otherwise the outline of one line would
    // cut through another where they cross. A line at 7 is grown to cover 6 to 8.
    for (const int outline : {1, 0})
        for (const int position : linePositions)
            for (const TRectangle& line : {TRectangle(position, 1, 1, 13), TRectangle(1, position, 13, 1)})
                canvas.Fill(line.Grow(outline), outline ? Ink : Gray(0));
    return canvas.ToImage(RGBAlpha);
}

float SquareOutlineDistance(const TVector2& point)
{
    // The outer edge runs from 3 to 21, and the line takes the 2 pixels inside it.
    return InnerBand(BoxDistance(point, {12, 12}, {9, 9}, 3), 2);
}

TPicture DrawSquare(bool checked)
{
    TCanvas canvas(24, 24, NoInk);
    canvas.Paint(Ink, [](const TVector2& p) { return SquareOutlineDistance(p); });
    if (checked)
        canvas.Paint(Ink, [](const TVector2& p) {
            // Subtracting 1.1 from the distance to the path gives the tick a stroke 2.2 pixels
            // wide.
            return PathDistance(p, {{7.8f, 12}, {10.8f, 8.6f}, {16.2f, 15.4f}}) - 1.1f;
        });
    return canvas.ToImage(RGBAlpha);
}

TPicture DrawSquareGlow()
{
    TCanvas canvas(24, 24, NoInk);
    canvas.Paint(
        Gray(255, 110), [](const TVector2& p) { return SquareOutlineDistance(p) - 1; }, 4);
    return canvas.ToImage(RGBAlpha);
}

/// To the middle of the strokes of "Loading...", whose baseline is at 0. Its own letters, since the built-in fonts
/// are too small for it.
float LoadingDistance(const TVector2& p)
{
    constexpr float Bowl = 10;
    constexpr float Short = 2 * Bowl;
    constexpr float Tall = 31;
    // Large enough to lose every minimum, so the part of a ring that is not wanted is never
    // painted.
    constexpr float Missed = 100;

    const auto stem = [&](float x, float from, float to) { return PathDistance(p, {{x, from}, {x, to}}); };
    const auto ring = [&](float x, float y) { return std::abs(DiscDistance(p, {x, y}, Bowl)); };
    const auto dot = [&](float x, float y) { return DiscDistance(p, {x, y}, 0.7f); };
    // Cuts the lower ring along a slanted line. At x 170 and beyond, all below -1 is kept; at x
    // 160 only what is below -7, so the hook ends open on the left.
    const bool onHookOfG = p.Y < -1 - std::max(170 - p.X, 0.0f) * 0.6f;

    // One entry for each letter, and one for the three dots. The "n" joins its two stems with the
    // upper half of a ring.
    return std::min({
        PathDistance(p, {{6, Tall}, {6, 0}, {23, 0}}),
        ring(40, Bowl),
        std::min(ring(69, Bowl), stem(79, 0, Short)),
        std::min(ring(99, Bowl), stem(109, 0, Tall)),
        std::min(stem(120, 0, Short), dot(120, 29)),
        std::min({stem(131, 0, Short), p.Y > Bowl ? ring(141, Bowl) : Missed, stem(151, 0, Bowl)}),
        std::min({ring(170, Bowl), stem(180, -1, Short), onHookOfG ? ring(170, -1) : Missed}),
        std::min({dot(195, 0.7f), dot(211, 0.7f), dot(227, 0.7f)}),
    });
}

TPicture DrawLoading()
{
    TCanvas canvas(237, 50, NoInk);
    // The stroke is 4 wide, 2 to each side. Raising the baseline to 15 makes room for the hook of
    // the "g", which reaches 11 + 2 = 13 below it.
    canvas.Paint(Ink, [](const TVector2& p) { return LoadingDistance({p.X, p.Y - 15}) - 2; });
    return canvas.ToImage(GrayscaleAlpha);
}

TPicture Draw(TControlsImage name)
{
    using enum TControlsImage;
    switch (name) {
    case Panel: return DrawPanel();
    case PanelSeparator: return DrawPanelSeparator();
    case ButtonNormal: return DrawButton(227, 176);
    case ButtonPressed: return DrawButton(227, 176, true);
    case ButtonDisabled: return DrawButton(216, 160);
    case ButtonFocused: return DrawButton(234, 193);
    case WindowDark: return DrawWindow(Rgb(236, 242, 25), Rgb(152, 141, 0), Gray(0), Gray(0));
    case WindowGray: return DrawWindow(Rgb(109, 106, 104), Rgb(210, 208, 206), Ink, Rgb(237, 236, 235));
    case ScrollbarFrame: return DrawScrollbarFrame();
    case ScrollbarSlider: return DrawScrollbarSlider();
    case SliderBackground: return DrawSliderBackground();
    case SliderThumb: return DrawSliderThumb();
    case FrameWhiteBlack: return DrawFrame(Ink, Gray(0, 128), GrayscaleAlpha);
    case FrameWhite: return DrawFrame(Ink, NoInk, GrayscaleAlpha);
    case FrameYellowBlack: return DrawFrame(Rgb(255, 255, 0), Gray(0, 128), RGBAlpha);
    case Tooltip: return DrawFrame(Rgb(157, 133, 105), Rgb(255, 234, 169), RGB);
    case TouchCtlInner: return DrawTouchKnob(false);
    case TouchCtlOuter: return DrawTouchTrack(73);
    case TouchCtlFlyInner: return DrawTouchKnob(true);
    case TouchCtlFlyOuter: return DrawTouchTrack(29);
    case Crosshair1: return DrawCrosshair({7});
    case Crosshair2: return DrawCrosshair({1, 7, 13});
    case SquareEmpty: return DrawSquare(false);
    case SquareChecked: return DrawSquare(true);
    case SquarePressedBackground: return DrawSquareGlow();
    case Loading: return DrawLoading();
    case Edit: return DrawEdit();
    }
    // Reached only by a value that is no enumerator, as each case returns.
    throw EInternalError("Unknown image of the theme");
}

struct TPictures : std::array<TPicture, EnumCount<TControlsImage>> {};

} // namespace

const TTarnImage& ControlsImage(TControlsImage name)
{
    // The slot is taken by reference, so the picture stays in the table. If Draw throws, the slot
    // is still empty and the next call tries again.
    TPicture& picture = Immortal<TPictures>()[static_cast<size_t>(name)];
    if (!picture) {
        picture = Draw(name);
        picture->SetUrl(FormatDot("embedded-image:/{}", EnumName(name)));
    }
    return *picture;
}

} // namespace tarn
