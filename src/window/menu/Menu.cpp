/*
 * Keeps a tree of menu entries in which each entry knows its parent and its index there. Insert
 * and Delete change the list, and both finish with RenumberFrom, which repairs the indices and
 * then reports the change. A report climbs to the root and reaches the window set there; in a tree
 * without a window it goes nowhere.
 */
#include "window/menu/Menu.h"

#include "base/CheckedIndex.h"
#include "window/Window.h"
#include "window/menu/MenuItem.h"

namespace tarn {

TTarnWindow* TMenuEntry::CorrectParentWindow() const
{
    return FParentMenu ? FParentMenu->CorrectParentWindow() : FParentWindow;
}

void TMenuEntry::Changed() const
{
    if (TTarnWindow* window = CorrectParentWindow())
        window->InternalMenuChanged();
}

TMenuEntry& TMenu::Entries(size_t index) const
{
    return *CheckedItem(FEntries, index);
}

void TMenu::Insert(size_t index, std::unique_ptr<TMenuEntry> entry)
{
    // An index equal to Count is valid and appends.
    if (index > Count())
        throw EListError("List index ({}) out of bounds", index);

    entry->FParentMenu = this;
    FEntries.insert(FEntries.begin() + index, std::move(entry));
    RenumberFrom(index);
}

void TMenu::Delete(size_t index)
{
    // Taken out of the list first, so the entry is destroyed at the end of the function, when the
    // tree is already consistent.
    const std::unique_ptr<TMenuEntry> entry = std::move(CheckedItem(FEntries, index));
    entry->FParentMenu = nullptr;
    FEntries.erase(FEntries.begin() + index);
    RenumberFrom(index);
}

void TMenu::Clear()
{
    // From the back, so no remaining entry has to be renumbered.
    while (Count() > 0)
        Delete(Count() - 1);
}

void TMenu::RenumberFrom(size_t index)
{
    for (; index < Count(); ++index)
        FEntries[index]->FParentMenuPosition = index;
    Changed();
}

TMenuItemRadioGroup* TMenu::AppendRadioGroup(const std::vector<std::string>& captions, int baseIntData,
                                             int selectedIndex, bool autoCheckedToggle, bool quoteCaption)
{
    // Each radio item is born in its own group. The first one's group is kept and the others move
    // into it. A selectedIndex outside the captions, such as -1, checks none.
    TMenuItemRadioGroup* group = nullptr;
    for (int i = 0; i < std::ssize(captions); ++i) {
        auto& item = Append<TMenuItemRadio>(quoteCaption ? SQuoteMenuEntryCaption(captions[i]) : captions[i],
                                            baseIntData + i, i == selectedIndex, autoCheckedToggle);
        if (group)
            group->Add(item);
        else
            group = &item.Group();
    }
    return group;
}

TMenuItem* TMenu::FindItem(const std::function<bool(const TMenuItem&)>& fits) const
{
    for (const auto& entry : FEntries) {
        if (auto* item = dynamic_cast<TMenuItem*>(entry.get()); item && fits(*item))
            return item;
        if (const auto* submenu = dynamic_cast<const TMenu*>(entry.get()))
            if (TMenuItem* item = submenu->FindItem(fits))
                return item;
    }
    return nullptr;
}

std::string SRemoveMnemonics(std::string_view caption)
{
    std::string text;
    // An underscore is skipped and the character after it taken as it is: "_Open" gives "Open",
    // "a__b" gives "a_b", and a single one at the end vanishes.
    for (size_t i = 0; i < caption.size(); ++i)
        if (caption[i] != '_' || ++i < caption.size())
            text += caption[i];
    return text;
}

std::string SQuoteMenuEntryCaption(std::string_view text)
{
    std::string caption;
    for (const char c : text)
        caption.append(c == '_' ? 2 : 1, c);
    return caption;
}

} // namespace tarn
