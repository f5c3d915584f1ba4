#include "window/qt/QtInputArea.h"

#include "window/qt/QtKeys.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>

namespace tarn {
namespace {

constexpr std::pair<Qt::MouseButton, TTarnMouseButton> MouseButtons[] = {
    {Qt::LeftButton, TTarnMouseButton::buttonLeft},
    {Qt::MiddleButton, TTarnMouseButton::buttonMiddle},
    {Qt::RightButton, TTarnMouseButton::buttonRight},
};

Qt::CursorShape CursorShape(TMouseCursor cursor)
{
    using enum TMouseCursor;
    switch (cursor) {
    case mcNone:
    case mcForceNone: return Qt::BlankCursor;
    case mcWait: return Qt::WaitCursor;
    case mcText: return Qt::IBeamCursor;
    case mcHand: return Qt::PointingHandCursor;
    case mcResizeVertical:
    case mcResizeTop:
    case mcResizeBottom: return Qt::SizeVerCursor;
    case mcResizeHorizontal:
    case mcResizeLeft:
    case mcResizeRight: return Qt::SizeHorCursor;
    case mcResizeTopLeft:
    case mcResizeBottomRight: return Qt::SizeFDiagCursor;
    case mcResizeTopRight:
    case mcResizeBottomLeft: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

TQtInputArea::TQtInputArea(TNativeWindowHost& host) : FHost(host)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled);
    setContextMenuPolicy(Qt::PreventContextMenu);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TPixelPosition TQtInputArea::ToPixels(QPointF point) const
{
    const QPoint pixels = (point * devicePixelRatio()).toPoint();
    return {pixels.x(), pixels.y()};
}

QPoint TQtInputArea::FromPixels(TPixelPosition position) const
{
    return (QPointF(position.X, position.Y) / devicePixelRatio()).toPoint();
}

void TQtInputArea::ShowCursor(TMouseCursor cursor)
{
    setCursor(CursorShape(cursor));
}

bool TQtInputArea::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: KeyPressed(*static_cast<QKeyEvent*>(event)); return true;
    case QEvent::KeyRelease: KeyReleased(*static_cast<QKeyEvent*>(event)); return true;
    // A widget gets the second press of a double click under this name only.
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonPress: ButtonChanged(*static_cast<QMouseEvent*>(event), true); return true;
    case QEvent::MouseButtonRelease: ButtonChanged(*static_cast<QMouseEvent*>(event), false); return true;
    case QEvent::MouseMove: MouseMoved(*static_cast<QMouseEvent*>(event)); return true;
    case QEvent::Wheel: WheelTurned(*static_cast<QWheelEvent*>(event)); return true;
    case QEvent::InputMethod: TextComposed(*static_cast<QInputMethodEvent*>(event)); return true;
    case QEvent::WindowActivate: FHost.Post(TFocusEvent{true}); break;
    case QEvent::WindowDeactivate:
        FHost.Post(TFocusEvent{false});
        ForgetHeldKeys();
        break;
    case QEvent::FocusOut:
        // A tap on Alt opens no menu, yet the bar gets the releases from then on.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason)
            FHost.Post(TMenuOpenEvent{});
        ForgetHeldKeys();
        break;
    default: break;
    }
    return QWidget::event(event);
}

QVariant TQtInputArea::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle)
        return QRect(FromPixels(FHost.InputMethodPosition()), QSize(1, 1));
    return QWidget::inputMethodQuery(query);
}

bool TQtInputArea::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto& event = *static_cast<const xcb_generic_event_t*>(message);
    // The high bit tells an event that a client sent.
    const uint8_t type = event.response_type & ~0x80;
    const uint32_t scanCode = reinterpret_cast<const xcb_key_press_event_t&>(event).detail;
    if (type == XCB_KEY_PRESS) {
        FComposingScanCode = scanCode;
        FPressUnseen = true;
    } else if (type == XCB_KEY_RELEASE && FComposingScanCode == scanCode)
        FComposingScanCode.reset();
    return false;
}

void TQtInputArea::KeyPressed(const QKeyEvent& event)
{
    FComposingScanCode.reset();
    FPressUnseen = false;
    // A letter with Alt that opens a menu is the menu bar's shortcut, and never comes here; the others are the
    // scene's, as with Ctrl. Should a tap on Alt give the bar the focus, the release comes as the bar takes the keys.
    TKeyDownEvent press = TranslateKey(event);
    const uint32_t scanCode = event.nativeScanCode();
    if (press.Key != TKey::keyNone && std::erase(FGivenModifiers, press.Key) != 0) {
        FHeldKeys.try_emplace(scanCode, press);
        return;
    }
    // A held key repeats what its press gave, though Shift or the layout changed meanwhile: what the view heard
    // pressed is what its release says, and no release comes before the key's own.
    if (const auto held = FHeldKeys.find(scanCode); held != FHeldKeys.end())
        press = held->second;
    else if (press.Key != TKey::keyNone)
        FHeldKeys.emplace(scanCode, press);
    else if (!press.KeyString.empty())
        press.KeyString = FHeldCharacters.try_emplace(scanCode, press.KeyString).first->second;
    if (press.Key != TKey::keyNone || !press.KeyString.empty())
        FHost.Post(std::move(press));
}

