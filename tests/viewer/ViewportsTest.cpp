/*
 * Checks how a window is shared between a main viewport and up to three extra ones: the rectangles
 * of each layout, the gaps between them, and which camera a viewport takes its view from when it
 * appears. SetConfig lays out the viewports and adds extras to the container or removes them,
 * while all of them show the same world through cameras of their own. What an extra shows
 * therefore depends on the order of the layout changes before it.
 */
#include "viewer/Viewports.h"

#include "renderer/Register.h"
#include "support/TestContainer.h"
#include "transform/Register.h"
#include "transform/camera/Camera.h"
#include "viewport/Register.h"
#include "viewport/navigation/AutoNavigationViewport.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using enum TViewportsConfig;

class TViewportsTest : public testing::Test {
protected:
    TViewportsTest()
    {
        RegisterTransform();
        RegisterRenderer();
        RegisterViewport();
        Main.SetFullSize(true);
        Container.Controls().InsertBack(Main);
    }

    ~TViewportsTest() override
    {
        // Extras that the current layout leaves out are passed to Remove as well. Taking the
        // controls out here comes first because the viewports are destroyed before the container,
        // which is declared above them.
        for (const auto& extra : Viewports.Extra())
            Container.Controls().Remove(*extra);
        Container.Controls().Remove(Main);
    }

    TTarnAutoNavigationViewport& Extra(size_t index) const { return *Viewports.Extra()[index]; }

    static TVector3 Position(const TTarnAutoNavigationViewport& viewport) { return viewport.Camera()->Translation(); }

    TTestContainer Container{800, 600};
    TTarnAutoNavigationViewport Main{TTarnViewport::TDesignUse::Never};
    TViewports Viewports{
        Main, [] { return std::make_unique<TTarnAutoNavigationViewport>(TTarnViewport::TDesignUse::Never); }};
};

TEST_F(TViewportsTest, AllCamerasLiveInTheMainWorld)
{
    for (const auto& extra : Viewports.Extra()) {
        EXPECT_EQ(&extra->Items(), &Main.Items());
        EXPECT_EQ(extra->Camera()->World(), Main.Camera()->World());
    }
}

TEST_F(TViewportsTest, LayoutsLeaveTwoUnitGapsOverTheGreyBackground)
{
    Viewports.SetConfig(vc4, Container);
    // Each half gives one unit to the gap: 800 / 2 - 1 = 399 wide and 600 / 2 - 1 = 299 high, with
    // the second half starting at 401 or 301.
    EXPECT_EQ(Main.EffectiveRect(), TFloatRectangle(0, 301, 399, 299));
    EXPECT_EQ(Extra(0).EffectiveRect(), TFloatRectangle(401, 301, 399, 299));
    EXPECT_EQ(Extra(1).EffectiveRect(), TFloatRectangle(0, 0, 399, 299));
    EXPECT_EQ(Extra(2).EffectiveRect(), TFloatRectangle(401, 0, 399, 299));
    Container.DrawFrame();
    // Column 400 lies in the upright gap, from 399 to 401; row 300 below lies in the level one.
    EXPECT_EQ(ReadPixel(400, 100), TVector4Byte(128, 128, 128, 255));
    EXPECT_EQ(ReadPixel(100, 300), TVector4Byte(128, 128, 128, 255));

    Viewports.SetConfig(vc2Horizontal, Container);
    EXPECT_EQ(Main.EffectiveRect(), TFloatRectangle(0, 0, 399, 600));
    EXPECT_EQ(Extra(0).EffectiveRect(), TFloatRectangle(401, 0, 399, 600));
    EXPECT_FALSE(Container.Controls().Contains(Extra(1)));

    Viewports.SetConfig(vc1, Container);
    EXPECT_EQ(Main.EffectiveRect(), TFloatRectangle(0, 0, 800, 600));
    EXPECT_FALSE(Container.Controls().Contains(Extra(0)));
    Container.DrawFrame();
    // The main viewport now covers the pixel that was in the gap.
    EXPECT_NE(ReadPixel(400, 100), TVector4Byte(128, 128, 128, 255));
}

TEST_F(TViewportsTest, OnlyViewportsThatComeOnScreenCopyAViewThatIsThere)
{
    const TVector3 mainPlace{0, 0, 5};
    const TVector3 rightPlace{3, 0, 0};
    Main.Camera()->SetTranslation(mainPlace);

    Viewports.SetConfig(vc2Horizontal, Container);
    EXPECT_EQ(Position(Extra(0)), mainPlace);

    Extra(0).Camera()->SetTranslation(rightPlace);
    // Setting the same layout again brings nothing on screen, so the moved camera must keep its
    // place.
    Viewports.SetConfig(vc2Horizontal, Container);
    Viewports.SetConfig(vc4, Container);
    EXPECT_EQ(Position(Extra(0)), rightPlace);
    EXPECT_EQ(Position(Extra(1)), mainPlace);
    // The new viewports copy the one that shares their column: Extra(1) takes the view of Main,
    // Extra(2) that of Extra(0).
    EXPECT_EQ(Position(Extra(2)), rightPlace);

    Extra(2).Camera()->SetTranslation({7, 0, 0});
    Viewports.SetConfig(vc2Horizontal, Container);
    // Extra(2) left the screen in between, so it copies again on its return and its own place at 7
    // is lost.
    Viewports.SetConfig(vc4, Container);
    EXPECT_EQ(Position(Extra(0)), rightPlace);
    EXPECT_EQ(Position(Extra(2)), rightPlace);

    // Unlike a layout change, this overwrites the views of extras that are already on screen.
    Viewports.AssignExtraFromMain();
    for (const auto& extra : Viewports.Extra())
        EXPECT_EQ(Position(*extra), mainPlace);
}

} // namespace
} // namespace tarn
