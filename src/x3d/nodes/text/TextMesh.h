#pragma once

#include "math/Box.h"
#include "math/VectorLists.h"
#include "x3d/nodes/text/FontJustify.h"

#include <optional>
#include <span>
#include <string>

// Lines of text as flat geometry in the plane Z = 0.

namespace tarn {

class TTarnFont;

struct TTextStyle {
    /// The height of a line.
    float Size = 1;
    /// The step between lines, in their heights.
    float Spacing = 1;
    TX3DFontJustify Justify = TX3DFontJustify::fjBegin;
    TX3DFontJustify JustifyMinor = TX3DFontJustify::fjFirst;

    float LineStep() const { return Size * Spacing; }
    /// The share of a line's width that lies left of the origin.
    float LeftShare() const { return ShareBefore(Justify); }
    /// The share of the height of all lines that lies above the origin. `fjFirst` counts as `fjBegin`.
    float UpperShare() const { return ShareBefore(JustifyMinor); }

private:
    static float ShareBefore(TX3DFontJustify justify);
};

struct TTextMesh {
    /// Four for each visible glyph, counter-clockwise from its left-bottom corner.
    TVector3List Points;
    /// The same corners in the font's atlas.
    TVector2List AtlasPoints;
    /// Of the whole lines, however much of them is shown.
    std::vector<float> LineWidths;
    /// The left end of the first line's baseline.
    TVector2 Start = {};
};

/// Shows only the first `maxDisplayChars` characters, unless that is negative. For a font that is not loaded it warns,
/// and gives nothing.
std::optional<TTextMesh> BuildTextMesh(std::span<const std::string> lines, TTarnFont& font, const TTextStyle& style,
                                       int maxDisplayChars = -1);

/// By the metrics of the lines, not by their glyphs.
TBox3D Text_LocalBoundingBox(std::span<const std::string> lines, const TTarnFont& font, const TTextStyle& style);

} // namespace tarn
