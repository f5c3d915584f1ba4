/*
 * Checks glyph atlases: built-in fonts against a fresh rendering of the font file, the fallback
 * for missing characters, monochrome and distance-field images, and the font manager's rendering
 * at changing sizes. GlyphPixels cuts a glyph out of its atlas, so glyphs can be compared even
 * where two atlases place them differently. Characters builds the sets that restrict what an atlas
 * loads.
 */
#include "base/text/UnicodeCharSet.h"
#include "fonts/atlas/FontManager.h"
#include "fonts/atlas/TextureFontData.h"
#include "fonts/builtin/BuiltInFonts.h"
#include "images/Image.h"
#include "support/Errors.h"
#include "support/Warnings.h"

#include <set>

namespace tarn {
namespace {

constexpr const char* Sans = TARN_DEJAVU_FOLDER "/DejaVuSans.ttf";

TUnicodeCharSet Characters(std::string_view text)
{
    TUnicodeCharSet characters;
    characters.Add(text);
    return characters;
}

/// The bottom row first.
std::vector<uint8_t> GlyphPixels(const TTextureFontData& font, char32_t code)
{
    // The pixels are copied into the result, so a caller may pass a temporary font.
    const TTextureFontData::TGlyph& glyph = *font.Glyph(code);
    const auto part = font.Image().MakeExtracted(glyph.ImageX, glyph.ImageY, glyph.Width, glyph.Height);
    return {part->Bytes().begin(), part->Bytes().end()};
}

TEST(Atlas, BuiltInFontIsWhatItsFileRenders)
{
    const TTextureFontData& font = Font_DefaultUi();
    EXPECT_EQ(&font, &Font_DefaultUi());
    EXPECT_EQ(font.Url(), "embedded-font:/DejaVu%20Sans");
    EXPECT_EQ(font.Glyphs().size(), 2051u);

    const auto& a = *font.Glyph('A');
    EXPECT_EQ(std::tuple(a.AdvanceX, a.Width, a.Height, a.Y), std::tuple(14, 14u, 15u, -1));
    EXPECT_EQ(font.TextHeight("A"), 16);
    EXPECT_EQ(font.TextHeight(""), 0);

    const TUnicodeCharSet turkish = Characters("çÇğĞıİöÖşŞüÜ");
    const TTextureFontData rendered(Sans, 20, true, &turkish);
    EXPECT_EQ(rendered.FamilyName(), font.FamilyName());
    for (const char32_t code : turkish.Characters()) {
        EXPECT_EQ(GlyphPixels(font, code), GlyphPixels(rendered, code));
        // With false, a missing character gives null instead of the fallback glyph, so this proves
        // that the character itself is there.
        EXPECT_TRUE(Font_Default3D_MonoB().Glyph(code, false));
    }
}

TEST(Atlas, TheTwelveTextFontsDiffer)
{
    std::set<std::vector<uint8_t>> shapes;
    for (const TFontDataAccessor font :
         {Font_Default3D_Sans, Font_Default3D_SansB, Font_Default3D_SansI, Font_Default3D_SansBI, Font_Default3D_Serif,
          Font_Default3D_SerifB, Font_Default3D_SerifI, Font_Default3D_SerifBI, Font_Default3D_Mono,
          Font_Default3D_MonoB, Font_Default3D_MonoI, Font_Default3D_MonoBI}) {
        EXPECT_EQ(font().Size(), 25u);
        EXPECT_EQ(font().Image().Width(), 2048u);
        shapes.insert(GlyphPixels(font(), 'a'));
    }
    // Equal bitmaps would collapse into one element of the set, so twelve elements mean that no
    // two faces draw the same "a".
    EXPECT_EQ(shapes.size(), 12u);
}

TEST(Atlas, MissingCharactersFallBackWithFewWarnings)
{
    TTextureFontData font(Sans, 12, true);
    TCapturedWarnings warnings;
    EXPECT_EQ(font.Glyph(U'ı', false), nullptr);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(font.Glyph(U'ı'), font.Glyph('?'));
    // Repeated warnings are cut off: 21 lookups of the missing character leave 11 messages.
    ASSERT_EQ(warnings.Texts().size(), 11u);
    EXPECT_EQ(warnings.Texts()[0], "Font is missing glyph for character ı (Unicode number 305)");

    font.UseFallbackGlyph = false;
    EXPECT_EQ(font.TextWidth("ıı"), 0);

    const TUnicodeCharSet letters = Characters("za"), none;
    // This atlas has no question mark, so the missing b falls back to a glyph that it does have,
    // here z.
    const TTextureFontData noMarks(Sans, 12, true, &letters);
    EXPECT_EQ(noMarks.Glyph('b'), noMarks.Glyph('z'));
    // An empty set is refused, whereas passing no set, as for the first font, loads a default
    // choice of characters.
    EXPECT_ERROR(TTextureFontData(Sans, 12, true, &none), EError, "Cannot create a font with no glyphs");
}

TEST(Atlas, MonochromeAndDistanceField)
{
    const TUnicodeCharSet block = Characters("█o");
    const std::vector<uint8_t> mono = GlyphPixels(TTextureFontData(Sans, 30, false, &block), 'o');
    EXPECT_THAT(std::set(mono.begin(), mono.end()), testing::ElementsAre(0, 255));

    const TTextureFontData plain(Sans, 30, false, &block), field(Sans, 30, false, &block, true);
    const auto& glyph = *field.Glyph(U'█');
    // The distance field widens the glyph's image by 12 pixels, but this margin does not enter the
    // measured height.
    EXPECT_EQ(glyph.Width, plain.Glyph(U'█')->Width + 12);
    EXPECT_EQ(field.TextHeight("█"), plain.TextHeight("█"));

    // Across the left edge of the solid block the values climb from 0 outside to 255 inside. They
    // pass the middle of the range between the sixth and seventh pixels, 123 and 131, so half of
    // the 12 added pixels lie on this side.
    const uint8_t* middleRow = field.Image().PixelPtr(glyph.ImageX, glyph.ImageY + glyph.Height / 2);
    EXPECT_THAT(std::vector(middleRow, middleRow + 12),
                testing::ElementsAre(0, 38, 70, 95, 112, 123, 131, 142, 159, 184, 216, 255));
}

TEST(FontManager, ReturnsToAnEarlierSize)
{
    TFontManager manager;
    const int id = manager.RequestFont(Sans);
    EXPECT_EQ(manager.RequestFont(Sans), id);
    EXPECT_EQ(manager.RequestFont(""), -1);

    const int height = manager.GetStringGray(id, "H", 10)[0].Height;
    EXPECT_EQ(manager.GetStringGray(id, "\U0001F600", 40).size(), 1u);
    EXPECT_EQ(manager.GetStringGray(id, "I", 10)[0].Height, height);

    EXPECT_ERROR(manager.RequestFont("data:text/plain,no font"), FreeTypeException, "while loading font 0 from file");
}

} // namespace
} // namespace tarn
