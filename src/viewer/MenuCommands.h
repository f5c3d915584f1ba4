#pragma once

#include <span>

// The commands of the main menu, a table for each menu.

namespace tarn {

class TViewer;

/// What an item of the main menu does; the item carries the number.
struct TMenuCommand {
    int Item;
    void (*Run)(TViewer& viewer);
};

std::span<const TMenuCommand> FileMenuCommands();
std::span<const TMenuCommand> ScreenMenuCommands();

} // namespace tarn
