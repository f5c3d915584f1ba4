/*
 * Builds a viewer on a window and checks its toolbar, status text, warnings button and navigation
 * buttons after clicks, warnings, resizes and loads. The fixture holds the window, while each test
 * makes its own viewer with the command line it needs. Frames are played by hand through the
 * window's container, because a change such as a new warning reaches the layout at the next update
 * and not at the call. Tests that measure positions or load files with warnings also open the
 * window, with Visible turned off first.
 */
#include "base/Log.h"
#include "base/time/Timer.h"
#include "input/InputEvents.h"
#include "support/Fixtures.h"
#include "support/TemporaryFolder.h"
#include "transform/Orientation.h"
#include "transform/camera/Camera.h"
#include "ui/Container.h"
#include "ui/controls/Button.h"
#include "ui/controls/PackedGroup.h"
#include "viewer/Viewer.h"
#include "viewer/ViewerLayers.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using enum TUserNavigationType;

// Members are initialised in the order they are declared, so the layers are registered before the
// window exists and before a test body builds its viewer.
class MainUserInterface : public testing::Test {
protected:
    static TCommandLine ScreenShotOptions()
    {
        TCommandLine options;
        // One request for a screenshot is enough to make a viewer that has none of the interface.
        options.ScreenShots.Requests.push_back(std::make_unique<TSingleScreenShot>(0, "shot.png"));
        return options;
    }

    bool Registered = RegisterViewerLayers();
    TTarnWindow Window;
};

TEST_F(MainUserInterface, ScreenshotsShowNoneOfIt)
{
    TViewer viewer(Window, ScreenShotOptions());
    TMainUserInterface& ui = viewer.Interface;
    // Status shown and status hidden lead to different toolbars, so neither choice may bring one
    // back here.
    for (const bool show : {true, false}) {
        ui.SetShowStatus(show);
        EXPECT_FALSE(ui.ToolbarPanel.Exists());
        EXPECT_FALSE(ui.ToolbarPanelShorter.Exists());
        EXPECT_FALSE(ui.StatusText.Exists());
        EXPECT_FALSE(ui.ButtonDonate.Exists());
    }
}

TEST_F(MainUserInterface, HiddenToolbarKeepsTheWarningsButtonAtTheTopRight)
{
    TViewer viewer(Window, {});
    TMainUserInterface& ui = viewer.Interface;
    EXPECT_FALSE(ui.ButtonWarnings.Exists());
    // More warnings than the caption counts: after 1500 it reads 1001, so the number stops growing
    // there.
    for (int i = 0; i < 1500; ++i)
        WritelnWarning("", "Unknown node");
    // Laid out once a frame, not once a warning.
    EXPECT_FALSE(ui.ButtonWarnings.Exists());
    // Plays one frame, and the button appears with it.
    Window.Container().EventUpdate();
    EXPECT_TRUE(ui.ButtonWarnings.Exists());
    EXPECT_EQ(ui.ButtonWarnings.Caption(), "1001 uyarı");

    ui.SetShowStatus(false);
    EXPECT_FALSE(ui.ToolbarPanel.Exists());
    EXPECT_FALSE(ui.StatusText.Exists());
    EXPECT_TRUE(ui.ToolbarPanelShorter.Exists());
    // The same button moves between the two groups. With the status hidden it is the sole control
    // of the shorter toolbar.
    EXPECT_EQ(ui.ButtonWarnings.Parent(), &ui.ToolbarHorizGroupShorter);
    EXPECT_EQ(ui.ToolbarHorizGroupShorter.ControlsCount(), 1);

    ui.SetShowStatus(true);
    EXPECT_TRUE(ui.ToolbarPanel.Exists());
    EXPECT_FALSE(ui.ToolbarPanelShorter.Exists());
    const TTarnHorizontalGroup& group = ui.ToolbarHorizGroup;
    // Back in the full toolbar the button has to be last again, right after the animations button,
    // and not where a plain rebuild might drop it.
    ASSERT_EQ(&group.Controls(group.ControlsCount() - 1), &ui.ButtonWarnings);
    EXPECT_EQ(&group.Controls(group.ControlsCount() - 2), &ui.ButtonAnimations);
}

