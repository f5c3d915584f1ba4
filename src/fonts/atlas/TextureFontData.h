#pragma once

#include "math/Rectangle.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

class TGrayscaleImage;
class TUnicodeCharSet;

struct TTextureFontDataInformation {
    uint32_t Size = 0;
    bool AntiAliased = true;
    std::string FamilyName;
    std::string StyleName;
    bool Bold = false;
    bool Italic = false;
};

/// One font at one size: an image with the pixels of every glyph, and their metrics. All lengths are in pixels of that
/// image. It needs no OpenGL context.
class TTextureFontData {
public:
    struct TGlyph {
        /// The left-bottom corner of the glyph is drawn at the pen minus these.
        int32_t X = 0;
        int32_t Y = 0;
        int32_t AdvanceX = 0;
        int32_t AdvanceY = 0;
        /// The glyph's region of the image, padding included.
        uint32_t Width = 0;
        uint32_t Height = 0;
        uint32_t ImageX = 0;
        uint32_t ImageY = 0;
    };

    struct TCharacterGlyph {
        char32_t Code = 0;
        TGlyph Glyph;
    };

    /// Renders the characters of a font file; without a set, the printable ones of ASCII. Raises FreeTypeException,
    /// EDownloadError, or EError for an empty set.
    TTextureFontData(std::string_view url, uint32_t size, bool antiAliased, const TUnicodeCharSet* characters = nullptr,
                     bool distanceField = false);

    /// Takes ready glyphs, at least one, and their image, whose URL becomes that of the font.
    TTextureFontData(std::vector<TCharacterGlyph> glyphs, std::unique_ptr<TGrayscaleImage> image,
                     TTextureFontDataInformation information);

    ~TTextureFontData();

    const std::string& Url() const { return FUrl; }
    uint32_t Size() const { return FInformation.Size; }
    bool AntiAliased() const { return FInformation.AntiAliased; }
    const std::string& FamilyName() const { return FInformation.FamilyName; }
    const std::string& StyleName() const { return FInformation.StyleName; }
    bool Bold() const { return FInformation.Bold; }
    bool Italic() const { return FInformation.Italic; }

    /// Whether the image holds distances from the edges of the glyphs, with 0.5 at the edge, instead of coverage.
    bool DistanceField() const { return FAdditionalPadding > 0; }
    /// On every side of each glyph.
    int AdditionalPadding() const { return FAdditionalPadding; }

    /// Square, and treated as alpha.
    TGrayscaleImage& Image() const { return *FImage; }

    /// Whether a character that the font lacks may be shown by another glyph, "?" if there is one.
    bool UseFallbackGlyph = true;

    /// Null when the font lacks the character and there is no fallback. The first few fallbacks give a warning.
    const TGlyph* Glyph(char32_t code, bool allowUsingFallbackGlyph = true) const;

    /// In the order of their codes.
    std::span<const TCharacterGlyph> Glyphs() const { return FGlyphs; }
    TUnicodeCharSet LoadedGlyphs() const;

    /// These two leave the padding out.
    int GlyphDrawHeight(const TGlyph& glyph) const { return int(glyph.Height) - 2 * FAdditionalPadding; }
    TRectangle GlyphDrawImageRect(const TGlyph& glyph) const;

    int TextWidth(std::string_view text) const { return TextMove(text).X; }
    /// From the lowest pixel to the highest, the baseline included.
    int TextHeight(std::string_view text) const;
    /// The part above the baseline.
    int TextHeightBase(std::string_view text) const;
    TVector2Integer TextMove(std::string_view text) const;

private:
    struct TExtent {
        int Bottom = 0;
        int Top = 0;
    };

    void TakeGlyphs(std::vector<TCharacterGlyph> glyphs);
    const TGlyph* FindGlyph(char32_t code) const;
    void WarnMissingGlyph(char32_t code) const;
    TExtent VerticalExtent(std::string_view text) const;

    std::string FUrl;
    TTextureFontDataInformation FInformation;
    int FAdditionalPadding = 0;
    std::unique_ptr<TGrayscaleImage> FImage;

    std::vector<TCharacterGlyph> FGlyphs;
    /// These point into FGlyphs.
    std::array<const TGlyph*, 256> FGlyphsByte{};
    const TGlyph* FFallbackGlyph = nullptr;
    mutable int FFallbackGlyphWarnings = 0;
};

/// The printable characters of ASCII.
TUnicodeCharSet BasicCharacters();

} // namespace tarn
