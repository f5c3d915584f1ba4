/*
 * Turns a font file and a list of characters into one grayscale image plus the metrics for finding
 * each glyph in it. BuildAtlas has the font manager render the bitmaps, sizes a grid from the
 * largest of them, then draws each glyph into its cell, as plain coverage or as a distance field.
 * Characters, bitmaps and glyphs share one index, so their order must not change between the
 * steps. The image counts rows from the bottom and the bitmaps from the top, so both drawing
 * functions flip.
 */
#include "fonts/atlas/AtlasBuilder.h"

#include "base/Log.h"
#include "base/text/Booleans.h"
#include "base/text/Unicode.h"
#include "fonts/atlas/FontManager.h"

#include <algorithm>

namespace tarn {
namespace {

using TGlyph = TTextureFontData::TGlyph;

/// Between the cells, so that filtering does not pull in the pixels of a neighbour.
constexpr uint32_t GlyphGap = 2;
/// How far a distance field reaches.
constexpr int DistanceFieldPadding = 6;

struct TGrid {
    uint32_t CellWidth = 0;
    uint32_t CellHeight = 0;
    uint32_t Side = 8;

    size_t Columns() const { return Side / CellWidth; }
    size_t Rows() const { return Side / CellHeight; }
};

TGlyph GlyphMetrics(const TFontBitmap& bitmap, int padding)
{
    // The shift drops the fraction of a pixel: an advance of 11.5 pixels arrives as 11776 and
    // becomes 11.
    return {.X = -bitmap.X,
            .Y = bitmap.Height + bitmap.Y - 1,
            .AdvanceX = bitmap.AdvanceX >> 10,
            .AdvanceY = bitmap.AdvanceY >> 10,
            .Width = uint32_t(bitmap.Width + 2 * padding),
            .Height = uint32_t(bitmap.Height + 2 * padding)};
}

TGrid ChooseGrid(const TAtlas& atlas)
{
    TGrid grid;
    for (const auto& [code, glyph] : atlas.Glyphs) {
        grid.CellWidth = std::max(grid.CellWidth, glyph.Width);
        grid.CellHeight = std::max(grid.CellHeight, glyph.Height);
    }
    grid.CellWidth += GlyphGap + 2 * atlas.Padding;
    grid.CellHeight += GlyphGap + 2 * atlas.Padding;

    // Doubling keeps the side a power of two. For 95 glyphs in cells of 12x20, side 128 has 10 * 6
    // = 60 places and 256 has 21 * 12 = 252, so 256 is taken. A side smaller than a cell has no
    // places and doubles too.
    while (grid.Rows() * grid.Columns() < atlas.Glyphs.size())
        grid.Side *= 2;
    return grid;
}

void DrawCoverage(TGrayscaleImage& image, const TGlyph& glyph, const TFontBitmap& bitmap)
{
    for (int row = 0; row < bitmap.Height; ++row)
        std::copy_n(bitmap.Data.begin() + size_t(row) * bitmap.Width, bitmap.Width,
                    image.PixelPtr(glyph.ImageX, glyph.ImageY + bitmap.Height - 1 - row));
}

uint8_t CoverageOrZero(const TFontBitmap& bitmap, int column, int row)
{
    const bool inside = column >= 0 && column < bitmap.Width && row >= 0 && row < bitmap.Height;
    return inside ? bitmap.At(column, row) : 0;
}

/// From 128 up inside the glyph and from 127 down outside, by the squared distance to the other side.
uint8_t SignedDistance(const TFontBitmap& bitmap, int column, int row, uint8_t fullCoverage)
{
    constexpr int Reach = DistanceFieldPadding;
    constexpr double Farthest = Reach * Reach;

    // Both start at the limit of 36, so the corners of the square window, which lie farther away,
    // have no effect.
    int toInside = Reach * Reach;
    int toOutside = Reach * Reach;
    for (int dy = -Reach; dy <= Reach; ++dy) {
        for (int dx = -Reach; dx <= Reach; ++dx) {
            int& nearest = CoverageOrZero(bitmap, column + dx, row + dy) ? toInside : toOutside;
            nearest = std::min(nearest, dx * dx + dy * dy);
        }
    }

    // A fully covered pixel next to the outside gets 127 / 36 + 128, so 131, and one deep inside
    // gets 255. An empty pixel next to the glyph gets 35 / 36 * 127, so 123, and a far one 0.
    // Partial coverage blends the two formulas.
    const double covered = float(CoverageOrZero(bitmap, column, row)) / fullCoverage;
    return uint8_t(covered * (toOutside * 127 / Farthest + 128) + (1 - covered) * (1 - toInside / Farthest) * 127);
}

void DrawDistanceField(TGrayscaleImage& image, const TGlyph& glyph, const TFontBitmap& bitmap)
{
    // Starting at 1 avoids a division by zero for a blank glyph.
    uint8_t fullCoverage = 1;
    for (const uint8_t coverage : bitmap.Data)
        fullCoverage = std::max(fullCoverage, coverage);

    for (int row = 0; row < int(glyph.Height); ++row) {
        uint8_t* pixels = image.PixelPtr(glyph.ImageX, glyph.ImageY + glyph.Height - 1 - row);
        for (int column = 0; column < int(glyph.Width); ++column)
            pixels[column] =
                SignedDistance(bitmap, column - DistanceFieldPadding, row - DistanceFieldPadding, fullCoverage);
    }
}

} // namespace

TAtlas BuildAtlas(std::string_view url, uint32_t size, bool antiAliased, std::u32string_view characters,
                  bool distanceField)
{
    TFontManager& manager = FontMgr();
    const int fontId = manager.RequestFont(url);
    const std::string text = CodePointsToUtf8(characters);
    const TStringBitMaps bitmaps =
        antiAliased ? manager.GetStringGray(fontId, text, size) : manager.GetString(fontId, text, size);

    TAtlas atlas{.Padding = distanceField ? DistanceFieldPadding : 0};
    for (size_t i = 0; i < characters.size(); ++i)
        atlas.Glyphs.push_back({characters[i], GlyphMetrics(bitmaps[i], atlas.Padding)});

    const TGrid grid = ChooseGrid(atlas);
    WritelnLog("Font",
               "Creating image {}x{} to store glyphs of font \"{}\" ({} glyphs, max glyph size (including {} pixel "
               "padding) is {}x{})",
               grid.Side, grid.Side, url, characters.size(), GlyphGap, grid.CellWidth, grid.CellHeight);

    atlas.Image = std::make_unique<TGrayscaleImage>(grid.Side, grid.Side);
    atlas.Image->SetTreatAsAlpha(true);
    atlas.Image->SetUrl(
        FormatDot("{}[font converted to a texture, size: {}, anti-aliased: {}]", url, size, TrueOrFalse(antiAliased)));

    const auto draw = distanceField ? DrawDistanceField : DrawCoverage;
    for (size_t i = 0; i < characters.size(); ++i) {
        TGlyph& glyph = atlas.Glyphs[i].Glyph;
        // With 21 columns of 12x20 cells, glyph 23 lands in column 2 of row 1, at 24, 20.
        glyph.ImageX = i % grid.Columns() * grid.CellWidth;
        glyph.ImageY = i / grid.Columns() * grid.CellHeight;
        draw(*atlas.Image, glyph, bitmaps[i]);
    }
    return atlas;
}

} // namespace tarn
