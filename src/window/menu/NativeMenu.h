#pragma once

#include "window/backend/WindowBackend.h"

namespace tarn {

class TMenu;

/// What the menu bar of this main menu is to show.
std::vector<TNativeMenuEntry> NativeMenuBar(const TMenu& mainMenu);

} // namespace tarn
