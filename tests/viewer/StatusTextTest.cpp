/*
 * Checks the status text of the viewer: how a flashed message fades, how the text is measured,
 * where panels cover it, and how sensors of the model are described. The fading test plays frames
 * through Shown, which updates the text, prepares it for drawing and returns its lines. The
 * drawing test compares the pixels of two frames that differ only in whether the text exists. It
 * sets the inspector key through a static method, so it has to clear the key at its end for the
 * tests that run after it.
 */
#include "fonts/Font.h"
#include "fonts/builtin/BuiltInFonts.h"
#include "support/TestContainer.h"
#include "ui/controls/Button.h"
#include "viewer/ExtendedStatusText.h"
#include "viewport/Register.h"
#include "viewport/inspector/Inspector.h"
#include "x3d/Register.h"
#include "x3d/nodes/networking/AnchorNode.h"
#include "x3d/nodes/pointingdevicesensor/TouchSensorNode.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

/// The lines as the next frame would show them.
TTarnStringList Shown(TStatusText& text, float secondsPassed)
{
    bool handleInput = true;
    text.Update(secondsPassed, handleInput);
    text.BeforeRender();
    return text.Text();
}

TEST(StatusText, FlashFadesOutOverASecond)
{
    TStatusText text;
    text.Flash("Kaydedildi");
    EXPECT_THAT(Shown(text, 0), testing::ElementsAre("<font color=\"#FFFF00\">Kaydedildi</font>", ""));
    // Half of the second is gone, so half of 255 is left as alpha, 80 in hexadecimal. At full
    // strength the alpha digits are left out.
    EXPECT_THAT(Shown(text, 0.5f), testing::ElementsAre("<font color=\"#FFFF0080\">Kaydedildi</font>", ""));
    // The times add up: 0.5 and 0.5 make the whole second, and then even the empty second line
    // goes.
    EXPECT_THAT(Shown(text, 0.5f), testing::IsEmpty());

    text.Flash("");
    EXPECT_THAT(Shown(text, 0), testing::IsEmpty());
}

TEST(StatusText, IsMeasuredInItsOwnFaceBeforeItIsEverDrawn)
{
    TStatusText text;
    text.SetText({"Kaydedildi, <b>İğ</b>"});

    // The same label with the face given at once.
    TTarnFont face(Font_Default3D_MonoB());
    TTarnLabel label;
    label.SetHtml(true);
    label.SetPaddingHorizontal(5);
    label.SetPaddingVertical(5);
    label.SetFontSize(15);
    label.SetFrame(true);
    label.SetCustomFont(&face);
    label.SetText(text.Text());

    // Guards the comparison below, which two empty labels would pass as well.
    EXPECT_GT(text.EffectiveWidth(), 100);
    EXPECT_EQ(text.EffectiveWidth(), label.EffectiveWidth());
    EXPECT_EQ(text.EffectiveHeight(), label.EffectiveHeight());
    label.SetCustomFont(nullptr);
}

TEST(StatusText, IsNotDrawnWhereTheInspectorsPanelsCoverIt)
{
    // Lines wider than the options panel, low enough for the panels at the bottom to cover them.
    class TLongLines : public TStatusText {
        void CalculateText(TTarnStringList& lines) const override
        {
            lines = {"Kamera: konum <font color=\"#ffffff\">0 0 10</font>" + std::string(50, '.'), "Dünya zamanı: 7"};
        }
    };
    RegisterViewport();
    TTestContainer container(800, 600);
    TLongLines& status = container.Add<TLongLines>();
    TTarnContainer::SetInspectorKey(TKey::keyF8);
    container.TypeKey(TKey::keyF8);
    auto* inspector = dynamic_cast<TTarnInspector*>(container.Inspector());
    ASSERT_TRUE(inspector);
    const auto& options = inspector->Design().FindRequiredComponent<TTarnUserInterface>("RectOptions");

    // What shows where the status text stands, with it and without it.
    const auto drawn = [&](bool shown) {
        status.SetExists(shown);
        container.Tick();
        container.DrawFrame();
        return ReadPixels(status.RenderRect().Round());
    };
    // Under the options panel the text leaves no trace; beside it, without the log, it shows.
    const auto check = [&](bool logShown) {
        const std::vector<TVector4Byte> with = drawn(true);
        const TRectangle rect = status.RenderRect().Round();
        const std::vector<TVector4Byte> without = drawn(false);
        // Counted from the left edge of the text, as x is in the loop below.
        const int optionsEnd = static_cast<int>(options.RenderRectWithBorder().Right()) - rect.Left;
        ASSERT_GT(int(rect.Width), optionsEnd + 100);
        size_t differ = 0;
        size_t beside = 0;
        for (uint32_t y = 0; y < rect.Height; ++y)
            for (uint32_t x = 0; x < rect.Width; ++x) {
                const size_t i = size_t{y} * rect.Width + x;
                // With the log shown, no pixel may differ anywhere. With it hidden, only the
                // columns left of the end of the options panel must stay equal.
                if (logShown || int(x) < optionsEnd)
                    differ += with[i] != without[i];
                else
                    beside += with[i] != without[i];
            }
        EXPECT_EQ(differ, 0) << "log shown: " << logShown;
        // With the log shown, beside stays 0 and the two sides are both false. With it hidden,
        // more than 100 pixels must differ.
        EXPECT_EQ(beside > 100, !logShown) << beside;
    };
    check(true);
    inspector->Design().FindRequiredComponent<TTarnButton>("ButtonLogHide").DoClick();
    check(false);

    // The next inspector shows the log again.
    inspector->Design().FindRequiredComponent<TTarnButton>("ButtonLogShow").DoClick();
    container.TypeKey(TKey::keyF8);
    TTarnContainer::SetInspectorKey(TKey::keyNone);
}

TEST(StatusText, ShowsWhatTheModelSaysLiterally)
{
    RegisterX3D();
    const auto touch = MakeNode<TTouchSensorNode>("Touch");
    EXPECT_EQ(DescribeSensor(*touch), "TouchSensor(Touch)");
    touch->SetDescription("  <b>Open</b> & \"close\"  ");
    // The outer spaces are trimmed, and the markup is escaped so that the label shows it as text.
    EXPECT_EQ(DescribeSensor(*touch), "&lt;b&gt;Open&lt;/b&gt; &amp; &quot;close&quot;");

    const auto anchor = MakeNode<TAnchorNode>("Link");
    anchor->SetUrl({"a<b>.x3d", "c.x3d"});
    EXPECT_EQ(DescribeSensor(*anchor), "Anchor(Link) [a&lt;b&gt;.x3d, c.x3d]");
    anchor->SetDescription(std::string(60, 'x'));
    // The 60 letters are cut to 50.
    EXPECT_EQ(DescribeSensor(*anchor).size(), 50);
}

} // namespace
} // namespace tarn
