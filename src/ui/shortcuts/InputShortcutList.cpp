/*
 * Holds the process-wide shortcut lists and keeps a list free of conflicts when it is loaded. The
 * lists sit in one TGlobalShortcuts, which InputsAll and InputsGroup reach into, and SortGroups
 * rebuilds the groups from the full list. Loading has a fixed order: check the current triggers,
 * rebuild the groups, read each shortcut, check again, and fall back to the defaults on a
 * conflict. Saving and loading both build their path with ConfigSubPath, so they meet at the same
 * place.
 */
#include "ui/shortcuts/InputShortcutList.h"

#include "base/EnumNames.h"
#include "base/Immortal.h"
#include "base/os/Console.h"

namespace tarn {
namespace {

struct TGlobalShortcuts {
    TInputShortcutList All;
    // Indexed by the value of TInputGroup, so the enumerators must stay contiguous from 0.
    std::array<TInputShortcutList, EnumCount<TInputGroup>> Groups;
    TTarnComponent Owner;
};

// Tries the keys and used buttons of the first on the second, each button with just the modifiers
// that the first wants held.
bool Conflict(const TInputShortcut& first, const TInputShortcut& second)
{
    return second.IsKey(first.Key1(), {}) || second.IsKey(first.Key2(), {}) ||
           (first.MouseButtonUse() && second.IsMouseButton(first.MouseButton(), first.MouseButtonModifiers())) ||
           (first.MouseButton2Use() && second.IsMouseButton(first.MouseButton2(), first.MouseButton2Modifiers()));
}

void SortGroups()
{
    // A copy, so that sorting leaves InputsAll in its own order.
    std::vector<TInputShortcut*> shortcuts = InputsAll().Items();
    // Stable, so shortcuts with equal GroupOrder stay in the order of InputsAll.
    std::stable_sort(shortcuts.begin(), shortcuts.end(),
                     [](const TInputShortcut* a, const TInputShortcut* b) { return a->GroupOrder < b->GroupOrder; });

    // Emptied first, or a second load would add to what the previous one left.
    for (TInputShortcutList& group : Immortal<TGlobalShortcuts>().Groups)
        group.Clear();
    for (TInputShortcut* shortcut : shortcuts)
        InputsGroup(shortcut->Group()).Add(*shortcut);
}

} // namespace

TInputShortcut* TInputShortcutList::FindName(std::string_view name) const
{
    for (TInputShortcut* shortcut : Items())
        if (shortcut->Name() == name)
            return shortcut;
    return nullptr;
}

TInputShortcut* TInputShortcutList::SeekMatchingShortcut(const TInputPressRelease& event) const
{
    for (TInputShortcut* shortcut : Items())
        if (shortcut->IsEvent(event))
            return shortcut;
    return nullptr;
}

std::optional<std::string> TInputShortcutList::SeekConflict() const
{
    const std::vector<TInputShortcut*> items = Items();
    // Starting at i + 1 tests each pair once and no shortcut against itself: three items give 0-1,
    // 0-2 and 1-2.
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j)
            if (Conflict(*items[i], *items[j]))
                return FormatDot("\"{}\" conflicts with \"{}\"", items[i]->Caption(), items[j]->Caption());
    return std::nullopt;
}

void TInputShortcutList::RestoreDefaults()
{
    for (TInputShortcut* shortcut : Items())
        shortcut->MakeDefault();
}

void TInputShortcutList::SaveToConfig(TXMLConfig& config, std::string_view configPath) const
{
    for (const TInputShortcut* shortcut : Items())
        shortcut->SaveToConfig(config, ConfigSubPath(configPath, "inputs/"));
}

void TInputShortcutList::LoadFromConfig(const TXMLConfig& config, std::string_view configPath)
{
    // Comes before anything is sorted or read, so the exception leaves the groups and the triggers
    // as they were.
    if (const std::optional<std::string> conflict = SeekConflict())
        throw EInternalError("Default key/mouse shortcuts layout has conflicts: {}", *conflict);

    SortGroups();
    for (TInputShortcut* shortcut : Items())
        shortcut->LoadFromConfig(config, ConfigSubPath(configPath, "inputs/"));

    if (const std::optional<std::string> conflict = SeekConflict()) {
        WarningWrite("Your key/mouse shortcuts layout has conflicts. This can happen if you just upgraded the game to "
                     "newer version, and the newer version has new key/mouse shortcuts or has different default "
                     "key/mouse shortcuts than previous version. It can also happen if you manually edited the "
                     "configuration file. I will reset your key/mouse shortcuts to default now.\n\n"
                     "Detailed conflict description: " +
                     *conflict);
        // Resets the whole list, not just the two that clash.
        RestoreDefaults();
    }
}

TInputShortcutList& InputsAll()
{
    return Immortal<TGlobalShortcuts>().All;
}

TInputShortcutList& InputsGroup(TInputGroup group)
{
    return Immortal<TGlobalShortcuts>().Groups[static_cast<size_t>(group)];
}

TInputShortcut& CreateGlobalShortcut(std::string caption, std::string name, TInputGroup group)
{
    return Immortal<TGlobalShortcuts>().Owner.Create<TInputShortcut>(std::move(caption), std::move(name), group);
}

std::string ConfigSubPath(std::string_view configPath, std::string_view name)
{
    // Adds a slash only where one is needed: "a" and "a/" both give "a/inputs/", and an empty path
    // gives "inputs/".
    return FormatDot("{}{}{}", configPath, configPath.empty() || configPath.ends_with('/') ? "" : "/", name);
}

} // namespace tarn
