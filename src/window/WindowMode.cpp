/*
 * Lends a window to other code for as long as an object lives, by copying its handlers, settings
 * and controls and writing them back at the end. The constructor's initializers copy the plain
 * values; SetStandardState then takes the controls and puts neutral values in place. The
 * destructor runs RestoreState before Resume, so the resize and the repeated presses find the old
 * controls and handlers.
 */
#include "window/WindowMode.h"

#include "base/Log.h"
#include "images/Image.h"
#include "ui/Container.h"
#include "ui/controls/ImageControl.h"
#include "ui/controls/RectangleControl.h"
#include "window/WindowInput.h"
#include "window/menu/Menu.h"

namespace tarn {
namespace {

std::unique_ptr<TTarnUserInterface> FrozenScreen(TTarnWindow& window)
{
    auto background = std::make_unique<TTarnUserInterface>();
    background->SetFullSize(true);

    // A W of 1 makes an opaque cover that would hide the picture, so the screen is saved only for
    // a cover that lets it through.
    const TTarnColor tint =
        Theme().InternalMessageFallbackLook ? Vector4(Theme().BackgroundOpaqueColor, 1) : Theme().BackgroundColor;
    if (tint.W != 1 && !window.Closed()) {
        auto& picture = background->Create<TTarnImageControl>();
        picture.SetStretch(true);
        picture.SetFullSize(true);
        picture.SetImage(window.SaveScreen());
        background->InsertFront(picture);
    }

    auto& cover = background->Create<TTarnRectangleControl>();
    cover.SetColor(tint);
    cover.SetFullSize(true);
    cover.SetInterceptInput(true);
    background->InsertFront(cover);
    return background;
}

} // namespace

TGLMode::TGLMode(TTarnWindow& window)
    : FWindow(window), FOldRect(window.Rect()), FOldMenuClick(window.OnMenuClick),
      FOldMenuItemClick(window.OnMenuItemClick), FOldCloseQuery(window.OnCloseQuery), FOldCaption(window.Caption()),
      FOldUserData(window.UserData), FOldAutoRedisplay(window.AutoRedisplay()), FOldMainMenu(window.MainMenu()),
      FOldMainMenuEnabled(FOldMainMenu && FOldMainMenu->Enabled()), FOldCursor(window.Cursor()),
      FOldSwapFullScreenKey(window.SwapFullScreen_Key), FOldCloseKeyString(window.Close_KeyString)
{
    Check(!window.Closed(), "TGLMode.Create cannot be called on a closed TarnWindow.");
    // Comes before SetStandardState, while the window still has its own controls and handlers.
    window.ReleaseAllKeysAndMouse();
    SetStandardState();
    window.Invalidate();
}

TGLMode::~TGLMode()
{
    // An exception that left the destructor would end the program, so it is only logged.
    try {
        RestoreState();
        if (!FWindow.Closed())
            Resume();
    } catch (const std::exception& error) {
        WritelnWarning("Window", ExceptMessage(error));
    }
}

void TGLMode::SetStandardState()
{
    FWindow.Controls().BeginDisableContextOpenClose();
    FOldControls.Assign(FWindow.Controls());

    FWindow.OnMenuClick = nullptr;
    FWindow.OnMenuItemClick = nullptr;
    FWindow.OnCloseQuery = [](TTarnContainer&) {};
    FWindow.UserData = nullptr;
    FWindow.SetAutoRedisplay(false);
    if (FOldMainMenu)
        FOldMainMenu->SetEnabled(false);
    FWindow.SetCursor(TMouseCursor::mcDefault);
    FWindow.SwapFullScreen_Key = TKey::keyNone;
    FWindow.Close_KeyString.clear();
}

void TGLMode::RestoreState()
{
    FWindow.OnMenuClick = FOldMenuClick;
    FWindow.OnMenuItemClick = FOldMenuItemClick;
    FWindow.OnCloseQuery = FOldCloseQuery;
    FWindow.SetCaption(FOldCaption);
    FWindow.UserData = FOldUserData;
    FWindow.SetAutoRedisplay(FOldAutoRedisplay);
    if (FOldMainMenu) {
        FWindow.SetMainMenu(FOldMainMenu);
        FOldMainMenu->SetEnabled(FOldMainMenuEnabled);
    }
    FWindow.SetCursor(FOldCursor);
    FWindow.SwapFullScreen_Key = FOldSwapFullScreenKey;
    FWindow.Close_KeyString = FOldCloseKeyString;

    FWindow.MakeCurrent();
    FWindow.Controls().Assign(FOldControls);
    FWindow.Controls().EndDisableContextOpenClose();
}

void TGLMode::Resume()
{
    // The old controls were out of the window during the mode, so a change of size since the
    // constructor is announced to them now.
    if (FWindow.Rect() != FOldRect)
        FWindow.Container().EventResize();

    for (const TTarnMouseButton button : AllMouseButtons)
        if (FakeMouseDown && FWindow.MousePressed().Contains(button))
            TWindowInput(FWindow).SendButton(FWindow.MousePosition(), button, true);

    FWindow.Invalidate();
    FWindow.Fps().ZeroNextSecondsPassed();
}

// The member order matters: FBackground is built before FMode, so the picture is saved while the
// window's own controls are still in it. FMode is also destroyed first, which puts the old
// controls back before the background goes.
TGLModeFrozenScreen::TGLModeFrozenScreen(TTarnWindow& window) : FBackground(FrozenScreen(window)), FMode(window)
{
    window.Controls().InsertFront(*FBackground);
}

} // namespace tarn