TEST_F(MainUserInterface, ToolbarKeepsClearOfTheDonateButtonInANarrowWindow)
{
    Window.Visible = false;
    Window.SetWidth(1024);
    Window.SetHeight(640);
    TViewer viewer(Window, {});
    viewer.Open();
    TMainUserInterface& ui = viewer.Interface;
    // The warnings bring their button into the toolbar, which makes it wider and the space harder
    // to keep.
    for (int i = 0; i < 100; ++i)
        WritelnWarning("", "Unknown node");
    Window.Container().EventUpdate();
    ASSERT_TRUE(ui.ButtonWarnings.Exists());
    // Touching edges are allowed, overlapping ones are not. The font scale below 1 shows that the
    // room was won by shrinking the buttons.
    EXPECT_LE(ui.ToolbarHorizGroup.RenderRect().Right(), ui.ButtonDonate.RenderRect().Left);
    EXPECT_LT(ui.ButtonAnimations.FontScale(), 1);

    // A wide window has them at their size.
    Window.SetWidth(1600);
    // The resize is reported by hand, and the update after it lays the toolbar out for the new
    // width.
    Window.Container().EventResize();
    Window.Container().EventUpdate();
    EXPECT_EQ(ui.ButtonAnimations.FontScale(), 1);
    EXPECT_EQ(ui.NavigationButtons[0]->PaddingHorizontal(), 10);
    EXPECT_LE(ui.ToolbarHorizGroup.RenderRect().Right(), ui.ButtonDonate.RenderRect().Left);
}

TEST_F(MainUserInterface, NavigationButtonsChooseForEveryViewportAndShowTheChoice)
{
    TViewer viewer(Window, {});
    TMainUserInterface& ui = viewer.Interface;
    std::vector<std::string> captions;
    for (const auto& button : ui.NavigationButtons)
        captions.push_back(button->Caption());
    EXPECT_THAT(captions, testing::ElementsAre("İncele", "Uç", "Yürü", "2B"));

    // Index 2 is the walk button, by the order of the captions checked above.
    ui.NavigationButtons[2]->DoClick();
    for (const auto& viewport : viewer.Viewports.Extra())
        EXPECT_EQ(viewport->NavigationType(), TNavigationType::ntWalk);
    for (const auto& button : ui.NavigationButtons)
        EXPECT_EQ(button->Pressed(), button->NavigationType() == untWalk);

    // No button stands for untNone, so choosing it has to release the one that was pressed.
    viewer.EventsHandler.ClickNavigationTypeButton(untNone);
    for (const auto& button : ui.NavigationButtons)
        EXPECT_FALSE(button->Pressed());
}

TEST_F(MainUserInterface, CollisionsButtonBuildsTheOctreeThatPickingNeeds)
{
    TViewer viewer(Window, {});
    TMainUserInterface& ui = viewer.Interface;
    // A new viewer collides, so the first switch turns collisions off. It goes through the handler
    // and the second through the button, and both must leave the button's pressed state equal to
    // the scene's.
    viewer.EventsHandler.ClickButtonCollisions();
    EXPECT_FALSE(viewer.Scene.Collides);
    EXPECT_FALSE(ui.ButtonCollisions.Pressed());
    ui.ButtonCollisions.DoClick();
    EXPECT_TRUE(viewer.Scene.Collides);
    EXPECT_TRUE(ui.ButtonCollisions.Pressed());
    EXPECT_TRUE(viewer.Scene.PreciseCollisions());
}

