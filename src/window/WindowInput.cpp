/*
 * Applies one back end event at a time to the window, its menu and its container. Key presses are
 * recorded first, then offered to the menu's shortcuts, then to the container, and last to the
 * window's own keys. Positions are converted from top left to bottom left pixels on the way. The
 * container's record of held keys and buttons decides which releases are sent, so that a press
 * which ended elsewhere can be made good.
 */
#include "window/WindowInput.h"

#include "base/Log.h"
#include "base/url/FileMonitor.h"
#include "ui/Container.h"
#include "window/Window.h"
#include "window/menu/MenuItem.h"

namespace tarn {

TWindowInput::TWindowInput(TTarnWindow& window) : FWindow(window), FContainer(window.Container())
{
    // Handlers may reach controls that use OpenGL, so this window's context is made current before
    // any event is handled.
    window.MakeCurrent();
}

void TWindowInput::operator()(const TKeyDownEvent& event)
{
    TKeysPressed& pressed = FContainer.Pressed();
    TInputPressRelease press = InputKey(FContainer.MousePosition(), event.Key, event.KeyString, pressed.Modifiers());
    // Must be worked out before KeyDown, after which every press would look repeated. An event
    // with both a key and a string counts as repeated only if both were already held; a part that
    // is absent does not count against it.
    press.KeyRepeated = (event.Key == TKey::keyNone || pressed[event.Key]) &&
                        (event.KeyString.empty() || pressed.Strings(event.KeyString));
    pressed.KeyDown(event.Key, event.KeyString);
    // A press that the menu takes stays recorded as held, so the container still gets the release
    // of a named key whose press it never saw.
    if (RunShortcut(event))
        return;

    FContainer.EventPress(press);
    // These run whatever the container did with the press. If both settings name the same key,
    // closing wins.
    if (press.IsKey(FWindow.Close_KeyString))
        FWindow.Close();
    else if (press.IsKey(FWindow.SwapFullScreen_Key))
        FWindow.SwapFullScreen();
}

bool TWindowInput::RunShortcut(const TKeyDownEvent& event)
{
    const TMenu* menu = FWindow.MainMenu();
    // A disabled main menu leaves its shortcuts to the container as ordinary presses.
    if (!menu || !menu->Enabled())
        return false;

    const TModifierKeys held = FContainer.Pressed().Modifiers();
    TMenuItem* match =
        menu->FindItem([&](const TMenuItem& item) { return item.KeyMatches(event.Key, event.KeyString, held); });
    if (!match)
        return false;
    // The click may change the menu, and the item with it.
    const bool taken = !match->ShortcutReachesTheView;
    FWindow.DoMenuClick(*match);
    return taken;
}

void TWindowInput::operator()(const TKeyUpEvent& event)
{
    TKeysPressed& pressed = FContainer.Pressed();
    // A key that has no name of its own is released by the character that its press gave, once: the view may have
    // been given its release already, as it lost the keys.
    if (event.Key == TKey::keyNone) {
        if (pressed.KeyUp(event.KeyString))
            FContainer.EventRelease(
                InputKey(FContainer.MousePosition(), TKey::keyNone, event.KeyString, pressed.Modifiers()));
        return;
    }
    // Drops the release of a key that is not held, such as one already let go by
    // ReleaseAllKeysAndMouse, which relies on this check as it goes through all the keys.
    if (!pressed[event.Key])
        return;

    // The string comes from the record of the press, not from the event, so press and release
    // agree even if the modifiers changed in between.
    std::string keyString = pressed.KeyUp(event.Key);
    FContainer.EventRelease(InputKey(FContainer.MousePosition(), event.Key, std::move(keyString), pressed.Modifiers()));
}

void TWindowInput::SendButton(const TVector2& position, TTarnMouseButton button, bool pressed)
{
    const TInputPressRelease event = InputMouseButton(position, button, 0, FContainer.Pressed().Modifiers());
    if (pressed)
        FContainer.EventPress(event);
    else
        FContainer.EventRelease(event);
}

void TWindowInput::operator()(const TMouseButtonEvent& event)
{
    SendButton(FWindow.LeftTopToTarn(event.Position), event.Button, event.Pressed);
}

void TWindowInput::operator()(const TMouseMoveEvent& event)
{
    const TVector2 position = FWindow.LeftTopToTarn(event.Position);
    // If the event holds the left button and the container holds none, a left press is sent at the
    // new position. This comes before the motion, which reads the container's buttons afterwards.
    if (event.Held != FContainer.MousePressed()) {
        WritelnLog("Container.MousePressed not up-to-date with window events when calling DoMotion. This may happen if "
                   "you press/release mouse buttons when a dialog (like FileDialog) is open. Synchronizing.");
        for (const TTarnMouseButton button : AllMouseButtons)
            if (event.Held.Contains(button) != FContainer.MousePressed().Contains(button))
                SendButton(position, button, event.Held.Contains(button));
    }
    FContainer.EventMotion(InputMotion(FContainer.MousePosition(), position, FContainer.MousePressed()));
}

void TWindowInput::operator()(const TMouseWheelEvent& event)
{
    // Motion that is still collected goes out first, so that the container sees the wheel turn
    // after the moves that preceded it.
    FContainer.FlushCollectedMotion();
    FContainer.EventPress(
        InputMouseWheel(FContainer.MousePosition(), event.Scroll, event.Vertical, FContainer.Pressed().Modifiers()));
}

void TWindowInput::operator()(const TResizeEvent& event)
{
    // A report of the size already known is ignored and leaves FExpectsNewSize set. The first
    // differing size uses the flag up, so later ones count as ordinary resizes.
    if (event.Size.Width != FWindow.FRealSize.Width || event.Size.Height != FWindow.FRealSize.Height)
        FWindow.DoResize(event.Size, std::exchange(FWindow.FExpectsNewSize, false));
}

void TWindowInput::operator()(const TMoveEvent& event)
{
    FWindow.FLeft = event.Position.X;
    FWindow.FTop = event.Position.Y;
}

void TWindowInput::operator()(const TFocusEvent& event)
{
    // Stores the new state and compares it with the old one, so a repeated report does nothing.
    // The state has to be stored before the pointer grab is updated.
    if (std::exchange(FWindow.FFocused, event.Focused) == event.Focused)
        return;

    FContainer.PointerLock().InternalIgnoreNextMotion();
    FWindow.UpdatePointerGrab();
    if (event.Focused)
        FileMonitor().CheckChanges();
    else
        ReleaseAllKeysAndMouse();
}

void TWindowInput::operator()(TExposeEvent)
{
    FWindow.Invalidate();
}

void TWindowInput::operator()(TCloseRequestEvent)
{
    FWindow.DoCloseQuery();
}

void TWindowInput::operator()(TMenuOpenEvent)
{
    ReleaseAllKeysAndMouse();
}

void TWindowInput::operator()(const TMenuClickEvent& event)
{
    // The platform may have toggled a check mark on its own.
    FWindow.InternalMenuChanged();

    // The item is looked up by number when the click is handled, so a click on an entry that the
    // menu no longer has is ignored.
    if (const TMenu* menu = FWindow.MainMenu())
        if (TMenuItem* clicked = menu->FindItem([&](const TMenuItem& item) { return item.Id() == event.EntryId; }))
            FWindow.DoMenuClick(*clicked);
}

void TWindowInput::ReleaseAllKeysAndMouse()
{
    // Named keys go through the usual key release, which passes over those not held. Keys without
    // a name cannot be reached by this loop and follow from their recorded strings, then the
    // buttons at the last known position.
    for (size_t key = 0; key < KeyCount; ++key)
        (*this)(TKeyUpEvent{static_cast<TKey>(key)});
    TKeysPressed& pressed = FContainer.Pressed();
    for (std::string& keyString : pressed.ReleaseUnnamedKeys())
        FContainer.EventRelease(
            InputKey(FContainer.MousePosition(), TKey::keyNone, std::move(keyString), pressed.Modifiers()));
    for (const TTarnMouseButton button : AllMouseButtons)
        if (FContainer.MousePressed().Contains(button))
            SendButton(FContainer.MousePosition(), button, false);
    FContainer.PointerLock().InternalIgnoreNextMotion();
}

} // namespace tarn
