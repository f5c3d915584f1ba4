/*
 * Covers the font classes from loading and measuring to placing text. Line breaking and alignment
 * are tested with TRecordingFont, whose square characters of size 10 turn widths into character
 * counts and which notes prints instead of drawing them. The other fonts show how properties,
 * reloading and the lifetime of a member font change what is measured.
 */
#include "RecordingFont.h"
#include "base/Guards.h"
#include "base/url/Download.h"
#include "fonts/BitmapFont.h"
#include "fonts/CustomizedFont.h"
#include "fonts/Font.h"
#include "fonts/FontFamily.h"
#include "fonts/atlas/TextureFontData.h"
#include "fonts/builtin/BuiltInFonts.h"
#include "images/Image.h"
#include "support/Errors.h"
#include "support/Warnings.h"

namespace tarn {
namespace {

using enum THorizontalPosition;
using enum TVerticalPosition;

constexpr const char* Sans = TARN_DEJAVU_FOLDER "/DejaVuSans.ttf";

TEST(Font, MeasuresWithSizeAndOutline)
{
    TTarnFont font(Font_Default3D_Mono());
    const float height = font.Height();
    EXPECT_EQ(font.TextWidth("abc"), 45);
    EXPECT_GT(font.DescenderHeight(), 0);

    font.PushProperties();
    font.SetOutline(2);
    // The face advances 15 per character, and an outline of 2 adds 4 to each: 3 * 19 = 57. The two
    // bytes of ç count as one character.
    EXPECT_EQ(font.TextWidth("abç"), 57);
    EXPECT_EQ(font.Height(), height + 4);
    font.SetScale(2);
    // Scaling applies to the glyphs but not to the outline, so the 4 is added after doubling.
    EXPECT_EQ(font.Height(), 2 * height + 4);
    font.PopProperties();
    EXPECT_EQ(font.Height(), height);
    EXPECT_ERROR(font.PopProperties(), EError, "stack empty");
}

TEST(Font, ReloadsWhenAPropertyChanges)
{
    TTarnFont font;
    font.SetOptimalSize(30);
    font.SetUrl(Sans);
    EXPECT_EQ(font.Size(), 30);
    font.SetLoadCharacters("ğa");
    // The 95 printable ASCII characters are loaded anyway, so a adds nothing and ğ makes 96.
    EXPECT_EQ(font.FontData()->Glyphs().size(), 96u);

    EXPECT_THROW(font.SetUrl("missing.ttf"), EDownloadError);
    // In design mode a failed load becomes a warning and leaves the font unloaded, where it threw
    // before. The scoped value puts the mode back when the test ends.
    const TScopedValue designing(TarnApplicationMode, TTarnApplicationMode::appDesign);
    TCapturedWarnings warnings;
    font.SetUrl("absent.ttf");
    EXPECT_THAT(warnings.Texts(), testing::ElementsAre(testing::StartsWith("TTarnFont: Failed to load font")));
    EXPECT_FALSE(font.FontLoaded());
    EXPECT_EQ(font.Height(), 0);
}

TEST(Font, ABuiltInFaceKeepsItsGlyphsWhenASettingChanges)
{
    TTarnFont font(Font_Default3D_Serif());
    TCapturedWarnings warnings;
    font.SetDistanceField(true);
    font.SetOptimalSize(40);
    // The two settings give one warning each, and the font still points to the same shared glyph
    // data.
    EXPECT_EQ(font.FontData(), &Font_Default3D_Serif());
    EXPECT_THAT(warnings.Texts(), testing::ElementsAre(testing::HasSubstr("TarnTextureFont_Default3D_Serif\" is built"),
                                                       testing::HasSubstr("is built into the program")));

    font.SetUrl(Sans);
    EXPECT_EQ(font.FontData()->Url(), Sans);
}

TEST(Font, BreaksLines)
{
    // Six characters fill the width of 60, and an exact fit is not broken. A break at a space
    // drops the space, a longer word is cut after six characters, not bytes, and an empty line
    // stays.
    const std::pair<const char*, const char*> cases[] = {{"aaaa bbbb", "aaaa|bbbb"},
                                                         {"ğğğğğğğğ", "ğğğğğğ|ğğ"},
                                                         {"a b c dddddddd\n\ne", "a b c|dddddd|dd||e"},
                                                         {"aaaaaa", "aaaaaa"}};
    const TRecordingFont font;
    for (const auto& [text, expected] : cases) {
        TTarnStringList lines;
        font.BreakLines(text, lines, 60);
        EXPECT_EQ(GlueStrings(lines, "|"), expected);
    }

    TTarnStringList lines{"kept", "ab"};
    // Breaking starts at index 1, so "kept" is untouched. A width of 1 is less than one character,
    // yet each line still takes one.
    font.BreakLines(lines, 1, 1);
    EXPECT_EQ(GlueStrings(lines, "|"), "kept|a|b");
}

TEST(Font, PlacesLines)
{
    TRecordingFont font;
    const TFloatRectangle rect(100, 200, 60, 50);

    // Right gives 100 + 60 - 20 = 140, and middle gives 200 + (50 - 10) / 2 = 220.
    font.PrintRect(rect, White, "ab", hpRight, vpMiddle);
    EXPECT_EQ(font.Take(), "ab@140,220");
    for (const bool html : {false, true}) {
        // The block is as wide as its longest line, 40, and is centred at 110. The shorter line is
        // then set against the block's right edge: 150 - 20 = 130.
        font.PrintRectMultiline(rect, White, "abcd\nab", hpMiddle, vpTop, html, 2, hpRight);
        EXPECT_EQ(font.Take(), "abcd@110,240|ab@130,228");
    }
    // Here hpRight moves the whole block, so both lines start at 160 - 40 = 120. Each line takes
    // 10 + 2, the first included: 250 - 12 = 238, then 226.
    EXPECT_EQ(font.PrintBrokenString(rect, White, "abcd efg", 2, hpRight, vpTop), 2u);
    EXPECT_EQ(font.Take(), "abcd@120,238|efg@120,226");
    font.PrintBrokenString(0, 100, White, "abcd efg", 60, true, 2);
    EXPECT_EQ(font.Take(), "abcd@0,100|efg@0,88");
}

TEST(FontFamily, FollowsItsFonts)
{
    TRecordingFont bold, italic;
    auto regular = std::make_unique<TTarnFont>(Font_DefaultUi());
    TTarnFontFamily family;
    EXPECT_EQ(family.Height(), 0);

    family.SetRegular(regular.get());
    EXPECT_EQ(family.SubFont(true, true), regular.get());
    family.SetBold(&bold);
    family.SetItalic(&italic);
    EXPECT_EQ(family.SubFont(true, true), &bold);
    EXPECT_EQ(family.Height(), regular->Height());

    family.SetSize(25);
    family.SetOutline(2);
    family.CustomizeOutline = true;
    const float sansHeight = family.Height();
    regular->Load(Font_Default3D_Mono());
    EXPECT_NE(family.Height(), sansHeight);
    // The family measures with its own size and outline, 3 * (15 + 4) = 57, without leaving that
    // outline on the font.
    EXPECT_EQ(family.TextWidth("abc"), 57);
    EXPECT_EQ(regular->Outline(), 0u);

    // A destroyed font drops out of the family, and the remaining bold and italic fonts do not
    // make the family count as loaded.
    regular.reset();
    EXPECT_FALSE(family.FontLoaded());
    EXPECT_EQ(family.Height(), 0);

    TCustomizedFont customized;
    customized.SetSourceFont(&family);
    // The customized font already takes its glyphs from the family, so this link would close a
    // circle.
    EXPECT_THROW(family.SetRegular(&customized), EComponentError);
}

TEST(CustomizedFont, TakesTheNearestSize)
{
    TCustomizedFont font;
    font.Load(Sans, std::vector<uint32_t>{10, 20, 40}, true);
    // 25 is nearer to 20 than to 40. At 15, halfway between 10 and 20, the smaller size wins.
    for (const auto& [size, source] : {std::pair(25, 20), {15, 10}, {0, 10}, {99, 40}}) {
        font.SetSize(size);
        EXPECT_EQ(font.SubFont()->Size(), source);
    }
}

TEST(BitmapFont, CutsCellsFromTheGrid)
{
    // Cells are 32 / 8 = 4 pixels wide and high. The grid begins with the space, 32, so A, 65, is
    // cell 33 = 4 * 8 + 1. As the bottom row comes first, its cell starts at y = 32 - 5 * 4 = 12.
    auto grid = std::make_unique<TRGBImage>(32, 32);
    // "A" is in the second column of the fifth row from the top.
    *grid->PixelPtr(4, 12) = {255, 0, 0};
    TTarnBitmapFont font;
    font.Load(std::move(grid), 8, 8, 0, 2);
    EXPECT_EQ(font.TextWidth("AB"), 12);

    TRGBImage target(16, 8);
    font.TargetImage = &target;
    font.Print(0, 0, White, "B\tğA");
    // Each character takes 4 + 2 = 6 pixels, while the tab and ğ take none, so A begins at 6. Half
    // of the 2 extra pixels moves its corner to 7, 1.
    EXPECT_EQ(*target.PixelPtr(7, 1), TVector3Byte(255, 0, 0));

    font.SetImageColumns(0);
    font.Print(0, 0, White, "A");
    EXPECT_EQ(font.TextSize("A"), TVector2(0, 0));
    font.SetImageColumns(8);
    font.SetImageRows(0);
    EXPECT_EQ(font.TextSize("A"), TVector2(0, 0));
}

} // namespace
} // namespace tarn
