#pragma once

#include "input/Keys.h"
#include "window/menu/Menu.h"

#include <optional>

namespace tarn {

/// A key, or the character that one types: CtrlChar('O') is Ctrl+O.
struct TMenuShortcut {
    TMenuShortcut() = default;
    TMenuShortcut(TKey key, TModifierKeys modifiers = {}) : Key(key), Modifiers(modifiers) {}
    /// 0 is no shortcut.
    TMenuShortcut(char32_t character, TModifierKeys modifiers = {});

    bool operator==(const TMenuShortcut&) const = default;

    TKey Key = TKey::keyNone;
    std::string KeyString;
    /// These must be held; others may be.
    TModifierKeys Modifiers;
};

class TMenuItem : public TMenuEntryWithCaption {
public:
    TMenuItem(std::string caption, int intData, TMenuShortcut shortcut = {});

    /// The number by which the program knows the command.
    int IntData;

    const TMenuShortcut& Shortcut() const { return FShortcut; }
    void SetShortcut(TMenuShortcut value) { Change(FShortcut, std::move(value)); }

    /// The shortcut for people; none without one.
    std::optional<std::string> KeyToString() const;
    /// "Caption [Ctrl+O]".
    std::string CaptionWithKey() const;
    bool KeyMatches(TKey key, std::string_view keyString, TModifierKeys held) const;

    /// Whether the press of the shortcut goes on to the view once the item ran, so that what the view shows hears it
    /// as well.
    bool ShortcutReachesTheView = false;

    /// True keeps the click from the window's callbacks.
    virtual bool DoClick() { return false; }

private:
    TMenuShortcut FShortcut;
};

class TMenuItemChecked : public TMenuItem {
public:
    TMenuItemChecked(std::string caption, int intData, bool checked, bool autoCheckedToggle);
    TMenuItemChecked(std::string caption, int intData, TMenuShortcut shortcut, bool checked, bool autoCheckedToggle);

    /// Whether a click changes Checked, before the window's callbacks see the item.
    bool AutoCheckedToggle;

    bool Checked() const { return FChecked; }
    virtual void SetChecked(bool value) { Change(FChecked, value); }

    bool DoClick() override;

protected:
    virtual void DoAutoCheckedToggle() { SetChecked(!FChecked); }

private:
    bool FChecked;
};

/// Begins in a group of its own.
class TMenuItemRadio : public TMenuItemChecked {
public:
    TMenuItemRadio(std::string caption, int intData, bool checked, bool autoCheckedToggle);
    TMenuItemRadio(std::string caption, int intData, TMenuShortcut shortcut, bool checked, bool autoCheckedToggle);
    ~TMenuItemRadio() override;

    TMenuItemRadioGroup& Group() const { return *FGroup; }
    void SetGroup(TMenuItemRadioGroup& group);

    void SetChecked(bool value) override;

private:
    friend TMenuItemRadioGroup;

    void DoAutoCheckedToggle() override;

    std::shared_ptr<TMenuItemRadioGroup> FGroup;
};

/// Radio items of which at most one is selected. It lives for as long as it has an item.
class TMenuItemRadioGroup : public std::enable_shared_from_this<TMenuItemRadioGroup> {
public:
    std::span<TMenuItemRadio* const> Items() const { return FItems; }

    /// Takes the item from its old group. A checked one is unchecked if this group has a selection already.
    void Add(TMenuItemRadio& item);
    /// Leaves the item in a group of its own.
    void Remove(TMenuItemRadio& item);

    TMenuItemRadio* Selected() const { return FSelected; }
    /// Null leaves the check marks as they are.
    void SetSelected(TMenuItemRadio* item);
    /// -1 for none.
    int SelectedIndex() const;

    /// The neighbours of the selected item; null without one. At an end they wrap around, or else stay there.
    TMenuItemRadio* Previous(bool cycle) const { return Neighbour(-1, cycle); }
    TMenuItemRadio* Next(bool cycle) const { return Neighbour(1, cycle); }

private:
    friend TMenuItemRadio;

    void Forget(const TMenuItemRadio& item);
    TMenuItemRadio* Neighbour(int step, bool cycle) const;

    std::vector<TMenuItemRadio*> FItems;
    TMenuItemRadio* FSelected = nullptr;
};

/// Switches its window to full screen and back, with F11.
class TMenuItemToggleFullScreen final : public TMenuItemChecked {
public:
    explicit TMenuItemToggleFullScreen(bool initialFullScreen);

    bool DoClick() override;
};

} // namespace tarn
