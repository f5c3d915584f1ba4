/*
 * Chooses screen effects from the viewer's menu and compares pixels of the captured picture with
 * one taken before any effect. The fixture shows two flat colours, so one pixel in the middle of
 * the box and one near the corner are enough, and a table gives the check to run on both. Choosing
 * an entry again switches it off, which the tests rely on to start each effect from a clean
 * picture.
 */
#include "viewer/ScreenEffectsMenu.h"

#include "ViewerFixture.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

/// A box lit by nothing but its own colour, in the middle of a grey background, and the picture without effects.
class ScreenEffectsMenu : public TViewerTest {
protected:
    ScreenEffectsMenu()
    {
        Viewer.Display.BGColor = {0.5f, 0.5f, 0.5f, 1};
        Viewer.BGColorChanged();
        // The emissive colour differs in each channel, so a check for equal or weighted channels
        // can't pass on the box by chance, as it could on the grey background.
        Load(R"(#X3D V3.2 utf8
PROFILE Interchange
Viewpoint { position 0 0 6 }
Shape { appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 0.8 0.4 0.1 } }
  geometry Box { } })");
        Original = Capture();
    }

    TMenuItemChecked& Effect(std::string_view caption)
    {
        // The cast is not checked at run time, so the caption has to be that of a checkable entry.
        return static_cast<TMenuItemChecked&>(MenuItem(350, SQuoteMenuEntryCaption(caption)));
    }

    std::unique_ptr<TTarnImage> Original;
};

TEST_F(ScreenEffectsMenu, ReadsAnEffectOnlyWhenItIsFirstChosen)
{
    for (size_t i = 0; i < TScreenEffects::EffectsCount; ++i)
        EXPECT_FALSE(Viewer.ScreenEffects.Loaded(i));
    // On and off again: the effect stays loaded although none is active at the end.
    Choose(Effect("Negatif"));
    Choose(Effect("Negatif"));
    for (size_t i = 0; i < TScreenEffects::EffectsCount; ++i)
        EXPECT_EQ(Viewer.ScreenEffects.Loaded(i), i == 8) << i;
    EXPECT_EQ(Viewer.MainViewport.ScreenEffectsCount(), 0u);
}

/// How a pixel of the box and of the background must change under each effect.
struct TEffectCase {
    std::string_view Caption;
    // Runs once for the box and once for the background, so it has to hold for both colours.
    std::function<void(const TVector3Byte& before, const TVector3Byte& after)> Check;
};

// Allows 3 steps either way. The parameter is an int, so a computed value loses its fraction
// first: 186.4 becomes 186, and 183 to 189 pass.
const auto Near = [](int expected) { return testing::AllOf(testing::Ge(expected - 3), testing::Le(expected + 3)); };

const TEffectCase EffectCases[] = {
    {"Derinliği Göster",
     [](const TVector3Byte& before, const TVector3Byte& after) {
         // The background is as far as can be; the box is nearer, and so darker.
         EXPECT_EQ(after.X, after.Y);
         EXPECT_EQ(after.Y, after.Z);
         // A grey of 0.5 is 127.5 in bytes and may be read back as either neighbour.
         if (before == TVector3Byte(128, 128, 128) || before == TVector3Byte(127, 127, 127))
             EXPECT_EQ(after.X, 255);
         else
             EXPECT_LT(after.X, 255);
     }},
    {"Gri Tonlama",
     [](const TVector3Byte& before, const TVector3Byte& after) {
         EXPECT_EQ(after.X, after.Y);
         EXPECT_EQ(after.Y, after.Z);
         // The weights add up to 1, so grey stays as it is. A box of 204, 102, 26 gives 43.4 +
         // 72.9 + 1.9, about 118.
         EXPECT_THAT(after.X, Near(0.212671 * before.X + 0.715160 * before.Y + 0.072169 * before.Z));
     }},
    {"Üs 1 / 2.2 (Aydınlat)",
     [](const TVector3Byte& before, const TVector3Byte& after) {
         // Blue is the darkest channel of the box and rises clearly: 26 becomes about 90 here, and
         // 144 with the power 1 / 4.0.
         EXPECT_THAT(after.Z, Near(255 * std::pow(before.Z / 255.0, 1 / 2.2)));
     }},
    {"Üs 1 / 4.0 (Daha Çok Aydınlat)",
     [](const TVector3Byte& before, const TVector3Byte& after) {
         EXPECT_THAT(after.Z, Near(255 * std::pow(before.Z / 255.0, 1 / 4.0)));
     }},
    {"Üs 1.5 (Karart)",
     [](const TVector3Byte& before, const TVector3Byte& after) {
         // Darkening is checked on green, because blue would end so near 0 that the tolerance
         // hides much of the change. Green goes from 102 to about 64 here, and to 34 with the
         // power 2.2.
         EXPECT_THAT(after.Y, Near(255 * std::pow(before.Y / 255.0, 1.5)));
     }},
    {"Üs 2.2 (Daha Çok Karart)",
     [](const TVector3Byte& before, const TVector3Byte& after) {
         EXPECT_THAT(after.Y, Near(255 * std::pow(before.Y / 255.0, 2.2)));
     }},
    {"Negatif",
     [](const TVector3Byte& before, const TVector3Byte& after) {
         EXPECT_EQ(after, TVector3Byte(255 - before.X, 255 - before.Y, 255 - before.Z));
     }},
};

