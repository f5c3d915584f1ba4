/*
 * Matches key presses to menu items and keeps check marks and radio groups in step. A click on a
 * checkable item goes through DoClick to DoAutoCheckedToggle, which a radio item redirects to its
 * group. The group then sets the marks of its members. Items share ownership of their group, while
 * the group has plain pointers to them, so an item must be forgotten by its group before it goes
 * away.
 */
#include "window/menu/MenuItem.h"

#include "base/Lists.h"
#include "base/text/Unicode.h"
#include "window/Window.h"

namespace tarn {
namespace {

/// The key that types the same character as a Ctrl combination does.
std::optional<TKey> KeyWithSameCharacter(std::string_view keyString)
{
    switch (KeyStringCharacter(keyString)) {
    case CharBackSpace: return TKey::keyBackSpace;
    case CharTab: return TKey::keyTab;
    case CharEnter: return TKey::keyEnter;
    default: return {};
    }
}

} // namespace

TMenuShortcut::TMenuShortcut(char32_t character, TModifierKeys modifiers)
    : KeyString(character ? UnicodeCharToString(character) : ""), Modifiers(modifiers)
{}

TMenuItem::TMenuItem(std::string caption, int intData, TMenuShortcut shortcut)
    : TMenuEntryWithCaption(std::move(caption)), IntData(intData), FShortcut(std::move(shortcut))
{}

std::optional<std::string> TMenuItem::KeyToString() const
{
    // The character takes precedence over the key if both are set.
    if (!FShortcut.KeyString.empty())
        return KeyStringToNiceStr(FShortcut.KeyString, FShortcut.Modifiers, false);
    if (FShortcut.Key != TKey::keyNone)
        return KeyToStr(FShortcut.Key, FShortcut.Modifiers);
    return {};
}

std::string TMenuItem::CaptionWithKey() const
{
    const auto key = KeyToString();
    return key ? Caption() + " [" + *key + "]" : Caption();
}

bool TMenuItem::KeyMatches(TKey key, std::string_view keyString, TModifierKeys held) const
{
    // The difference holds the required modifiers that are not held. A Ctrl shortcut passes with
    // Ctrl+Shift and fails with Shift alone.
    if (!(FShortcut.Modifiers - held).IsEmpty())
        return false;
    if (FShortcut.Key == TKey::keyNone && KeyWithSameCharacter(FShortcut.KeyString) == key)
        return false;
    // The tests for no key and an empty string keep an item without a shortcut from matching a
    // press that lacks one of the two.
    return (key != TKey::keyNone && key == FShortcut.Key) || (!keyString.empty() && keyString == FShortcut.KeyString);
}

TMenuItemChecked::TMenuItemChecked(std::string caption, int intData, bool checked, bool autoCheckedToggle)
    : TMenuItemChecked(std::move(caption), intData, {}, checked, autoCheckedToggle)
{}

TMenuItemChecked::TMenuItemChecked(std::string caption, int intData, TMenuShortcut shortcut, bool checked,
                                   bool autoCheckedToggle)
    : TMenuItem(std::move(caption), intData, std::move(shortcut)), AutoCheckedToggle(autoCheckedToggle),
      FChecked(checked)
{}

bool TMenuItemChecked::DoClick()
{
    if (AutoCheckedToggle)
        DoAutoCheckedToggle();
    return false;
}

TMenuItemRadio::TMenuItemRadio(std::string caption, int intData, bool checked, bool autoCheckedToggle)
    : TMenuItemRadio(std::move(caption), intData, {}, checked, autoCheckedToggle)
{}

TMenuItemRadio::TMenuItemRadio(std::string caption, int intData, TMenuShortcut shortcut, bool checked,
                               bool autoCheckedToggle)
    : TMenuItemChecked(std::move(caption), intData, std::move(shortcut), checked, autoCheckedToggle)
{
    // The item's own pointer, set in Add, keeps the new group alive after this statement.
    std::make_shared<TMenuItemRadioGroup>()->Add(*this);
}

TMenuItemRadio::~TMenuItemRadio()
{
    // FGroup is still held here, so the group exists while it drops its pointer to this item.
    FGroup->Forget(*this);
}

void TMenuItemRadio::SetGroup(TMenuItemRadioGroup& group)
{
    group.Add(*this);
}

void TMenuItemRadio::SetChecked(bool value)
{
    TMenuItemChecked::SetChecked(value);
    // Checking an item selects it, which unchecks the others. Unchecking the selected item leaves
    // no selection. Unchecking another item does not touch the group.
    if (value != (FGroup->Selected() == this))
        FGroup->SetSelected(value ? this : nullptr);
}

void TMenuItemRadio::DoAutoCheckedToggle()
{
    // A click on an item that is already checked leaves it checked.
    FGroup->SetSelected(this);
}

void TMenuItemRadioGroup::Add(TMenuItemRadio& item)
{
    if (item.FGroup.get() == this)
        return;

    // Forget has to come before the assignment below, which may destroy the old group. The item
    // keeps its check mark on the way, and the end of this method settles it with the new group.
    if (item.FGroup)
        item.FGroup->Forget(item);
    item.FGroup = shared_from_this();
    FItems.push_back(&item);

    if (item.Checked() && FSelected)
        item.SetChecked(false);
    else if (item.Checked())
        SetSelected(&item);
}

void TMenuItemRadioGroup::Remove(TMenuItemRadio& item)
{
    // Add takes the item out of this group. If it was the last one, this group may be destroyed by
    // then, so nothing here may use it after the call.
    if (item.FGroup.get() == this)
        std::make_shared<TMenuItemRadioGroup>()->Add(item);
}

void TMenuItemRadioGroup::Forget(const TMenuItemRadio& item)
{
    if (FSelected == &item)
        FSelected = nullptr;
    std::erase(FItems, &item);
}

void TMenuItemRadioGroup::SetSelected(TMenuItemRadio* selected)
{
    FSelected = selected;
    if (selected)
        for (TMenuItemRadio* item : FItems)
            item->TMenuItemChecked::SetChecked(item == selected);
}

int TMenuItemRadioGroup::SelectedIndex() const
{
    const auto index = IndexOf(FItems, FSelected);
    return index ? static_cast<int>(*index) : -1;
}

TMenuItemRadio* TMenuItemRadioGroup::Neighbour(int step, bool cycle) const
{
    if (!FSelected)
        return nullptr;

    const int count = static_cast<int>(FItems.size());
    const int index = SelectedIndex() + step;
    // With three items and the last selected, a step of 1 gives 3, which wraps to 0 or is clamped
    // to 2. A step of -1 from the first gives -1; count is added because % keeps a negative sign,
    // and the result is 2.
    return FItems[cycle ? (index + count) % count : std::clamp(index, 0, count - 1)];
}

TMenuItemToggleFullScreen::TMenuItemToggleFullScreen(bool initialFullScreen)
    : TMenuItemChecked("_Full Screen", 0, TKey::keyF11, initialFullScreen, true)
{}

bool TMenuItemToggleFullScreen::DoClick()
{
    if (TTarnWindow* window = CorrectParentWindow()) {
        window->SwapFullScreen();
        // The mark follows what the window reports and is not simply flipped, so it is right even
        // if full screen was changed by other means.
        SetChecked(window->FullScreen());
    }
    return true;
}

} // namespace tarn
