#pragma once

#include "input/InputEvents.h"
#include "window/backend/WindowEvents.h"

namespace tarn {

class TTarnContainer;
class TTarnWindow;

/// Turns the events of a back end into those of a window, its menu and its container. A visitor of TWindowEvent.
class TWindowInput {
public:
    explicit TWindowInput(TTarnWindow& window);

    void operator()(const TKeyDownEvent& event);
    void operator()(const TKeyUpEvent& event);
    void operator()(const TMouseButtonEvent& event);
    void operator()(const TMouseMoveEvent& event);
    void operator()(const TMouseWheelEvent& event);
    void operator()(const TResizeEvent& event);
    void operator()(const TMoveEvent& event);
    void operator()(const TFocusEvent& event);
    void operator()(TExposeEvent);
    void operator()(TCloseRequestEvent);
    void operator()(TMenuOpenEvent);
    void operator()(const TMenuClickEvent& event);

    /// For when the releases will go elsewhere: to another window, a menu or a dialog.
    void ReleaseAllKeysAndMouse();
    void SendButton(const TVector2& position, TTarnMouseButton button, bool pressed);

private:
    /// Whether a shortcut of the menu took the press.
    bool RunShortcut(const TKeyDownEvent& event);

    TTarnWindow& FWindow;
    TTarnContainer& FContainer;
};

constexpr TTarnMouseButton AllMouseButtons[] = {TTarnMouseButton::buttonLeft, TTarnMouseButton::buttonMiddle,
                                                TTarnMouseButton::buttonRight, TTarnMouseButton::buttonExtra1,
                                                TTarnMouseButton::buttonExtra2};

} // namespace tarn
