/*
 * Converts a menu tree into plain entries for the platform's menu bar. NativeEntry calls itself
 * for each submenu and copies texts and states, so the result does not follow later changes to the
 * menu. NativeMenuBar takes the children of the converted root, as the main menu itself is not
 * shown.
 */
#include "window/menu/NativeMenu.h"

#include "window/menu/MenuItem.h"

namespace tarn {
namespace {

using TKind = TNativeMenuEntry::TKind;

std::string NativeCaption(std::string_view caption)
{
    std::string text;
    for (size_t i = 0; i < caption.size(); ++i) {
        // The pair has to be tested before the single underscore. "_Save & Quit__" becomes "&Save
        // && Quit_".
        if (caption.substr(i).starts_with("__"))
            text += caption[i++];
        else if (caption[i] == '_')
            text += '&';
        else
            text.append(caption[i] == '&' ? 2 : 1, caption[i]);
    }
    return text;
}

TNativeMenuEntry NativeEntry(const TMenuEntry& entry)
{
    const auto* captioned = dynamic_cast<const TMenuEntryWithCaption*>(&entry);
    // An entry without a caption counts as a separator.
    if (!captioned)
        return {entry.Id(), TKind::Separator};

    TNativeMenuEntry native{entry.Id(), TKind::Item, NativeCaption(captioned->Caption()), captioned->Enabled()};
    if (const auto* menu = dynamic_cast<const TMenu*>(&entry)) {
        native.Kind = TKind::Submenu;
        for (const auto& child : menu->Entries())
            native.Entries.push_back(NativeEntry(*child));
    }
    if (const auto* item = dynamic_cast<const TMenuItem*>(&entry))
        if (const auto key = item->KeyToString())
            native.Text += '\t' + *key;
    if (const auto* checked = dynamic_cast<const TMenuItemChecked*>(&entry)) {
        // A radio item is also a checked item, so the more derived type decides.
        native.Kind = dynamic_cast<const TMenuItemRadio*>(&entry) ? TKind::RadioItem : TKind::CheckItem;
        native.Checked = checked->Checked();
    }
    return native;
}

} // namespace

std::vector<TNativeMenuEntry> NativeMenuBar(const TMenu& mainMenu)
{
    std::vector<TNativeMenuEntry> bar = NativeEntry(mainMenu).Entries;
    // Separators are dropped from the bar itself but stay in submenus.
    std::erase_if(bar, [](const TNativeMenuEntry& entry) { return entry.Kind == TKind::Separator; });
    for (TNativeMenuEntry& entry : bar)
        entry.Enabled &= mainMenu.Enabled();
    return bar;
}

} // namespace tarn
