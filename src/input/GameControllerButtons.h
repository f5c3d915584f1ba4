#pragma once

#include <string>

namespace tarn {

enum class TGameControllerButton {
    gbNorth,
    gbEast,
    gbSouth,
    gbWest,
    gbLeftBumper,
    gbRightBumper,
    gbLeftStickClick,
    gbRightStickClick,
    gbDPadUp,
    gbDPadRight,
    gbDPadDown,
    gbDPadLeft,
    gbView,
    gbMenu,
    gbGuide,
    gbShare,
};

/// What a button means in menus; that differs from one controller to another.
enum class TGameControllerButtonMeaning { gmNone, gmConfirm, gmCancel };

struct TGameControllerPressRelease {
    TGameControllerButton Button = TGameControllerButton::gbNorth;
    TGameControllerButtonMeaning Meaning = TGameControllerButtonMeaning::gmNone;
    /// What is printed on the button.
    std::string Caption;
    int ControllerIndex = 0;
};

} // namespace tarn
