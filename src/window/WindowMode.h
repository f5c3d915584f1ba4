#pragma once

#include "ui/UserInterface.h"
#include "window/Window.h"

namespace tarn {

/// Lends an open window to a modal routine. It releases all held keys and buttons, takes the controls out, and switches
/// off the menu, the handlers and closing; its end puts all that back.
class TGLMode {
public:
    /// Raises ECheckFailed for a closed window.
    explicit TGLMode(TTarnWindow& window);
    ~TGLMode();

    /// Whether the end presses again the mouse buttons that are held then.
    bool FakeMouseDown = false;

private:
    void SetStandardState();
    void RestoreState();
    void Resume();

    TTarnWindow& FWindow;
    TRectangle FOldRect;
    decltype(TTarnWindow::OnMenuClick) FOldMenuClick;
    decltype(TTarnWindow::OnMenuItemClick) FOldMenuItemClick;
    decltype(TTarnWindow::OnCloseQuery) FOldCloseQuery;
    std::string FOldCaption;
    void* FOldUserData;
    bool FOldAutoRedisplay;
    TObserver<TMenu> FOldMainMenu;
    bool FOldMainMenuEnabled;
    TMouseCursor FOldCursor;
    TKey FOldSwapFullScreenKey;
    std::string FOldCloseKeyString;
    TInternalChildrenControls FOldControls;
};

/// A mode that shows a dimmed picture of what the window showed before it.
class TGLModeFrozenScreen {
public:
    explicit TGLModeFrozenScreen(TTarnWindow& window);

    TTarnUserInterface& BackgroundControls() { return *FBackground; }

private:
    std::unique_ptr<TTarnUserInterface> FBackground;
    TGLMode FMode;
};

} // namespace tarn
