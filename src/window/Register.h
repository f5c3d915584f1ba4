#pragma once

namespace tarn {

/// Connects the system's clipboard, the game controllers and the 3D mouse. It opens no library, device or display.
/// From here until the first window opens, reading a file gives a warning, unless the program sets FileAccessSafe.
void RegisterWindow();

} // namespace tarn
