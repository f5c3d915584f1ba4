/*
 * Keeps a column of children in a vertical group and lets keys choose among those that are menu
 * items. Indices count all children, text lines and other controls included, so each use goes
 * through MenuItem, which gives null for the rest. Before sizing, the items are aligned into two
 * columns of common width. Update advances a phase from which the colour of the focus frame is
 * taken.
 */
#include "ui/menu/OnScreenMenu.h"

#include "glbase/Primitives2D.h"
#include "math/persistent/ValueProperties.h"
#include "ui/Container.h"
#include "ui/menu/MenuSounds.h"

namespace tarn {
namespace {

constexpr float MenuPadding = 30;
constexpr float DefaultSpacing = 10;
constexpr float TextLinePadding = 5;
constexpr float ColumnGap = 20;
// Time for the frame to go from the first colour to the second and back.
constexpr float PulseSeconds = 2;

} // namespace

const TComponentClass& TTarnOnScreenMenu::StaticClass()
{
    using T = TTarnOnScreenMenu;
    // The defaults given here repeat the initial values in the header and the constructor, so
    // change them together.
    static const auto description = DescribeComponent<T, TTarnUserInterfaceFont>({
        Property<&T::AutoSizeToChildren, &T::SetAutoSizeToChildren>("AutoSizeToChildren").WithDefault(true).Layout(),
        SubComponentProperty<&T::MenuItems>("MenuItems"),
        Property<&T::BackgroundOpacityFocused>("BackgroundOpacityFocused").WithDefault(0.7f),
        Property<&T::BackgroundOpacityNotFocused>("BackgroundOpacityNotFocused").WithDefault(0.4f),
        Property<&T::DrawBackgroundRectangle>("DrawBackgroundRectangle").WithDefault(true),
        Property<&T::RegularSpaceBetweenItems, &T::SetRegularSpaceBetweenItems>("RegularSpaceBetweenItems")
            .WithDefault(DefaultSpacing),
        Property<&T::DrawFocusedBorder>("DrawFocusedBorder").WithDefault(true),
        Property<&T::CaptureAllEvents>("CaptureAllEvents").WithDefault(false),
        Property<&T::SoundClick, &T::SetSoundClick>("SoundClick"),
        Property<&T::SoundCurrentItemChanged, &T::SetSoundCurrentItemChanged>("SoundCurrentItemChanged"),
        ColorProperty<&T::CurrentItemBorderColor1>("CurrentItemBorderColor1Persistent", White),
        ColorProperty<&T::CurrentItemBorderColor2>("CurrentItemBorderColor2Persistent", DefaultCurrentItemBorderColor2),
        ColorProperty<&T::CurrentItemColor>("CurrentItemColorPersistent", DefaultCurrentItemColor),
        ColorProperty<&T::NonCurrentItemColor>("NonCurrentItemColorPersistent", White),
        ColorProperty<&T::NonFocusableItemColor>("NonFocusableItemColorPersistent", DefaultNonFocusableItemColor),
    });
    return description;
}

TTarnOnScreenMenu::TTarnOnScreenMenu() : FMenuItems(CreateSubComponent<TTarnVerticalGroup>("MenuItems"))
{
    FMenuItems.SetPadding(MenuPadding);
    FMenuItems.SetSpacing(DefaultSpacing);
    InsertFront(FMenuItems);
    SetAutoSizeToChildren(true);
}

// The label is no TTarnOnScreenMenuItem, which is why MoveCurrentItem passes over it. It takes the
// colour as it is now.
void TTarnOnScreenMenu::Add(const std::string& caption)
{
    auto& line = Create<TTarnLabel>();
    line.SetCaption(caption);
    line.SetColor(NonFocusableItemColor);
    line.SetPadding(TextLinePadding);
    Add(line);
}

// The accessory becomes a child of the item, not of the group, so it does not count in the
// indices.
void TTarnOnScreenMenu::Add(const std::string& caption, TTarnUserInterface* accessory)
{
    if (accessory)
        AddItem(caption).InsertFront(*accessory);
    else
        Add(caption);
}

void TTarnOnScreenMenu::Add(const std::string& caption, TUiNotifyEvent onClick)
{
    AddItem(caption).OnClick = std::move(onClick);
}

TTarnOnScreenMenuItem& TTarnOnScreenMenu::AddItem(const std::string& caption)
{
    auto& item = Create<TTarnOnScreenMenuItem>();
    item.SetCaption(caption);
    Add(item);
    return item;
}

TTarnOnScreenMenuItem* TTarnOnScreenMenu::MenuItem(int index) const
{
    // The index must be that of an existing child. The cast gives null for a child of another
    // type.
    return dynamic_cast<TTarnOnScreenMenuItem*>(&FMenuItems.Controls(index));
}

int TTarnOnScreenMenu::CurrentItem() const
{
    // Clamped on reading, because children may come and go after the index is stored: a stored 7
    // with three children reads as 2. The test for 0 has to come first, since clamp is undefined
    // when the upper bound is below the lower.
    return ItemsCount() == 0 ? -1 : std::clamp(FCurrentItem, 0, ItemsCount() - 1);
}

void TTarnOnScreenMenu::SetCurrentItem(int index)
{
    // Compares the clamped values, so going from 2 to 9 among three children reports no change.
    // The index is stored as given, so one set before the children are added takes effect once
    // there are enough of them.
    const int previous = CurrentItem();
    FCurrentItem = index;
    if (CurrentItem() != previous)
        CurrentItemChanged();
}

TTarnOnScreenMenuItem* TTarnOnScreenMenu::CurrentMenuItem() const
{
    return ItemsCount() == 0 ? nullptr : MenuItem(CurrentItem());
}

void TTarnOnScreenMenu::MoveCurrentItem(int step)
{
    // Tries the children at growing distance until one is a menu item. With four children and a
    // text line at 1, a step of 1 from 0 rejects 1 and settles on 2, while a step of -1 wraps to
    // 3. The loop stops short of a full circle, so without another item nothing changes and no
    // sound is played. An empty menu never enters it.
    for (int distance = 1; distance < ItemsCount(); ++distance) {
        const int index = ChangeIntCycle(CurrentItem(), step * distance, ItemsCount() - 1);
        if (MenuItem(index)) {
            SetCurrentItem(index);
            // Kept apart from CurrentItemChanged, so that a change made by code plays no sound
            // here.
            CurrentItemChangedByUser();
            return;
        }
    }
}

void TTarnOnScreenMenu::CurrentItemChangedByUser()
{
    PlayMenuSound(FSoundCurrentItemChanged, "menu_current_item_changed");
}

TTarnSound* TTarnOnScreenMenu::SoundClick() const
{
    return FSoundClick;
}

void TTarnOnScreenMenu::SetSoundClick(TTarnSound* sound)
{
    // Held through an observer, which no longer refers to the sound once that is destroyed.
    FSoundClick = sound;
}

TTarnSound* TTarnOnScreenMenu::SoundCurrentItemChanged() const
{
    return FSoundCurrentItemChanged;
}

void TTarnOnScreenMenu::SetSoundCurrentItemChanged(TTarnSound* sound)
{
    FSoundCurrentItemChanged = sound;
}

void TTarnOnScreenMenu::BeforeSizing()
{
    TTarnUserInterfaceFont::BeforeSizing();

    // Takes two passes, because no item can be placed before the widest left column is known. Left
    // columns of 80 and 120 give 120 + 20 = 140 for all items.
    float leftColumnWidth = 0;
    for (int i = 0; i < ItemsCount(); ++i)
        if (TTarnOnScreenMenuItem* item = MenuItem(i))
            leftColumnWidth = std::max(leftColumnWidth, item->LeftColumnWidth() + ColumnGap);

    for (int i = 0; i < ItemsCount(); ++i)
        if (TTarnOnScreenMenuItem* item = MenuItem(i))
            item->PositionChildren(leftColumnWidth);
}

bool TTarnOnScreenMenu::CapturesEventsAtPosition(const TVector2& position) const
{
    return CaptureAllEvents || TTarnUserInterfaceFont::CapturesEventsAtPosition(position);
}

bool TTarnOnScreenMenu::Press(const TInputPressRelease& event)
{
    // Children and base behaviour go first; the menu keys are looked at if the event is still
    // unhandled.
    if (TTarnUserInterfaceFont::Press(event))
        return true;

    if (event.IsKey(KeyPreviousItem))
        PreviousItem();
    else if (event.IsKey(KeyNextItem))
        NextItem();
    else if (event.IsKey(KeySelectItem) && CurrentMenuItem())
        CurrentMenuItem()->DoClick();
    else
        return false;
    return true;
}

void TTarnOnScreenMenu::Update(float secondsPassed, bool& handleInput)
{
    // The base update may destroy the menu, which must not be used after that.
    const TObserver<TTarnUserInterface> alive(this);
    TTarnUserInterfaceFont::Update(secondsPassed, handleInput);
    if (!alive)
        return;

    // While one of the menu keys is held, input is marked as handled, so that code which polls the
    // keys does not act on it too.
    for (const TKey key : {KeyPreviousItem, KeyNextItem, KeySelectItem})
        if (Container() && Container()->Pressed()[key])
            handleInput = false;

    FMenuAnimation = AdvancePulse(FMenuAnimation, secondsPassed);
    VisibleChange(chRender);
}

float TTarnOnScreenMenu::AdvancePulse(float phase, float secondsPassed)
{
    // The remainder keeps the phase below 1 after a long frame as well: 0.9 and 0.4 seconds give
    // 1.1, so 0.1, and 5 seconds give 3.4, so 0.4.
    return std::fmod(phase + secondsPassed / PulseSeconds, 1.0f);
}

TTarnColor TTarnOnScreenMenu::PulseColor(float phase) const
{
    // Folds the phase into a rise and a fall: 0 gives the first colour, 0.25 the halfway mix, 0.5
    // the second colour and 0.75 the halfway mix again. The colour therefore does not jump when
    // the phase wraps to 0.
    return Lerp(2 * std::min(phase, 1 - phase), CurrentItemBorderColor1, CurrentItemBorderColor2);
}

void TTarnOnScreenMenu::Render()
{
    TTarnUserInterfaceFont::Render();

    const TFloatRectangle rect = RenderRect();
    if (DrawBackgroundRectangle)
        DrawRectangle(rect, ColorOpacity(Black, Focused() ? BackgroundOpacityFocused : BackgroundOpacityNotFocused));
    if (Focused() && DrawFocusedBorder)
        Theme().Draw(rect, TThemeImage::tiActiveFrame, UIScale(), PulseColor(FMenuAnimation));
}

} // namespace tarn