TEST_F(MainUserInterface, NumberKeysLookAlongTheAxes)
{
    TViewer viewer(Window, {});
    ASSERT_TRUE(viewer.LoadScene(FixturePath("../examples/pyramid.x3dv")));
    TTarnCamera& camera = *viewer.MainViewport.Camera();
    const TBox3D box = viewer.Scene.BoundingBox();
    // Calls the viewport's handler directly. The key is expected to stay unhandled even when it
    // starts a camera move.
    const auto press = [&](TKey key, TModifierKeys modifiers) {
        bool handled = false;
        viewer.MainViewport.OnPress(viewer.MainViewport, InputKey({}, key, "", modifiers), handled);
        EXPECT_FALSE(handled);
    };

    // Shift with the numpad key, or added to Ctrl, must not count as the shortcut. This is tried
    // first, while no animation can be left from an accepted key.
    press(TKey::keyNumpad7, TModifierKey::mkShift);
    press(TKey::key7, TModifierKeys{TModifierKey::mkCtrl} + TModifierKey::mkShift);
    EXPECT_FALSE(camera.Animation());

    press(TKey::key7, TModifierKey::mkCtrl);
    EXPECT_TRUE(camera.Animation());
    const TViewVectors bottom = CameraViewpointForWholeScene(box, 1, 2, true, false);
    EXPECT_EQ(camera.GravityUp(), bottom.Up);
    // The first update gives the animation its starting time and the second comes one second
    // later, by when the camera must look along the target direction.
    const TTimerResult start = Timer();
    Window.Container().EventUpdate(start);
    Window.Container().EventUpdate({start.Value + TimerFrequency});
    EXPECT_NEAR((camera.WorldView().Direction - bottom.Direction).Length(), 0, 1e-5);
    // The numpad key works without a modifier. The up vector is compared without a frame in
    // between, so it has to change at the press itself.
    press(TKey::keyNumpad1, {});
    EXPECT_EQ(camera.GravityUp(), CameraViewpointForWholeScene(box, 2, 1, false, true).Up);
}

TEST_F(MainUserInterface, AModelThatCannotBeReadKeepsTheWarningsOfTheOneShown)
{
    const TTemporaryFolder folder;
    // The unknown node does not stop the load. It leaves a warning, which is what brings the
    // button up.
    const std::string model = folder.Write("odd.x3dv", "#X3D V3.2 utf8\nPROFILE Interchange\nOddNode { }\n");
    Window.Visible = false;
    TViewer viewer(Window, {});
    viewer.Open();
    ASSERT_TRUE(viewer.LoadScene(model));
    Window.Container().EventUpdate();
    TTarnButton& button = viewer.Interface.ButtonWarnings;
    ASSERT_TRUE(button.Exists());
    // A copy, to compare with the button after the failed load.
    const std::string caption = button.Caption();

    // The error is answered while the window goes on drawing frames.
    Window.Post(TKeyDownEvent{TKey::keyEnter, "\r"});
    EXPECT_FALSE(viewer.LoadScene(folder.Path("missing.x3dv")));
    Window.Container().EventUpdate();
    EXPECT_TRUE(button.Exists());
    EXPECT_EQ(button.Caption(), caption);
    EXPECT_EQ(viewer.SceneUrl, model);
}

TEST_F(MainUserInterface, TheDonateButtonGivesWayOnlyWhereTheToolbarCannotShrinkEnough)
{
    // At 400 the donate button is hidden, at 1024 and 1600 it stays. Each width gets a window and
    // viewer of its own, so no layout carries over from the one before.
    for (const auto& [width, shown] : {std::pair(400, false), {1024, true}, {1600, true}}) {
        TTarnWindow window;
        window.Visible = false;
        window.SetWidth(width);
        window.SetHeight(400);
        TViewer viewer(window, {});
        viewer.Open();
        window.Container().EventUpdate();
        EXPECT_EQ(viewer.Interface.ButtonDonate.Exists(), shown) << width;
    }
}

} // namespace
} // namespace tarn
