#include "base/Log.h"
#include "support/Errors.h"
#include "viewer/Viewer.h"
#include "viewer/ViewerLayers.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

class EventsHandler : public testing::Test {
protected:
    bool Registered = RegisterViewerLayers();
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

TEST_F(EventsHandler, CollectsTheWarningsOfTheScene)
{
    WritelnWarning("VRML/X3D", "Unknown node");
    EXPECT_THAT(Viewer.SceneWarnings.Lines(), testing::ElementsAre("VRML/X3D: Unknown node"));
}

} // namespace
} // namespace tarn
