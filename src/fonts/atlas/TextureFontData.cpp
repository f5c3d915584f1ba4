/*
 * Holds the glyph metrics and the atlas image of one font, and answers lookups and text
 * measurements from them. A font comes from a file through BuildAtlas or as ready glyphs with an
 * image, and both constructors end in TakeGlyphs, which sorts the glyphs and sets up the lookup
 * table and the fallback. Measuring walks the UTF-8 text and asks Glyph for each character, so a
 * missing one is measured as the fallback glyph where that is enabled, and otherwise skipped.
 */
#include "fonts/atlas/TextureFontData.h"

#include "base/Log.h"
#include "base/text/UnicodeCharSet.h"
#include "fonts/atlas/AtlasBuilder.h"
#include "fonts/atlas/FontManager.h"
#include "images/Image.h"

#include <algorithm>

namespace tarn {

constexpr int MaxFallbackGlyphWarnings = 10;

TTextureFontData::TTextureFontData(std::string_view url, uint32_t size, bool antiAliased,
                                   const TUnicodeCharSet* characters, bool distanceField)
    : FUrl(url)
{
    const TFaceDescription face = FontMgr().Describe(FontMgr().RequestFont(url));
    FInformation = {size, antiAliased, face.FamilyName, face.StyleName, face.Bold, face.Italic};

    const TUnicodeCharSet basic = BasicCharacters();
    TAtlas atlas = BuildAtlas(url, size, antiAliased, (characters ? *characters : basic).Characters(), distanceField);
    FAdditionalPadding = atlas.Padding;
    FImage = std::move(atlas.Image);
    TakeGlyphs(std::move(atlas.Glyphs));
}

// The image must not be null. Its URL is read before it is moved, which relies on FUrl being
// declared ahead of FImage.
TTextureFontData::TTextureFontData(std::vector<TCharacterGlyph> glyphs, std::unique_ptr<TGrayscaleImage> image,
                                   TTextureFontDataInformation information)
    : FUrl(image->Url()), FInformation(std::move(information)), FImage(std::move(image))
{
    TakeGlyphs(std::move(glyphs));
}

TTextureFontData::~TTextureFontData() = default;

void TTextureFontData::TakeGlyphs(std::vector<TCharacterGlyph> glyphs)
{
    if (glyphs.empty())
        throw EError("Cannot create a font with no glyphs");

    // Kept before sorting, so the last-resort fallback is the first glyph the caller gave, not the
    // one with the lowest code. As that glyph exists, a fallback is always found.
    const char32_t firstCode = glyphs.front().Code;
    FGlyphs = std::move(glyphs);
    std::ranges::sort(FGlyphs, {}, &TCharacterGlyph::Code);

    // The table and the fallback point into FGlyphs, so it has to be sorted by now and must not
    // grow or be reordered later.
    for (const auto& [code, glyph] : FGlyphs)
        if (code < FGlyphsByte.size())
            FGlyphsByte[code] = &glyph;

    for (const char32_t code : {U'?', U'_', U'.', firstCode})
        if (!FFallbackGlyph)
            FFallbackGlyph = FindGlyph(code);
}

const TTextureFontData::TGlyph* TTextureFontData::FindGlyph(char32_t code) const
{
    if (code < FGlyphsByte.size())
        return FGlyphsByte[code];

    const auto found = std::ranges::lower_bound(FGlyphs, code, {}, &TCharacterGlyph::Code);
    return found != FGlyphs.end() && found->Code == code ? &found->Glyph : nullptr;
}

const TTextureFontData::TGlyph* TTextureFontData::Glyph(char32_t code, bool allowUsingFallbackGlyph) const
{
    const TGlyph* glyph = FindGlyph(code);
    if (glyph || !allowUsingFallbackGlyph || !UseFallbackGlyph)
        return glyph;

    WarnMissingGlyph(code);
    return FFallbackGlyph;
}

void TTextureFontData::WarnMissingGlyph(char32_t code) const
{
    if (FFallbackGlyphWarnings == MaxFallbackGlyphWarnings)
        return;

    // The tenth warning is followed by the closing notice. The counter then stays at 10, which
    // keeps later ones silent.
    const bool isLast = ++FFallbackGlyphWarnings == MaxFallbackGlyphWarnings;
    WritelnWarning("", "Font is missing glyph for character {} (Unicode number {})", UnicodeCharToString(code),
                   uint32_t{code});
    if (isLast)
        WritelnWarning("No further warnings about missing glyphs will be reported for this font (to avoid slowing down "
                       "the application by flooding the log with warnings)");
}

TUnicodeCharSet TTextureFontData::LoadedGlyphs() const
{
    TUnicodeCharSet characters;
    for (const TCharacterGlyph& entry : FGlyphs)
        characters.Add(entry.Code);
    return characters;
}

TRectangle TTextureFontData::GlyphDrawImageRect(const TGlyph& glyph) const
{
    // The stored size includes the padding on every side: with 6, a stored width of 24 is drawn as
    // 12, starting 6 pixels in.
    return TRectangle(glyph.ImageX, glyph.ImageY, glyph.Width, glyph.Height).Grow(-FAdditionalPadding);
}

TVector2Integer TTextureFontData::TextMove(std::string_view text) const
{
    TVector2Integer move{0, 0};
    while (!text.empty()) {
        if (const TGlyph* glyph = Glyph(UnicodeStringNextChar(text))) {
            move.X += glyph->AdvanceX;
            move.Y += glyph->AdvanceY;
        }
    }
    return move;
}

TTextureFontData::TExtent TTextureFontData::VerticalExtent(std::string_view text) const
{
    TExtent extent;
    while (!text.empty()) {
        if (const TGlyph* glyph = Glyph(UnicodeStringNextChar(text))) {
            // Y reaches from the drawn bottom up to the baseline: a glyph 14 high with Y 4 spans
            // -4 to 10, so alone it gives a TextHeight of 14 and a TextHeightBase of 10.
            extent.Bottom = std::min(extent.Bottom, -glyph->Y);
            extent.Top = std::max(extent.Top, GlyphDrawHeight(*glyph) - glyph->Y);
        }
    }
    return extent;
}

int TTextureFontData::TextHeight(std::string_view text) const
{
    const TExtent extent = VerticalExtent(text);
    return extent.Top - extent.Bottom;
}

int TTextureFontData::TextHeightBase(std::string_view text) const
{
    return VerticalExtent(text).Top;
}

TUnicodeCharSet BasicCharacters()
{
    TUnicodeCharSet characters;
    // These are the codes 32 to 126, so line ends and other control characters get no glyph.
    characters.AddRange(' ', '~');
    return characters;
}

} // namespace tarn
