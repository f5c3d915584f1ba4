#pragma once

#include <string>

namespace tarn {

class TTarnUserInterface;

/// Asks the platform for its keyboard, and has the control take all input meanwhile.
void ShowOnScreenKeyboard(TTarnUserInterface& control, const std::string& text, bool password);

/// Does nothing unless the keyboard is shown for that control.
void HideOnScreenKeyboard(TTarnUserInterface& control);

} // namespace tarn
