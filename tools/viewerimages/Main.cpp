// Draws the viewer's pictures into PNG files, each at its size and at twice it ("@2x"), for the build to embed.
//
// Every shape is given in the units of the smaller picture, with Y up; the larger one is painted from the same shapes,
// so that neither is a scaled copy of the other.

#include "base/Errors.h"
#include "base/Register.h"
#include "images/ImageFiles.h"
#include "images/Register.h"
#include "ui/theme/Canvas.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace tarn {
namespace {

using enum TEncodedImageClass;
using TShape = std::function<float(const TVector2&)>;

constexpr TVector4Byte Rgba(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
{
    return {red, green, blue, alpha};
}

constexpr TVector4Byte Gray(uint8_t level, uint8_t alpha = 255)
{
    return {level, level, level, alpha};
}

// One palette for every icon: dark ink, one blue accent, and amber for warnings.
constexpr TVector4Byte Ink = Rgba(46, 52, 64);
constexpr TVector4Byte Accent = Rgba(37, 118, 226);
constexpr TVector4Byte AccentLight = Rgba(110, 168, 245);
constexpr TVector4Byte Amber = Rgba(245, 166, 35);
constexpr TVector4Byte Paper = Rgba(255, 255, 255);
// Those of the theme's tooltip frame, which the tooltip pictures sit in.
constexpr TVector4Byte TooltipInside = Rgba(255, 234, 169);
constexpr TVector4Byte TooltipFrame = Rgba(157, 133, 105);

/// A canvas addressed in the units of the picture at 1×.
class TPainter {
public:
    TPainter(float width, float height, int scale, const TVector4Byte& background)
        : FScale(scale), FCanvas(std::lround(width * scale), std::lround(height * scale), background)
    {}

    void Paint(const TVector4Byte& color, const TShape& shape)
    {
        FCanvas.Paint(color, [&](const TVector2& point) { return shape(point / FScale) * FScale; });
    }
    /// A line of that width along the path.
    void Stroke(const TVector4Byte& color, float width, std::initializer_list<TVector2> path)
    {
        Paint(color, [path, width](const TVector2& p) { return PathDistance(p, path) - width / 2; });
    }
    /// Convex and counter-clockwise; `rounding` grows it with round corners.
    void Polygon(const TVector4Byte& color, std::initializer_list<TVector2> corners, float rounding = 0)
    {
        Paint(color, [corners, rounding](const TVector2& p) { return PolygonDistance(p, corners) - rounding; });
    }
    void Disc(const TVector4Byte& color, const TVector2& center, float radius)
    {
        Paint(color, [=](const TVector2& p) { return DiscDistance(p, center, radius); });
    }
    void Ring(const TVector4Byte& color, const TVector2& center, float radius, float width)
    {
        Paint(color, [=](const TVector2& p) { return std::abs(DiscDistance(p, center, radius)) - width / 2; });
    }
    void Box(const TVector4Byte& color, const TVector2& center, const TVector2& halfSize, float cornerRadius = 0)
    {
        Paint(color, [=](const TVector2& p) { return BoxDistance(p, center, halfSize, cornerRadius); });
    }
    void Ellipse(const TVector4Byte& color, const TVector2& center, const TVector2& radii)
    {
        const float smaller = std::min(radii.X, radii.Y);
        Paint(color, [=](const TVector2& p) {
            const TVector2 q((p.X - center.X) / radii.X, (p.Y - center.Y) / radii.Y);
            return (q.Length() - 1) * smaller;
        });
    }

    void Save(const std::string& fileName, TTarnImageClass imageClass) const
    {
        SaveImage(*FCanvas.ToImage(imageClass), fileName);
    }

private:
    float FScale;
    TCanvas FCanvas;
};

// Theme pictures: nine parts with borders of 2 pixels, so the borders are drawn at 1× in both.

void DrawButton(TPainter& p, uint8_t top, uint8_t bottom, uint8_t border, uint8_t alpha)
{
    p.Box(Gray(border, alpha), {4, 128}, {4, 128}, 2);
    p.Box(Gray(top, alpha), {4, 128}, {3, 127}, 1.5f);
    // The lower half a little darker, as if lit from above.
    p.Paint(Gray(bottom, alpha), [](const TVector2& q) {
        return std::max(BoxDistance(q, {4, 128}, {3, 127}, 1.5f), q.Y - 128);
    });
}

void DrawPanel(TPainter& p)
{
    p.Box(Gray(244, 235), {2, 128}, {2, 128});
    p.Box(Gray(232, 235), {2, 64}, {2, 64});
    p.Box(Gray(196, 255), {2, 0.5f}, {2, 0.5f});
}

void DrawTooltipArrow(TPainter& p)
{
    p.Polygon(TooltipFrame, {{0, 0}, {48, 0}, {24, 24}});
    p.Polygon(TooltipInside, {{3.5f, 0}, {44.5f, 0}, {24, 20.5f}});
}

void DrawOpen(TPainter& p)
{
    p.Box(Ink, {8, 17.5f}, {5, 2.5f}, 1.5f);
    p.Box(Ink, {12.5f, 10.5f}, {10.5f, 7.5f}, 2);
    p.Polygon(AccentLight, {{3.5f, 3}, {21.5f, 3}, {24, 13}, {6, 13}}, 0.5f);
}

void DrawScreenshot(TPainter& p)
{
    p.Box(Ink, {12.5f, 18}, {4.5f, 2}, 1);
    p.Box(Ink, {12.5f, 9.5f}, {11.5f, 7.5f}, 2.5f);
    p.Disc(Paper, {12.5f, 9.5f}, 5.5f);
    p.Disc(Accent, {12.5f, 9.5f}, 3.8f);
    p.Disc(AccentLight, {11.3f, 10.7f}, 1.2f);
    p.Disc(Amber, {20.5f, 14}, 1.2f);
}

void DrawAnimations(TPainter& p)
{
    p.Disc(Accent, {11, 11}, 10.5f);
    p.Polygon(Paper, {{8.5f, 6}, {16.5f, 11}, {8.5f, 16}}, 0.5f);
}

void DrawWarning(TPainter& p)
{
    p.Polygon(Amber, {{2.5f, 2}, {22.5f, 2}, {12.5f, 20}}, 1.2f);
    p.Box(Ink, {12.5f, 11.5f}, {1.3f, 4.5f}, 1.3f);
    p.Disc(Ink, {12.5f, 5}, 1.5f);
}

void DrawExamine(TPainter& p)
{
    p.Disc(Accent, {13, 11}, 6.5f);
    p.Disc(AccentLight, {11, 13}, 2.2f);
    // An orbit around the model, with its arrow at the left going up.
    p.Paint(Ink, [](const TVector2& q) {
        const TVector2 e((q.X - 13) / 12, (q.Y - 11) / 5);
        const float ring = std::abs(e.Length() - 1) * 5 - 0.8f;
        const bool behind = q.Y > 11 && std::abs(q.X - 13) < 6.5f;
        return behind ? std::max(ring, 1.0f) : ring;
    });
    p.Polygon(Ink, {{-0.5f, 12}, {4.5f, 12}, {2, 16}});
}

void DrawFly(TPainter& p)
{
    p.Polygon(AccentLight, {{9.5f, 21}, {1.5f, 2}, {9.5f, 6.5f}}, 0.3f);
    p.Polygon(Accent, {{9.5f, 21}, {9.5f, 6.5f}, {17.5f, 2}}, 0.3f);
}

void DrawFoot(TPainter& p, const TVector2& heel)
{
    p.Ellipse(Ink, heel + TVector2(0, 3.2f), {2.7f, 4.2f});
    p.Ellipse(Ink, heel + TVector2(0, -2.2f), {2, 1.6f});
}

void DrawWalk(TPainter& p)
{
    DrawFoot(p, {4.5f, 6});
    DrawFoot(p, {11.5f, 14});
}

void DrawNav2d(TPainter& p)
{
    p.Paint(Ink, [](const TVector2& q) { return InnerBand(BoxDistance(q, {13, 11}, {12, 10}, 2.5f), 1.6f); });
    p.Stroke(Accent, 1.8f, {{7, 11}, {19, 11}});
    p.Stroke(Accent, 1.8f, {{13, 5}, {13, 17}});
    p.Polygon(Accent, {{4.5f, 11}, {8, 8}, {8, 14}});
    p.Polygon(Accent, {{21.5f, 11}, {18, 14}, {18, 8}});
    p.Polygon(Accent, {{13, 19.5f}, {10, 16}, {16, 16}});
    p.Polygon(Accent, {{13, 2.5f}, {16, 6}, {10, 6}});
}

/// A tarn: a still mountain lake. The program's icon and the engine's mark are this picture.
void DrawTarn(TPainter& p, float size)
{
    const float u = size / 38;
    p.Box(Rgba(24, 64, 122), {19 * u, 19 * u}, {19 * u, 19 * u}, 8 * u);
    p.Paint(Accent, [u](const TVector2& q) {
        return std::max(BoxDistance(q, {19 * u, 19 * u}, {19 * u, 19 * u}, 8 * u), q.Y - 14 * u);
    });
    p.Polygon(Paper, {{6 * u, 15 * u}, {32 * u, 15 * u}, {19 * u, 31 * u}}, 0.5f * u);
    p.Polygon(Rgba(200, 220, 245), {{24 * u, 15 * u}, {32 * u, 15 * u}, {19 * u, 31 * u}}, 0.5f * u);
    p.Polygon(Accent, {{15 * u, 26 * u}, {23 * u, 26 * u}, {19 * u, 31 * u}}, 0.5f * u);
    for (const float y : {10.0f, 6.5f})
        p.Stroke(AccentLight, 1.4f * u, {{11 * u, y * u}, {27 * u, y * u}});
}

void DrawDonateHeart(TPainter& p)
{
    const auto heart = [](const TVector2& q) {
        const float lobes = std::min(DiscDistance(q, {76, 168}, 62), DiscDistance(q, {180, 168}, 62));
        const float body = PolygonDistance(q, {{22, 150}, {128, 12}, {234, 150}, {128, 190}});
        return std::min(lobes, body);
    };
    p.Paint(Rgba(196, 32, 58), heart);
    p.Paint(Rgba(232, 62, 86), [&](const TVector2& q) { return heart(q) + 10; });
    p.Ellipse(Rgba(255, 160, 175, 200), {70, 185}, {22, 14});
}

/// The light stands at (58.5, 87.5), where the lights editor puts it; a bulb above it says what it is.
void DrawLightGizmo(TPainter& p)
{
    const TVector2 light{58.5f, 87.5f};
    p.Stroke(Ink, 6, {light, {118, 150}});
    p.Ring(Ink, light, 14, 6);
    p.Disc(Amber, light, 9);
    p.Disc(Rgba(255, 226, 120), {160, 182}, 60);
    p.Ring(Ink, {160, 182}, 60, 8);
    p.Box(Ink, {160, 104}, {26, 14}, 5);
    p.Stroke(Ink, 7, {{138, 170}, {150, 150}, {160, 168}, {170, 150}, {182, 170}});
}

// The tooltips: which mouse button, key or wheel does what.

void DrawMouse(TPainter& p, const TVector2& at, int pressedButton, bool wheel = false)
{
    p.Box(Ink, at, {26, 40}, 24);
    p.Box(Paper, at, {22.5f, 36.5f}, 21);
    p.Stroke(Ink, 3, {at + TVector2(-24, 8), at + TVector2(24, 8)});
    p.Stroke(Ink, 3, {at + TVector2(0, 8), at + TVector2(0, 40)});
    if (pressedButton == 0)
        p.Paint(Accent, [=](const TVector2& q) {
            return std::max({BoxDistance(q, at, {22.5f, 36.5f}, 21), q.X - at.X + 1.5f, at.Y + 9.5f - q.Y});
        });
    if (pressedButton == 2)
        p.Paint(Accent, [=](const TVector2& q) {
            return std::max({BoxDistance(q, at, {22.5f, 36.5f}, 21), at.X + 1.5f - q.X, at.Y + 9.5f - q.Y});
        });
    p.Box(pressedButton == 1 || wheel ? Accent : Ink, at + TVector2(0, 22), {5, 9}, 5);
    p.Box(Paper, at + TVector2(0, 22), {2, 6}, 2);
}

void DrawRotate(TPainter& p, const TVector2& at)
{
    p.Paint(Ink, [=](const TVector2& q) {
        const float ring = std::abs(DiscDistance(q, at, 26)) - 3.5f;
        return q.Y < at.Y - 4 && q.X > at.X ? std::max(ring, 1.0f) : ring;
    });
    p.Polygon(Ink, {at + TVector2(14, -24), at + TVector2(30, -34), at + TVector2(28, -12)});
}

void DrawMove(TPainter& p, const TVector2& at)
{
    p.Stroke(Ink, 7, {at + TVector2(-22, 0), at + TVector2(22, 0)});
    p.Stroke(Ink, 7, {at + TVector2(0, -22), at + TVector2(0, 22)});
    for (const TVector2 d : {TVector2(1, 0), TVector2(0, 1), TVector2(-1, 0), TVector2(0, -1)}) {
        const TVector2 side(-d.Y, d.X);
        p.Polygon(Ink, {at + d * 34, at + d * 20 + side * 11, at + d * 20 - side * 11});
    }
}

void DrawZoom(TPainter& p, const TVector2& at)
{
    p.Stroke(Ink, 10, {at + TVector2(12, -12), at + TVector2(30, -30)});
    p.Disc(Paper, at, 22);
    p.Ring(Ink, at, 22, 7);
    p.Stroke(Accent, 6, {at + TVector2(-10, 0), at + TVector2(10, 0)});
    p.Stroke(Accent, 6, {at + TVector2(0, -10), at + TVector2(0, 10)});
}

/// A key cap; an arrow on it points that way when `arrow` is not zero.
void DrawKey(TPainter& p, const TVector2& at, const TVector2& halfSize, const TVector2& arrow = {},
             bool highlighted = false)
{
    p.Box(Ink, at, halfSize, 6);
    p.Box(highlighted ? AccentLight : Paper, at + TVector2(0, 2), halfSize - TVector2(3.5f, 5), 4);
    if (arrow.LengthSqr() > 0) {
        const TVector2 side(-arrow.Y, arrow.X);
        const TVector2 centre = at + TVector2(0, 2);
        p.Polygon(Ink, {centre + arrow * 10, centre - arrow * 6 + side * 9, centre - arrow * 6 - side * 9});
    }
}

void DrawArrowKeys(TPainter& p, const TVector2& at)
{
    DrawKey(p, at + TVector2(0, 30), {26, 26}, {0, 1});
    DrawKey(p, at + TVector2(-56, -26), {26, 26}, {-1, 0});
    DrawKey(p, at + TVector2(0, -26), {26, 26}, {0, -1});
    DrawKey(p, at + TVector2(56, -26), {26, 26}, {1, 0});
}

/// Shift, with its hollow arrow.
void DrawShiftKey(TPainter& p, const TVector2& at)
{
    DrawKey(p, at, {30, 22}, {}, true);
    const TVector2 c = at + TVector2(0, 2);
    p.Polygon(Ink, {c + TVector2(-11, 1), c + TVector2(11, 1), c + TVector2(0, 13)});
    p.Box(Ink, c + TVector2(0, -4), {5.5f, 6});
    p.Polygon(AccentLight, {c + TVector2(-5.5f, 3.2f), c + TVector2(5.5f, 3.2f), c + TVector2(0, 9)});
    p.Box(AccentLight, c + TVector2(0, -3), {2.5f, 5.5f});
}

/// Ctrl, with its caret.
void DrawCtrlKey(TPainter& p, const TVector2& at)
{
    DrawKey(p, at, {30, 22}, {}, true);
    const TVector2 c = at + TVector2(0, 2);
    p.Stroke(Ink, 4, {c + TVector2(-10, -5), c + TVector2(0, 7), c + TVector2(10, -5)});
}

/// "Plus": which modifier, drawn as a blank key, makes the left button act as another.
void DrawPlus(TPainter& p, const TVector2& at)
{
    p.Stroke(Ink, 5, {at + TVector2(-9, 0), at + TVector2(9, 0)});
    p.Stroke(Ink, 5, {at + TVector2(0, -9), at + TVector2(0, 9)});
}

/// A gauge, for speed.
void DrawSpeed(TPainter& p, const TVector2& at)
{
    p.Paint(Ink, [=](const TVector2& q) { return std::max(std::abs(DiscDistance(q, at, 28)) - 3.5f, at.Y - 4 - q.Y); });
    for (const float angle : {0.4f, 1.1f, 1.8f, 2.5f}) {
        const TVector2 d(std::cos(angle), std::sin(angle));
        p.Stroke(Ink, 3, {at + d * 18, at + d * 23});
    }
    p.Stroke(Accent, 5, {at, at + TVector2(std::cos(0.7f), std::sin(0.7f)) * 20});
    p.Disc(Ink, at, 5);
}

void DrawSeparator(TPainter& p, float x, float height)
{
    p.Stroke(TooltipFrame, 2, {{x, 24}, {x, height - 24}});
}

/// Rotate with the left button, move with the middle one (or Shift and left), zoom with the right one (or Ctrl and
/// left, or the wheel); the arrows rotate too.
void DrawExamineTooltip(TPainter& p)
{
    DrawMouse(p, {60, 190}, 0);
    DrawRotate(p, {150, 190});
    DrawArrowKeys(p, {106, 64});
    DrawSeparator(p, 212, 286);

    DrawMouse(p, {270, 190}, 1);
    DrawMove(p, {360, 190});
    DrawShiftKey(p, {250, 60});
    DrawPlus(p, {300, 60});
    DrawMouse(p, {350, 60}, 0);
    DrawSeparator(p, 424, 286);

    DrawMouse(p, {482, 190}, 2, true);
    DrawZoom(p, {574, 190});
    DrawCtrlKey(p, {470, 60});
    DrawPlus(p, {520, 60});
    DrawMouse(p, {570, 60}, 0);
}

/// A key cap with a letter on it, drawn as strokes.
void DrawLetterKey(TPainter& p, const TVector2& at, char letter)
{
    DrawKey(p, at, {26, 26});
    const TVector2 c = at + TVector2(0, 2);
    const auto stroke = [&](std::initializer_list<TVector2> path) { p.Stroke(Ink, 3.5f, path); };
    switch (letter) {
    case 'W':
        stroke({c + TVector2(-9, 8), c + TVector2(-4.5f, -8), c + TVector2(0, 4), c + TVector2(4.5f, -8),
                c + TVector2(9, 8)});
        break;
    case 'A':
        stroke({c + TVector2(-7, -8), c + TVector2(0, 8), c + TVector2(7, -8)});
        stroke({c + TVector2(-4, -2.5f), c + TVector2(4, -2.5f)});
        break;
    case 'S':
        stroke({c + TVector2(6.5f, 6), c + TVector2(3, 8), c + TVector2(-3, 8), c + TVector2(-6.5f, 5),
                c + TVector2(-5.5f, 1), c + TVector2(5.5f, -1), c + TVector2(6.5f, -5), c + TVector2(3, -8),
                c + TVector2(-3, -8), c + TVector2(-6.5f, -6)});
        break;
    case 'D':
        stroke({c + TVector2(-6, 8), c + TVector2(-6, -8)});
        stroke({c + TVector2(-6, 8), c + TVector2(0, 8), c + TVector2(5, 5), c + TVector2(7, 0), c + TVector2(5, -5),
                c + TVector2(0, -8), c + TVector2(-6, -8)});
        break;
    case 'C':
        stroke({c + TVector2(6, 6), c + TVector2(3, 8), c + TVector2(-3, 8), c + TVector2(-7, 4), c + TVector2(-7, -4),
                c + TVector2(-3, -8), c + TVector2(3, -8), c + TVector2(6, -6)});
        break;
    default: throw EInternalError("No stroke for that letter");
    }
}

/// Forward and back, and the turns or the steps aside, on the arrows and on WASD; the right button held looks around,
/// and then the wheel changes the speed; the space bar jumps (or rises, flying), C crouches (or sinks), Shift runs.
void DrawWalkFlyTooltip(TPainter& p)
{
    DrawArrowKeys(p, {130, 300});
    const TVector2 letters{130, 120};
    DrawLetterKey(p, letters + TVector2(0, 30), 'W');
    DrawLetterKey(p, letters + TVector2(-56, -26), 'A');
    DrawLetterKey(p, letters + TVector2(0, -26), 'S');
    DrawLetterKey(p, letters + TVector2(56, -26), 'D');
    DrawSeparator(p, 262, 419);

    DrawMouse(p, {340, 300}, 2);
    DrawRotate(p, {440, 300});
    DrawMouse(p, {340, 120}, 2, true);
    DrawSpeed(p, {440, 110});
    DrawSeparator(p, 510, 419);

    DrawKey(p, {624, 330}, {90, 24});
    p.Polygon(Accent, {{600, 364}, {648, 364}, {624, 392}});
    DrawLetterKey(p, {596, 215}, 'C');
    p.Polygon(Accent, {{648, 229}, {672, 201}, {696, 229}});
    DrawShiftKey(p, {596, 90});
    for (const float x : {654.0f, 676.0f})
        p.Stroke(Accent, 6, {{x, 104}, {x + 14, 90}, {x, 76}});
}

struct TPicture {
    const char* Name;
    float Width, Height;
    TTarnImageClass Class;
    std::function<void(TPainter&)> Draw;
    TVector4Byte Background = {};
    /// Stretched as nine parts whose borders are pixels: those are drawn at 1× only.
    bool AlsoDoubled = true;
};

void Save(const TPicture& picture, const std::string& folder)
{
    for (const int scale : {1, 2}) {
        if (scale == 2 && !picture.AlsoDoubled)
            break;
        // A transparent picture takes the colour of its ink, so that scaling leaves no dark fringe.
        TPainter painter(picture.Width, picture.Height, scale, picture.Background);
        picture.Draw(painter);
        painter.Save(folder + "/" + picture.Name + (scale == 2 ? "@2x" : "") + ".png", picture.Class);
    }
}

} // namespace
} // namespace tarn

