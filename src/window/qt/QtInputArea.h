#pragma once

#include "window/backend/WindowBackend.h"

#include <QAbstractNativeEventFilter>
#include <QWidget>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tarn {

/// The widget under the OpenGL surface. The surface lets all input through to it, so that focus, menu mnemonics and
/// input methods work as they do for any widget. It posts that input to the host.
class TQtInputArea final : public QWidget, private QAbstractNativeEventFilter {
public:
    explicit TQtInputArea(TNativeWindowHost& host);

    /// Qt counts in units that may be larger than pixels.
    TPixelPosition ToPixels(QPointF point) const;
    QPoint FromPixels(TPixelPosition position) const;

    void ShowCursor(TMouseCursor cursor);

    /// Gives the presses of Shift, Ctrl and Alt that an input method took: after Qt has handled the events that came.
    void GiveTakenModifiers();

private:
    bool event(QEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    /// Sees each key's press before an input method may take it.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    void KeyPressed(const QKeyEvent& event);
    void KeyReleased(const QKeyEvent& event);
    void ButtonChanged(const QMouseEvent& event, bool pressed);
    void MouseMoved(const QMouseEvent& event);
    void WheelTurned(const QWheelEvent& event);
    void TextComposed(const QInputMethodEvent& event);
    /// Forgets the held keys, as the keys go elsewhere; the window releases those that it knows.
    void ForgetHeldKeys();

    TNativeWindowHost& FHost;
    /// The first press of each held key that has a `TKey`, by scan code, since Shift or the layout may change between
    /// a press and its release.
    std::unordered_map<uint32_t, TKeyDownEvent> FHeldKeys;
    /// The characters of held keys that have no `TKey` of their own, such as ğ, by scan code: their releases say them.
    std::unordered_map<uint32_t, std::string> FHeldCharacters;
    /// The key last pressed, from its press until its release, unless its press came here. An input method takes the
    /// presses of the keys that it composes of, as a dead key and the letter after it: what they compose is released
    /// with this key.
    std::optional<uint32_t> FComposingScanCode;
    /// Whether a key's press came from the X server, and neither its press nor its text here since.
    bool FPressUnseen = false;
    /// Modifiers held whose presses an input method took, as it does while it composes a character, and which were
    /// given in its place: their own presses, should they come later, are not given again.
    std::vector<TKey> FGivenModifiers;
};

} // namespace tarn
