#pragma once

namespace tarn {

/// Connects the system's clipboard, the game controllers and the 3D mouse. It opens no library, device or display.
void RegisterWindow();

} // namespace tarn
