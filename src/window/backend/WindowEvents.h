#pragma once

#include "input/Keys.h"
#include "input/Mouse.h"

#include <variant>

// What a back end tells a window. Positions and sizes are in pixels of the drawing area, from its top left corner.

namespace tarn {

struct TPixelPosition {
    int X = 0;
    int Y = 0;
};

struct TPixelSize {
    int Width = 0;
    int Height = 0;
};

/// A held key repeats this, with no release in between. Text from an input method has no key.
struct TKeyDownEvent {
    TKey Key = TKey::keyNone;
    std::string KeyString;
};

struct TKeyUpEvent {
    TKey Key = TKey::keyNone;
    /// Only for a key that has no `TKey`: the character that its press gave.
    std::string KeyString;
};

struct TMouseButtonEvent {
    TPixelPosition Position;
    TTarnMouseButton Button = TTarnMouseButton::buttonLeft;
    bool Pressed = false;
};

struct TMouseMoveEvent {
    TPixelPosition Position;
    TTarnMouseButtons Held;
};

struct TMouseWheelEvent {
    /// 1 for a notch away from the user, or to the right.
    float Scroll = 0;
    bool Vertical = true;
};

struct TResizeEvent {
    TPixelSize Size;
};

struct TMoveEvent {
    /// On the screen.
    TPixelPosition Position;
};

struct TFocusEvent {
    bool Focused = false;
};

struct TExposeEvent {};
struct TCloseRequestEvent {};
struct TMenuOpenEvent {};

struct TMenuClickEvent {
    /// The item may be gone by the time this is handled.
    uint64_t EntryId = 0;
};

using TWindowEvent =
    std::variant<TKeyDownEvent, TKeyUpEvent, TMouseButtonEvent, TMouseMoveEvent, TMouseWheelEvent, TResizeEvent,
                 TMoveEvent, TFocusEvent, TExposeEvent, TCloseRequestEvent, TMenuOpenEvent, TMenuClickEvent>;

} // namespace tarn
