#pragma once

#include "window/backend/WindowBackend.h"

class QWidget;

namespace tarn {

/// Makes a menu bar or a menu show the entries. What it shows already is kept, so an open menu stays open. The keys go
/// back to `view` when a menu closes.
void UpdateMenu(QWidget& menu, const std::vector<TNativeMenuEntry>& entries, TNativeWindowHost& host, QWidget& view);

} // namespace tarn