TEST_F(ScreenEffectsMenu, EachEffectChangesThePictureAsItsNameSays)
{
    const TVector3Byte box = ColorAt(*Original, 100, 75);
    const TVector3Byte background = ColorAt(*Original, 5, 5);
    // Were both points on the same colour, each check would just run twice on it.
    EXPECT_NE(box, background);
    for (const TEffectCase& effect : EffectCases) {
        SCOPED_TRACE(effect.Caption);
        Choose(Effect(effect.Caption));
        const auto picture = Capture();
        SavePicture(*picture, "effect-" + std::string(effect.Caption.substr(0, 4)));
        effect.Check(box, ColorAt(*picture, 100, 75));
        effect.Check(background, ColorAt(*picture, 5, 5));
        // Without this the next effect would be applied on top of this one and no longer match the
        // original colours.
        Choose(Effect(effect.Caption));
    }
}

TEST_F(ScreenEffectsMenu, EdgesShowWhereTheColourChanges)
{
    Choose(Effect("Kenar Algılama"));
    const auto picture = Capture();
    SavePicture(*picture, "effect-edges");
    // Flat inside the box and on the background; the box's outline is bright.
    EXPECT_EQ(ColorAt(*picture, 100, 75), TVector3Byte(0, 0, 0));
    EXPECT_EQ(ColorAt(*picture, 5, 5), TVector3Byte(0, 0, 0));
    size_t bright = 0;
    // The row through the middle crosses the left and right sides of the outline, so at least two
    // pixels are bright, and more than 8 would mean edges that are too wide or in the wrong place.
    for (int x = 0; x < 200; ++x)
        bright += ColorAt(*picture, x, 75).Z > 20;
    EXPECT_GE(bright, 2u);
    EXPECT_LE(bright, 8u);
}

TEST_F(ScreenEffectsMenu, FlashlightBrightensTheMiddleOnly)
{
    Choose(Effect("El Feneri (Güzel Kafa Lambası)"));
    const auto picture = Capture();
    SavePicture(*picture, "effect-flashlight");
    EXPECT_GT(ColorAt(*picture, 100, 75).Y, ColorAt(*Original, 100, 75).Y + 40);
    // Compared without a tolerance: outside the beam the pixel has to come through unchanged.
    EXPECT_EQ(ColorAt(*picture, 1, 1), ColorAt(*Original, 1, 1));
}

TEST_F(ScreenEffectsMenu, EffectsApplyInMenuOrderInEveryViewport)
{
    Choose(MenuItem(3602));
    // Each power undoes the other.
    Choose(Effect("Üs 1 / 2.2 (Aydınlat)"));
    Choose(Effect("Üs 2.2 (Daha Çok Karart)"));
    EXPECT_EQ(Viewer.MainViewport.ScreenEffectsCount(), 2u);
    // The extra viewports are checked apart from the main one, since an effect set only there
    // would pass the line above.
    for (const auto& extra : Viewer.Viewports.Extra())
        EXPECT_EQ(extra->ScreenEffectsCount(), 2u);
    // A third effect joins the two.
    Choose(Effect("Negatif"));
    const auto picture = Capture();
    SavePicture(*picture, "effect-four-viewports");
    for (const auto& extra : Viewer.Viewports.Extra())
        EXPECT_EQ(extra->ScreenEffectsCount(), 3u);
    // The background stays grey, and the boxes of all four show their negative.
    EXPECT_THAT(ColorAt(*picture, 1, 1).X, Near(128));
    // These are the centres of the four quarters of the picture. A blue of 26 goes to about 90,
    // back to 26, and then to 229 as its negative.
    for (const auto& [x, y] : {std::pair{50, 37}, {150, 37}, {50, 112}, {150, 112}})
        EXPECT_THAT(ColorAt(*picture, x, y).Z, Near(255 - ColorAt(*Original, 100, 75).Z)) << x << " " << y;

    Choose(Effect("Üs 1 / 2.2 (Aydınlat)"));
    Choose(Effect("Üs 2.2 (Daha Çok Karart)"));
    Choose(Effect("Negatif"));
    EXPECT_EQ(Viewer.MainViewport.ScreenEffectsCount(), 0u);
}

} // namespace
} // namespace tarn
