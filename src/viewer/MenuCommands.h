#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>

// The commands of the main menu, a table for each menu.

namespace tarn {

class TViewer;

/// What an item of the main menu does; the item carries the number.
struct TMenuCommand {
    int Item;
    void (*Run)(TViewer& viewer);
};

/// A command for each item numbered from `Base`: item Base + I runs `TRun{}(viewer, I)`. Not `consteval`: Clang 14
/// crashes on an immediate call of it inside the immediate call of `JoinCommands`; the tables that hold its result are
/// `constexpr`, which evaluates it while compiling all the same.
template <int Base, int Count, class TRun>
constexpr std::array<TMenuCommand, Count> CommandRange(TRun)
{
    return []<int... I>(std::integer_sequence<int, I...>)
    {
        return std::array<TMenuCommand, Count>{TMenuCommand{Base + I, [](TViewer& viewer) { TRun{}(viewer, I); }}...};
    }
    (std::make_integer_sequence<int, Count>{});
}

template <size_t... N>
consteval std::array<TMenuCommand, (N + ...)> JoinCommands(const std::array<TMenuCommand, N>&... parts)
{
    std::array<TMenuCommand, (N + ...)> all{};
    size_t next = 0;
    ((std::ranges::copy(parts, all.begin() + next), next += N), ...);
    return all;
}

std::span<const TMenuCommand> FileMenuCommands();
std::span<const TMenuCommand> ViewMenuCommands();
std::span<const TMenuCommand> NavigationMenuCommands();
std::span<const TMenuCommand> ViewpointsMenuCommands();
std::span<const TMenuCommand> AnimationMenuCommands();
std::span<const TMenuCommand> EditMenuCommands();
std::span<const TMenuCommand> ClipboardMenuCommands();
std::span<const TMenuCommand> ScreenMenuCommands();
std::span<const TMenuCommand> HelpMenuCommands();
/// Those of all menus that act on the selected triangle.
std::span<const TMenuCommand> SelectionCommands();

/// A long text, with a choice to copy it to the clipboard.
void MessageReport(TViewer& viewer, const std::string& text);

} // namespace tarn
