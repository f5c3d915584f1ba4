/*
 * Lays out lines of text as textured quads, and computes their box from font metrics alone.
 * `BuildTextMesh` puts a pen at the left end of each line's baseline, `AddLine` moves it from
 * glyph to glyph, and `AddGlyph` writes the corners. Positions stay in font pixels until they are
 * stored, when they are scaled to model units. The font's size is changed during the build, so
 * nothing else may measure with that font meanwhile.
 */
#include "x3d/nodes/text/TextMesh.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "base/text/Unicode.h"
#include "fonts/Font.h"
#include "fonts/atlas/TextureFontData.h"
#include "images/Image.h"

#include <algorithm>

namespace tarn {

namespace {

using enum TX3DFontJustify;

/// From the font's pixels to the units of the model.
float PixelScale(const TTarnFont& font, const TTextStyle& style)
{
    // A font without height gives 0, which draws the text as a point instead of dividing by zero.
    return font.Height() > 0 ? style.Size / font.Height() : 0;
}

/// In the font's pixels.
float Baseline(size_t line, size_t lineCount, const TTarnFont& font, const TTextStyle& style)
{
    if (style.JustifyMinor == fjFirst)
        return -float(line) * font.Height() * style.Spacing;

    const float bottom = style.UpperShare() * float(lineCount) - float(line + 1);
    return (bottom * font.Height() + font.DescenderHeight()) * style.Spacing;
}

void AddGlyph(TTextMesh& mesh, const TTextureFontData::TGlyph& glyph, const TVector2& pen, const TTarnImage& atlas,
              float scale)
{
    // Half a pixel more on every side takes in what filtering spreads around the glyph.
    const TVector2 size = {float(glyph.Width) + 1, float(glyph.Height) + 1};
    for (const TVector2 corner : {TVector2{0, 0}, TVector2{size.X, 0}, size, TVector2{0, size.Y}}) {
        // One offset serves both the position and the atlas, so the enlarged quad does not stretch
        // the glyph: a width of 10 runs from -0.5 to 10.5 in both.
        const TVector2 offset = corner - TVector2{0.5f, 0.5f};
        mesh.Points.push_back(
            {(pen.X - float(glyph.X) + offset.X) * scale, (pen.Y - float(glyph.Y) + offset.Y) * scale, 0});
        mesh.AtlasPoints.push_back({(float(glyph.ImageX) + offset.X) / float(atlas.Width()),
                                    (float(glyph.ImageY) + offset.Y) / float(atlas.Height())});
    }
}

void AddLine(TTextMesh& mesh, std::string_view text, TVector2 pen, const TTextureFontData& data, float scale)
{
    while (!text.empty()) {
        const TTextureFontData::TGlyph* glyph = data.Glyph(UnicodeStringNextChar(text));
        // The character is already taken off `text`, so the loop still advances. It leaves no gap
        // in the line.
        if (!glyph)
            continue;

        // A glyph without pixels, such as a space, gets no quad but still moves the pen.
        if (glyph->Width != 0 && glyph->Height != 0)
            AddGlyph(mesh, *glyph, pen, data.Image(), scale);
        pen += TVector2{float(glyph->AdvanceX), float(glyph->AdvanceY)};
    }
}

} // namespace

float TTextStyle::ShareBefore(TX3DFontJustify justify)
{
    switch (justify) {
    case fjMiddle: return 0.5f;
    case fjEnd: return 1;
    default: return 0;
    }
}

std::optional<TTextMesh> BuildTextMesh(std::span<const std::string> lines, TTarnFont& font, const TTextStyle& style,
                                       int maxDisplayChars)
{
    const TTextureFontData* data = font.FontData();
    if (!data) {
        WritelnWarning("", "Cannot render font that is not loaded (has FontData = nil)");
        return std::nullopt;
    }

    // The glyphs are measured in pixels of the atlas, so the font must measure in them too.
    const TScopeExit restoreSize([&font, size = font.Size()] { font.SetSize(size); });
    font.SetSize(float(data->Size()));
    // Must follow `SetSize`, because it divides by the font's height at the atlas size.
    const float scale = PixelScale(font, style);

    TTextMesh mesh;
    // Counts down across all lines: a limit of 5 on lines of 3 and 4 characters shows 3 and 2.
    size_t remaining = maxDisplayChars < 0 ? SIZE_MAX : size_t(maxDisplayChars);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Measured on the whole line, so centred or right-aligned text does not shift while more
        // of it is revealed.
        const float width = font.TextWidth(lines[i]);
        mesh.LineWidths.push_back(width * scale);

        const TVector2 pen = {-style.LeftShare() * width, Baseline(i, lines.size(), font, style)};
        if (i == 0)
            mesh.Start = pen * scale;

        const size_t shown = std::min(remaining, StringLength(lines[i]));
        AddLine(mesh, StringCopy(lines[i], 0, shown), pen, *data, scale);
        remaining -= shown;
    }
    return mesh;
}

TBox3D Text_LocalBoundingBox(std::span<const std::string> lines, const TTarnFont& font, const TTextStyle& style)
{
    const float scale = PixelScale(font, style);
    float width = 0;
    for (const std::string& line : lines)
        width = std::max(width, font.TextWidth(line) * scale);

    const float height = float(lines.size()) * style.LineStep();
    const float left = -style.LeftShare() * width;
    // With `fjFirst` the baseline is at 0, so only the part above the descender is over it: a line
    // step of 1 and a scaled descender of 0.2 put the top at 0.8.
    const float top = style.JustifyMinor == fjFirst ? style.LineStep() - font.DescenderHeight() * scale * style.Spacing
                                                    : style.UpperShare() * height;

    // AsciiText allows a negative spacing.
    const auto [low, high] = std::minmax({top - height, top});
    return {TVector3{left, low, 0}, TVector3{left + width, high, 0}};
}

} // namespace tarn
