/*
 * Draws text in OpenGL contexts and counts the resulting pixels. Screen output is compared with
 * the same text printed into an image, and distance-field letters must have crisp edges in three
 * kinds of context. The scissor test uses TRecordingFont instead, since it asks which lines are
 * printed and in which colour, not how they look.
 */
#include "RecordingFont.h"
#include "fonts/Font.h"
#include "fonts/atlas/TextureFontData.h"
#include "fonts/builtin/BuiltInFonts.h"
#include "images/Image.h"
#include "support/OpenGL.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

constexpr TTarnColor Red{1, 0, 0, 1}, Blue{0, 0, 1, 1};

using Printing = TPipelinesTest;
TEST_ON_ALL_PIPELINES(Printing);

TEST_P(Printing, ScreenAndImageAgree)
{
    TTarnFont font(Font_DefaultUi());
    font.SetOutline(1);
    font.OutlineColor = Blue;
    font.Print(2.3f, 20, Red, "İğ ş");

    TRGBImage image(64, 64);
    font.TargetImage = &image;
    font.Print(2.3f, 20, Red, "İğ ş");
    // This font's image is shared, so printing in red and blue must not leave a colour on it.
    EXPECT_EQ(Font_DefaultUi().Image().ColorWhenTreatedAsAlpha(), TVector3Byte(255, 255, 255));

    const std::vector<TVector4Byte> screen = ReadPixels(Context.Rect());
    size_t red = 0, blue = 0, different = 0;
    for (size_t i = 0; i < screen.size(); ++i) {
        red += screen[i].X > 200;
        blue += screen[i].Z > 200;
        different += !EqualRGB(screen[i].RGB(), image.Pixels()[i], 6);
    }
    // Two blank pictures would agree as well, so the text and its outline must first be seen to be
    // there.
    EXPECT_GT(red, 50u);
    EXPECT_GT(blue, 50u);
    EXPECT_EQ(different, 0u);
}

TEST(PrintingDistanceField, HasSharpEdgesInEveryContext)
{
    TTarnFont font;
    font.SetDistanceField(true);
    font.SetUrl(TARN_DEJAVU_FOLDER "/DejaVuSans-Bold.ttf");
    font.SetSize(60);

    using enum TGLRequestCapabilities;
    for (const auto pipeline : {rcAutomatic, rcForceFixedFunction, rcForceModern}) {
        // The context ends with each pass while the font lives on, so the font must not reuse what
        // it made in an earlier context.
        const TTestContext context(64, 64, pipeline);
        font.Print(0, 5, Red, "H");

        size_t inside = 0, blurred = 0;
        for (const TVector4Byte& pixel : ReadPixels(context.Rect())) {
            inside += pixel.X == 255;
            blurred += pixel.X > 0 && pixel.X < 255;
        }
        EXPECT_THAT(inside, testing::AllOf(testing::Gt(900u), testing::Lt(1400u)));
        EXPECT_LT(blurred, 100u);
    }
}

TEST(PrintingLines, SkipsWhatTheScissorHidesButNotItsTags)
{
    TTestContext context;
    // The scissor covers y from 45 to 55. Lines step by 10 + 30 = 40, so a lies at 80, b from 40
    // to 50 and c from 0 to 10, and b alone overlaps.
    context.State.ScissorEnable({0, 45, 64, 10});
    TRecordingFont font;

    font.PrintStrings(0, 0, White, TTarnStringList{"a", "b", "c"}, false, 30);
    EXPECT_EQ(font.Take(), "b@0,40");
    font.PrintStrings(0, 0, White, TTarnStringList{"<font color=\"#ff0000\">a", "b", "c"}, true, 30);
    EXPECT_EQ(font.Take(), "b@0,40");
    // The hidden first line still opened the red tag, so b is printed in red.
    EXPECT_EQ(font.Colors.back(), Red);

    // Closing tags hide nothing; a line that grows may reach into the scissor.
    font.PrintStrings(0, 0, White,
                      TTarnStringList{"<font color=\"#ff0000\">a</font><font color=\"#0000ff\">", "b",
                                      "c<font size=\"400%\">d</font>"},
                      true, 30);
    EXPECT_EQ(font.Take(), "b@0,40|c@0,0|d@10,0");
    EXPECT_EQ(font.Colors.back(), Blue);
    context.State.ScissorDisable();
}

} // namespace
} // namespace tarn
