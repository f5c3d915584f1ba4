#include "base/Log.h"
#include "base/url/Download.h"
#include "formats/Register.h"
#include "glbase/RenderOptions.h"
#include "renderer/Register.h"
#include "support/Errors.h"
#include "transform/Register.h"
#include "ui/Register.h"
#include "viewer/Viewer.h"
#include "viewport/Register.h"
#include "window/Application.h"
#include "window/Register.h"
#include "window/menu/MenuItem.h"
#include "x3d/Register.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

class EventsHandler : public testing::Test {
protected:
    EventsHandler()
    {
        RegisterFormats();
        RegisterX3D();
        RegisterTransform();
        RegisterRenderer();
        RegisterUI();
        RegisterViewport();
        RegisterWindow();
        Application().Initialize();
    }

    TTarnWindow Window;
    TViewer Viewer{Window, {}};
};

TEST_F(EventsHandler, RunsTheCommandOfAnItemAndRefusesAnUnknownOne)
{
    EXPECT_EQ(Window.Caption(), "Empty scene - Marlo3D — 3D Model Görüntüleyici");

    Viewer.EventsHandler.RunCommand(3602);
    EXPECT_EQ(Viewer.Viewports.Config(), TViewportsConfig::vc4);
    Viewer.EventsHandler.RunCommand(3600);
    EXPECT_EQ(Viewer.Viewports.Config(), TViewportsConfig::vc1);

    EXPECT_ERROR(Viewer.EventsHandler.RunCommand(7), EInternalError, "not impl menu item 7");
}

TEST_F(EventsHandler, MenuNumbersReachTheirCommands)
{
    const TMenu& menu = *Window.MainMenu();
    ASSERT_EQ(menu.Count(), 8u);
    const auto item = [&](int intData) {
        return menu.FindItem([=](const TMenuItem& found) { return found.IntData == intData; });
    };
    // Nothing is selected before a model is open.
    EXPECT_FALSE(item(15)->Enabled());
    EXPECT_FALSE(item(4100)->Enabled());

    // The network item is the flag that downloads obey.
    const bool downloads = EnableBlockingDownloads;
    Window.DoMenuClick(*item(2010));
    EXPECT_NE(EnableBlockingDownloads, downloads);
    EXPECT_EQ(static_cast<TMenuItemChecked*>(item(2010))->Checked(), EnableBlockingDownloads);

    // The next fill mode after the last is the first, and its radio item is checked.
    Viewer.EventsHandler.RunCommand(508);
    EXPECT_EQ(Viewer.Display.FillMode(), 8u);
    Viewer.EventsHandler.RunCommand(520);
    EXPECT_EQ(Viewer.Display.FillMode(), 0u);
    EXPECT_TRUE(Viewer.Display.FillModesMenu[0]->Checked());
    Viewer.EventsHandler.RunCommand(505);
    EXPECT_EQ(Viewer.Scene.RenderOptions().WireframeEffect(), TWireframeEffect::weWireframeOnly);
    EXPECT_EQ(Viewer.Scene.RenderOptions().Mode(), TRenderingMode::rmSolidColor);
    // The silhouette mode keeps what the previous one set.
    Viewer.EventsHandler.RunCommand(508);
    EXPECT_EQ(Viewer.Scene.RenderOptions().Mode(), TRenderingMode::rmSolidColor);

    // Any sort set by code goes back to automatic.
    Viewer.MainViewport.OcclusionSort = TShapeSort::sort2D;
    Viewer.EventsHandler.RunCommand(87);
    EXPECT_EQ(Viewer.MainViewport.OcclusionSort, TShapeSort::sortAuto);
    Viewer.EventsHandler.RunCommand(87);
    EXPECT_EQ(Viewer.MainViewport.OcclusionSort, TShapeSort::sort3D);

    Viewer.EventsHandler.RunCommand(22820);
    EXPECT_EQ(Viewer.Scene.AnimateSkipTicks(), 2u);
    Viewer.EventsHandler.RunCommand(5103);
    EXPECT_EQ(ToneMapping, TToneMapping::tmACES);
    ToneMapping = TToneMapping::tmNone;
}

TEST_F(EventsHandler, CollectsTheWarningsOfTheScene)
{
    WritelnWarning("VRML/X3D", "Unknown node");
    EXPECT_THAT(Viewer.SceneWarnings.Lines(), testing::ElementsAre("VRML/X3D: Unknown node"));
}

} // namespace
} // namespace tarn
