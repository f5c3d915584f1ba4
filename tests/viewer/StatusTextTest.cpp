#include "fonts/Font.h"
#include "fonts/builtin/BuiltInFonts.h"
#include "viewer/ExtendedStatusText.h"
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
    EXPECT_THAT(Shown(text, 0.5f), testing::ElementsAre("<font color=\"#FFFF0080\">Kaydedildi</font>", ""));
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

    EXPECT_GT(text.EffectiveWidth(), 100);
    EXPECT_EQ(text.EffectiveWidth(), label.EffectiveWidth());
    EXPECT_EQ(text.EffectiveHeight(), label.EffectiveHeight());
    label.SetCustomFont(nullptr);
}

TEST(StatusText, ShowsWhatTheModelSaysLiterally)
{
    RegisterX3D();
    const auto touch = MakeNode<TTouchSensorNode>("Touch");
    EXPECT_EQ(DescribeSensor(*touch), "TouchSensor(Touch)");
    touch->SetDescription("  <b>Open</b> & \"close\"  ");
    EXPECT_EQ(DescribeSensor(*touch), "&lt;b&gt;Open&lt;/b&gt; &amp; &quot;close&quot;");

    const auto anchor = MakeNode<TAnchorNode>("Link");
    anchor->SetUrl({"a<b>.x3d", "c.x3d"});
    EXPECT_EQ(DescribeSensor(*anchor), "Anchor(Link) [a&lt;b&gt;.x3d, c.x3d]");
    anchor->SetDescription(std::string(60, 'x'));
    EXPECT_EQ(DescribeSensor(*anchor).size(), 50);
}

} // namespace
} // namespace tarn
