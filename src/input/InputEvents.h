#pragma once

#include "input/GameControllerButtons.h"
#include "input/Keys.h"
#include "input/Mouse.h"
#include "math/Vector.h"

namespace tarn {

enum class TInputPressReleaseType { itKey, itMouseButton, itMouseWheel, itGameController };

/// A press or release of a key, a mouse button or a controller's button, or a turn of the wheel.
struct TInputPressRelease {
    /// Decides which of the groups below counts.
    TInputPressReleaseType EventType = TInputPressReleaseType::itKey;
    /// Of the pointer, in container pixels.
    TVector2 Position;
    TModifierKeys ModifiersDown;

    /// keyNone when only the KeyString tells the key.
    TKey Key = TKey::keyNone;
    std::string KeyString;
    /// The key was held already, and this is its automatic repeat.
    bool KeyRepeated = false;

    TTarnMouseButton MouseButton = TTarnMouseButton::buttonLeft;
    TFingerIndex FingerIndex = 0;

    /// Positive for up or left.
    float MouseWheelScroll = 0;
    bool MouseWheelVertical = false;

    TGameControllerPressRelease Controller;

    /// mwNone for events of other kinds.
    TMouseWheelDirection MouseWheel() const;
    char32_t KeyCharacter() const { return KeyStringCharacter(KeyString); }

    /// No event is keyNone, or the empty key string.
    bool IsKey(TKey key) const;
    bool IsKey(TKey key, TModifierKeys exactModifiers) const { return IsKey(key) && ModifiersDown == exactModifiers; }
    bool IsKey(std::string_view keyString) const;
    bool IsMouseButton(TTarnMouseButton button) const;
    bool IsMouseWheel(TMouseWheelDirection direction) const;
    bool IsController(TGameControllerButton button) const;
    bool IsController(TGameControllerButtonMeaning meaning) const;

    std::string ToString() const;
};

/// A move of the mouse or of a finger, in container pixels.
struct TInputMotion {
    TVector2 OldPosition;
    TVector2 Position;
    /// A further delta that only some platforms report.
    TVector2 InternalWebDelta;
    /// For relative control: Position - OldPosition, except while the pointer is locked.
    TVector2 Delta;
    TTarnMouseButtons Pressed;
    TFingerIndex FingerIndex = 0;

    std::string ToString() const;
};

TInputPressRelease InputKey(TVector2 position, TKey key, std::string keyString, TModifierKeys modifiers = {});
TInputPressRelease InputMouseButton(TVector2 position, TTarnMouseButton button, TFingerIndex finger = 0,
                                    TModifierKeys modifiers = {});
TInputPressRelease InputMouseWheel(TVector2 position, float scroll, bool vertical, TModifierKeys modifiers = {});
TInputMotion InputMotion(TVector2 oldPosition, TVector2 position, TTarnMouseButtons pressed, TFingerIndex finger = 0);

} // namespace tarn
