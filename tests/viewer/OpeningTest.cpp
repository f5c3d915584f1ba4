/*
 * Opens viewers on a backend without a screen and checks what is asked of it and what is kept: the
 * fallback to weaker contexts, the icon, the message colour, and the view after a reopening. The
 * backend is installed for the whole application, so the fixture puts it in place before a test
 * and takes it out afterwards. A test makes the backend refuse, opens the viewer, and counts the
 * requests it recorded.
 */
#include "glbase/context/ContextRequirements.h"
#include "images/Image.h"
#include "support/TemporaryFolder.h"
#include "transform/camera/Camera.h"
#include "ui/Theme.h"
#include "viewer/Viewer.h"
#include "viewer/ViewerImages.h"
#include "viewer/ViewerLayers.h"
#include "window/headless/HeadlessBackend.h"
#include "window/menu/Menu.h"
#include "window/menu/MenuItem.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace tarn {
namespace {

/// A driver that grants no multisampling and, when told, no stencil buffer either. It keeps what it was asked for.
class TRefusingBackend final : public THeadlessBackend {
public:
    std::unique_ptr<TNativeWindow> CreateWindow(const TNativeWindowSettings& settings, TNativeWindowHost& host) override
    {
        // Recorded before the refusal, so failed attempts are counted too.
        Requests.push_back(settings.Requirements);
        Icon = settings.Icon;
        if (RefuseAll || settings.Requirements.MultiSampling > 1 ||
            (RefuseStencil && settings.Requirements.StencilBits > 0))
            throw EGLContextNotPossible("Refused");
        return THeadlessBackend::CreateWindow(settings, host);
    }

    bool RefuseStencil = false;
    bool RefuseAll = false;
    std::vector<TGLContextRequirements> Requests;
    TNativeIcon Icon;
};

class Opening : public testing::Test {
protected:
    // The backend is a member, already built when this body runs. The destructor's body runs
    // before members are destroyed, so the application is not left pointing to a backend that is
    // gone.
    Opening() { Application().CustomBackend = &Backend; }
    ~Opening() override { Application().CustomBackend = nullptr; }

    static TCommandLine AntiAliased()
    {
        TCommandLine options;
        options.AntiAliasing = TAntiAliasing::aa4SamplesNicer;
        return options;
    }

    bool Registered = RegisterViewerLayers();
    TRefusingBackend Backend;
    TTarnWindow Window;
};

TEST_F(Opening, GivesUpMultisamplingThenTheStencilBufferAndTheMenuShowsIt)
{
    Window.Visible = false;
    TViewer viewer(Window, AntiAliased());
    // Finds the item by its number. The cast is unchecked, so the number must belong to a checked
    // item: 600 is no anti-aliasing, 604 the one asked for here.
    const auto checked = [&](int intData) {
        return static_cast<const TMenuItemChecked*>(
                   Window.MainMenu()->FindItem([=](const TMenuItem& item) { return item.IntData == intData; }))
            ->Checked();
    };
    EXPECT_TRUE(checked(604));

    viewer.Open();
    // The first request has multisampling and is refused, the second goes without it and still
    // keeps the 8 stencil bits.
    ASSERT_EQ(Backend.Requests.size(), 2u);
    EXPECT_EQ(Window.AntiAliasing(), TAntiAliasing::aaNone);
    EXPECT_TRUE(checked(600));
    EXPECT_FALSE(checked(604));
    EXPECT_EQ(Backend.Requests.back().StencilBits, 8u);

    Window.Close();
    // The fallback changed the window's own setting, so it is set again to give the next opening
    // something to give up.
    Window.SetAntiAliasing(TAntiAliasing::aa4SamplesNicer);
    Backend.RefuseStencil = true;
    Backend.Requests.clear();
    viewer.Open();
    // With both, without multisampling, then without stencil bits as well.
    ASSERT_EQ(Backend.Requests.size(), 3u);
    EXPECT_EQ(Backend.Requests.back().StencilBits, 0u);
    EXPECT_FALSE(Window.Closed());

    // A third refusal ends the opening.
    Window.Close();
    Window.SetAntiAliasing(TAntiAliasing::aa4SamplesNicer);
    // Restores the stencil bits too, so that both steps down are there to be taken before the last
    // refusal.
    Window.Requirements.StencilBits = 8;
    Backend.RefuseAll = true;
    Backend.Requests.clear();
    EXPECT_THROW(viewer.Open(), EGLContextNotPossible);
    EXPECT_EQ(Backend.Requests.size(), 3u);
}

TEST_F(Opening, TheWindowShowsTheProgramsIconUpright)
{
    TViewer viewer(Window, {});
    Window.Visible = false;
    viewer.Open();
    const TTarnImage& image = ViewerImage(TViewerImage::Icon);
    ASSERT_EQ(std::pair(Backend.Icon.Width, Backend.Icon.Height), std::pair(256, 256));
    // Near the top of the middle the sky, near the bottom the lake.
    constexpr int Row = 20;
    // The icon's rows run from the top and the image's from the bottom, so row 20 here is row 235
    // there. With four bytes a pixel, the middle of that row starts at byte 20992. Comparing with
    // the unflipped row shows that the two differ, so an upside-down icon would not pass.
    const uint8_t* top = &Backend.Icon.Pixels[(Row * 256 + 128) * 4];
    EXPECT_TRUE(std::equal(top, top + 4, image.PixelPtr(128, 255 - Row)));
    EXPECT_FALSE(std::equal(top, top + 4, image.PixelPtr(128, Row)));
}

TEST_F(Opening, MessagesAreDarkOnLight)
{
    // Starts from white, so the black below has to come from building the viewer.
    Theme().MessageTextColor = {1, 1, 1, 1};
    const TViewer viewer(Window, {});
    EXPECT_EQ(Theme().MessageTextColor, TTarnColor(0, 0, 0, 1));
}

TEST_F(Opening, ReopeningKeepsTheViewAndTheWayOfMovingEvenWhenTheFileIsGone)
{
    const TTemporaryFolder folder;
    const std::string model =
        folder.Write("box.x3dv", "#X3D V3.2 utf8\nPROFILE Interchange\nShape { geometry Box { } }\n");
    Window.Visible = false;
    TViewer viewer(Window, {});
    viewer.Open();
    ASSERT_TRUE(viewer.LoadScene(model));
    TTarnCamera& camera = *viewer.MainViewport.Camera();
    // A position and a way of moving set after the load, so that a plain load of the file would
    // not bring them back by chance.
    camera.SetWorldView({{3, 1, 7}, {0, 0, -1}, {0, 1, 0}});
    viewer.MainViewport.SetNavigationType(TNavigationType::ntWalk);

    // The order matters: the first round reopens the file, the second deletes it, and the view
    // must survive the failed load as well.
    for (const bool present : {true, false}) {
        if (!present) {
            std::filesystem::remove(model);
            // The error is answered.
            Window.Post(TKeyDownEvent{TKey::keyEnter, "\r"});
        }
        viewer.EventsHandler.RunCommand(15);
        EXPECT_EQ(camera.WorldView().Translation, TVector3(3, 1, 7)) << present;
        EXPECT_EQ(viewer.MainViewport.NavigationType(), TNavigationType::ntWalk) << present;
        EXPECT_EQ(viewer.SceneUrl, model) << present;
    }
}

} // namespace
} // namespace tarn