void TQtInputArea::KeyReleased(const QKeyEvent& event)
{
    if (event.isAutoRepeat())
        return;

    // A modifier given in place of its press is released by whichever key of it is released.
    std::erase(FGivenModifiers, TranslateKey(event).Key);
    // A key or a character that two keys give, as both Shift keys do, is held until the last of them is let go.
    // A key held after it composed a character types itself as it repeats: the release is of both.
    auto character = FHeldCharacters.extract(event.nativeScanCode());
    if (character &&
        !std::ranges::any_of(FHeldCharacters, [&](const auto& each) { return each.second == character.mapped(); }))
        FHost.Post(TKeyUpEvent{TKey::keyNone, std::move(character.mapped())});
    const auto held = FHeldKeys.extract(event.nativeScanCode());
    if (!held && character)
        return;
    const TKey key = held ? held.mapped().Key : TranslateKey(event).Key;
    if (!std::ranges::any_of(FHeldKeys, [key](const auto& each) { return each.second.Key == key; }))
        FHost.Post(TKeyUpEvent{key});
}

void TQtInputArea::GiveTakenModifiers()
{
    // An input method that composes takes the presses of all keys, modifiers too, until the character is made, and
    // leaves their releases to Qt: the server is asked which modifiers are held then, and only then. A press for
    // another window, a menu or a dialog of Qt's is theirs, as its release is.
    if (!std::exchange(FPressUnseen, false) || !hasFocus() || !isActiveWindow() || QApplication::activePopupWidget())
        return;
    constexpr std::pair<Qt::KeyboardModifier, TKey> Modifiers[] = {
        {Qt::ShiftModifier, TKey::keyShift}, {Qt::ControlModifier, TKey::keyCtrl}, {Qt::AltModifier, TKey::keyAlt}};
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    for (const auto& [modifier, modifierKey] : Modifiers) {
        // A lambda may not take a structured binding in every compiler the project builds with.
        const TKey key = modifierKey;
        const bool known = std::ranges::find(FGivenModifiers, key) != FGivenModifiers.end() ||
                           std::ranges::any_of(FHeldKeys, [key](const auto& each) { return each.second.Key == key; });
        if (held.testFlag(modifier) && !known) {
            FGivenModifiers.push_back(key);
            FHost.Post(TKeyDownEvent{key, {}});
        }
    }
}

void TQtInputArea::ForgetHeldKeys()
{
    FComposingScanCode.reset();
    FPressUnseen = false;
    FGivenModifiers.clear();
    FHeldKeys.clear();
    for (auto& [scanCode, character] : FHeldCharacters)
        FHost.Post(TKeyUpEvent{TKey::keyNone, std::move(character)});
    FHeldCharacters.clear();
}

void TQtInputArea::ButtonChanged(const QMouseEvent& event, bool pressed)
{
    for (const auto& [qtButton, button] : MouseButtons)
        if (event.button() == qtButton)
            FHost.Post(TMouseButtonEvent{ToPixels(event.position()), button, pressed});
}

void TQtInputArea::MouseMoved(const QMouseEvent& event)
{
    TTarnMouseButtons held;
    for (const auto& [qtButton, button] : MouseButtons)
        held.Set(button, event.buttons().testFlag(qtButton));
    FHost.Post(TMouseMoveEvent{ToPixels(event.position()), held});
}

void TQtInputArea::WheelTurned(const QWheelEvent& event)
{
    constexpr float Notch = QWheelEvent::DefaultDeltasPerStep;
    const QPoint delta = event.angleDelta();
    if (delta.y() != 0)
        FHost.Post(TMouseWheelEvent{delta.y() / Notch, true});
    if (delta.x() != 0)
        FHost.Post(TMouseWheelEvent{-delta.x() / Notch, false});
}

void TQtInputArea::TextComposed(const QInputMethodEvent& event)
{
    if (event.commitString().isEmpty())
        return;
    std::string text = event.commitString().toStdString();
    // Shift held for a capital after a dead key is held before the character, as it is for a plain capital.
    GiveTakenModifiers();
    FHost.Post(TKeyDownEvent{TKey::keyNone, text});
    // Text that no held key typed, such as a word chosen from a list, is released at once.
    if (!FComposingScanCode || !FHeldCharacters.try_emplace(*FComposingScanCode, text).second)
        FHost.Post(TKeyUpEvent{TKey::keyNone, std::move(text)});
}

} // namespace tarn
