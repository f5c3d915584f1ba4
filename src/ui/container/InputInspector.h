#pragma once

#include "ui/UserInterface.h"

namespace tarn {

/// How the user opens and closes the inspector. Neither way is on, until the application initializes for debugging.
class TInputInspector {
public:
    TKey Key = TKey::keyNone;
    /// Exactly these must be held.
    TModifierKeys KeyModifiers;

    /// That many fingers, held for that many seconds; 0 fingers is off.
    uint32_t PressFingers = 0;
    double PressTime = 1;

    bool IsEvent(const TInputPressRelease& event) const { return event.IsKey(Key, KeyModifiers); }
    /// To be asked once in each update; true in the one that completes the gesture.
    bool IsPressed(const TTarnContainer& container, float secondsPassed);

    std::string ToString() const;

private:
    double FPressedTime = 0;
};

/// Shared by all containers.
extern TInputInspector InputInspector;

/// Set by the layer that has an inspector; without it, toggling does nothing.
extern std::function<std::unique_ptr<TTarnUserInterface>()> OnCreateInspector;

} // namespace tarn
