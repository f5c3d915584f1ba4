/*
 * Checks how TRichText reads markup, measures, wraps and prints through a font family. The fixture
 * gives the family two recording fonts, so the font that noted a piece tells whether it was bold.
 * Printing and measuring change the family's size and style on the way, and the tests require the
 * earlier state afterwards.
 */
#include "fonts/richtext/RichText.h"

#include "RecordingFont.h"
#include "fonts/FontFamily.h"
#include "support/Warnings.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

class RichText : public testing::Test {
protected:
    RichText()
    {
        Family.SetRegular(&Regular);
        Family.SetBold(&Bold);
    }

    std::string Printed(std::string_view text, int maxChars = -1)
    {
        TRichText(Family, text, true).Print(0, 0, White, 0, THorizontalPosition::hpLeft, maxChars);
        // Bold pieces are not in this result; they wait in Bold until its own Take.
        return Regular.Take();
    }

    // The fonts are declared before the family that points to them, so they are destroyed after
    // it.
    TRecordingFont Regular, Bold;
    TTarnFontFamily Family;
};

TEST_F(RichText, ReadsMarkup)
{
    // A paragraph makes two line breaks, and its closing tag none. Entities are decoded once, so
    // "&amp;lt;" prints as "&lt;", and an unclosed comment stays as text.
    const std::pair<const char*, const char*> cases[] = {{"a<P>b</p>", "a@0,20|b@0,0"},
                                                         {"a<br>b<br/>c<BR />", "a@0,30|b@0,20|c@0,10"},
                                                         {"a&LT;b&amp;lt;&x;", "a<b&lt;&x;@0,0"},
                                                         {"a<!-- <b> -->b<!-- c", "ab<!-- c@0,0"},
                                                         {"a<b>x\ny</b>b", "a@0,10|b@10,0"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Printed(text), expected);
    EXPECT_EQ(Bold.Take(), "x@10,10|y@0,0");

    // A tag that cannot be read, such as a colour of four digits, is printed as it was written.
    for (const std::string text : {"<font color=\"#zzzzzz\">x", "<font color=\"#ff00\">", "<font color=\"#",
                                   "<font size=\"big\">", "<font size=\"%\">", "<font size=\"3\"", "<", "&"})
        EXPECT_EQ(Printed(text), text + "@0,0");
}

TEST_F(RichText, TagsChangeSizeAndColorForOnePass)
{
    // One step of size is a factor of 0.825: "0" stops two steps down at 10 * 0.825 * 0.825 =
    // 6.80625, and the huge "+" stops four steps up at 21.5867 without overflowing. A closing font
    // tag also ends one small tag, so b is 8.25 wide.
    const std::pair<const char*, float> cases[] = {{"<font size=\"200%\">a</font>b", 30},
                                                   {"<font size=\"+1\">a", 12.1212f},
                                                   {"<font size=\"0\">a", 6.80625f},
                                                   {"<font size=\"+2147483647\">a", 21.5867f},
                                                   {"<small><small>a</font>b", 6.80625f + 8.25f}};
    for (const auto& [text, width] : cases) {
        EXPECT_NEAR(TRichText(Family, text, true).Width(), width, 0.001) << text;
        EXPECT_EQ(Family.Size(), 0);
    }

    TCapturedWarnings warnings;
    // Eight digits end with the alpha, here 0. The last bold tag is never closed, so the end of
    // printing has to reset InternalBold.
    Printed("<font color=\"#FF000000\">a</font></font></b>b<b>");
    EXPECT_THAT(Regular.Colors, testing::ElementsAre(TTarnColor(1, 0, 0, 0), White));
    EXPECT_THAT(warnings.Texts(),
                testing::ElementsAre("HTML: Mismatched </font> or </small>", "HTML: Mismatched </b>"));
    EXPECT_FALSE(Family.InternalBold);
}

TEST_F(RichText, PrintingLeavesTheHeightOfTheFamily)
{
    // With its outline the bold font is 12 high, so a height of 10 afterwards shows that the
    // family is back to its regular font.
    Family.SetSize(10);
    Bold.SetOutline(1);
    Printed("<b><small>a\nb</small>\nc");
    EXPECT_EQ(Family.Height(), 10);
}

TEST_F(RichText, LimitsTheCharactersShown)
{
    EXPECT_EQ(TRichText(Family, "<b>ağ</b>\nc", true).DisplayChars(), 3u);
    // Neither tags nor line breaks count: ağ, c and dş make 5, and f is cut. A limit of 0 prints
    // nothing, unlike the default of -1, which sets no limit.
    EXPECT_EQ(Printed("ağ<i>c\ndşf", 5), "ağ@0,10|c@20,10|dş@0,0");
    EXPECT_EQ(Printed("abc", 0), "");
}

TEST_F(RichText, WrapsInTheSizeOfEachPieceAndMeasuresAgain)
{
    TRichText text(Family, "aaa bb<font size=\"200%\">ccc</font>d", true);
    EXPECT_EQ(text.Width(), 130);
    text.Wrap(49.5);
    // The double-sized c is 20 wide, so bb and one c make 40 and a second would make 60. The
    // widest line is now cc with d, 40 + 10. Centring on 0 starts each line at minus half its
    // width: -15, -20 and -25.
    EXPECT_EQ(text.Width(), 50);
    text.Print(0, 0, White, 0, THorizontalPosition::hpMiddle);
    EXPECT_EQ(Regular.Take(), "aaa@-15,20|bb@-20,10|c@0,10|cc@-25,0|d@15,0");
}

} // namespace
} // namespace tarn