int main(int argc, char** argv)
{
    using namespace tarn;
    if (argc != 2) {
        std::fprintf(stderr, "Usage: viewerimages FOLDER\n");
        return 2;
    }
    const TVector4Byte clearInk{Ink.X, Ink.Y, Ink.Z, 0};
    const TPicture pictures[] = {
        {"ButtonDisabled", 8, 256, GrayscaleAlpha, [](TPainter& p) { DrawButton(p, 236, 230, 200, 150); }, Gray(0, 0),
         false},
        {"ButtonFocused", 8, 256, GrayscaleAlpha, [](TPainter& p) { DrawButton(p, 250, 236, 90, 255); }, Gray(0, 0),
         false},
        {"ButtonNormal", 8, 256, GrayscaleAlpha, [](TPainter& p) { DrawButton(p, 250, 236, 170, 255); }, Gray(0, 0),
         false},
        {"ButtonPressed", 8, 256, GrayscaleAlpha, [](TPainter& p) { DrawButton(p, 206, 218, 120, 255); }, Gray(0, 0),
         false},
        {"Panel", 4, 256, GrayscaleAlpha, DrawPanel, Gray(244, 0), false},
        {"TooltipArrow", 48, 24, RGBAlpha, DrawTooltipArrow, Rgba(157, 133, 105, 0)},
        {"Animations", 22, 22, RGBAlpha, DrawAnimations, clearInk},
        {"Tarn_game_engine_icon", 38, 38, RGBAlpha, [](TPainter& p) { DrawTarn(p, 38); }, clearInk},
        {"Donate_heart", 256, 243, RGBAlpha, DrawDonateHeart, Rgba(196, 32, 58, 0)},
        {"Examine", 26, 22, RGBAlpha, DrawExamine, clearInk},
        {"Fly", 19, 22, RGBAlpha, DrawFly, clearInk},
        {"Light_gizmo", 256, 256, RGBAlpha, DrawLightGizmo, clearInk},
        {"Nav2d", 26, 22, RGBAlpha, DrawNav2d, clearInk},
        {"Open", 25, 22, RGBAlpha, DrawOpen, clearInk},
        {"Screenshot", 25, 22, RGBAlpha, DrawScreenshot, clearInk},
        {"Walk", 16, 22, RGBAlpha, DrawWalk, clearInk},
        {"Warning_icon", 25, 22, RGBAlpha, DrawWarning, clearInk},
        {"Examine_tooltip", 638, 286, RGB, DrawExamineTooltip, TooltipInside},
        {"Walk_fly_tooltip", 738, 419, RGB, DrawWalkFlyTooltip, TooltipInside},
        {"Icon", 256, 256, RGBAlpha, [](TPainter& p) { DrawTarn(p, 256); }, clearInk},
    };
    try {
        RegisterBase();
        RegisterImages();
        for (const TPicture& picture : pictures)
            Save(picture, argv[1]);
    } catch (const EError& e) {
        std::fprintf(stderr, "viewerimages: %s\n", e.what());
        return 1;
    }
    return 0;
}
