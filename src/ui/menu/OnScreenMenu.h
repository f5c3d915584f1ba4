#pragma once

#include "ui/controls/PackedGroup.h"
#include "ui/menu/OnScreenMenuItem.h"

namespace tarn {

class TTarnSound;

/// A menu that is drawn inside the window: a column of items, one of them current, for the keys and the pointer.
class TTarnOnScreenMenu : public TTarnUserInterfaceFont {
    TARN_COMPONENT

    static constexpr TTarnColor DefaultCurrentItemBorderColor2{0.5f, 0.5f, 0.5f, 1};
    static constexpr TTarnColor DefaultCurrentItemColor{1, 1, 0, 1};
    static constexpr TTarnColor DefaultNonFocusableItemColor{0.75f, 0.75f, 0.75f, 1};

    TTarnOnScreenMenu();

    TTarnVerticalGroup& MenuItems() const { return FMenuItems; }

    // These add at the bottom. The menu owns only what it makes.

    void Add(TTarnUserInterface& control) { FMenuItems.InsertFront(control); }
    /// A line of text, which the keys skip.
    void Add(const std::string& caption);
    /// An item with a control in the second column; without one, a line of text.
    void Add(const std::string& caption, TTarnUserInterface* accessory);
    void Add(const std::string& caption, TUiNotifyEvent onClick);

    /// An index among all children of MenuItems, always a valid one; -1 when there are none.
    int CurrentItem() const;
    void SetCurrentItem(int index);
    /// Null when the current child is no menu item.
    TTarnOnScreenMenuItem* CurrentMenuItem() const;
    /// These wrap around.
    void NextItem() { MoveCurrentItem(1); }
    void PreviousItem() { MoveCurrentItem(-1); }

    TKey KeyNextItem = TKey::keyArrowDown;
    TKey KeyPreviousItem = TKey::keyArrowUp;
    TKey KeySelectItem = TKey::keyEnter;
    /// Takes events wherever the pointer is.
    bool CaptureAllEvents = false;

    /// Called for a click on any item, before that item's OnClick.
    virtual void Click() {}
    virtual void CurrentItemSelected() { Click(); }
    virtual void CurrentItemChanged() { VisibleChange(chRender); }
    virtual void CurrentItemChangedByUser();

    /// Not owned. Without them, the repository's "menu_click" and "menu_current_item_changed" are played.
    TTarnSound* SoundClick() const;
    void SetSoundClick(TTarnSound* sound);
    TTarnSound* SoundCurrentItemChanged() const;
    void SetSoundCurrentItemChanged(TTarnSound* sound);

    float RegularSpaceBetweenItems() const { return FMenuItems.Spacing(); }
    void SetRegularSpaceBetweenItems(float value) { FMenuItems.SetSpacing(value); }
    virtual float SpaceBetweenItems(int /*nextItemIndex*/) const { return RegularSpaceBetweenItems(); }

    bool DrawBackgroundRectangle = true;
    float BackgroundOpacityFocused = 0.7f;
    float BackgroundOpacityNotFocused = 0.4f;
    bool DrawFocusedBorder = true;

    TTarnColor CurrentItemColor = DefaultCurrentItemColor;
    TTarnColor NonCurrentItemColor = White;
    /// Of disabled items, and of the lines of text that are added later.
    TTarnColor NonFocusableItemColor = DefaultNonFocusableItemColor;

    /// The frames pulse from the one to the other and back, as a phase goes from 0 to 1.
    TTarnColor CurrentItemBorderColor1 = White;
    TTarnColor CurrentItemBorderColor2 = DefaultCurrentItemBorderColor2;
    TTarnColor PulseColor(float phase) const;
    static float AdvancePulse(float phase, float secondsPassed);

    bool CapturesEventsAtPosition(const TVector2& position) const override;
    bool Press(const TInputPressRelease& event) override;
    void Update(float secondsPassed, bool& handleInput) override;
    bool AllowSuspendForInput() const override { return false; }
    void Render() override;

protected:
    void BeforeSizing() override;

private:
    TTarnOnScreenMenuItem& AddItem(const std::string& caption);
    int ItemsCount() const { return static_cast<int>(FMenuItems.ControlsCount()); }
    /// Null for a child that is no menu item.
    TTarnOnScreenMenuItem* MenuItem(int index) const;
    void MoveCurrentItem(int step);

    TTarnVerticalGroup& FMenuItems;
    int FCurrentItem = 0;
    float FMenuAnimation = 0;
    TObserver<TTarnSound> FSoundClick;
    TObserver<TTarnSound> FSoundCurrentItemChanged;
};

} // namespace tarn
