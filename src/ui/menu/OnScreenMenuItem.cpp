/*
 * Implements a clickable line of an on-screen menu, and a variant of it that shows a yes/no state.
 * Mouse motion or a press makes the item current in its menu. A release over the item after such a
 * press runs DoClick, which tells the menu, plays a sound and then calls OnClick. For layout,
 * LeftColumnWidth measures the caption and PositionChildren places everything else at a common
 * offset, both relying on the font taken from the menu.
 */
#include "ui/menu/OnScreenMenuItem.h"

#include "ui/controls/ControlHelpers.h"
#include "ui/menu/MenuSounds.h"
#include "ui/menu/OnScreenMenu.h"

namespace tarn {
namespace {

constexpr float ItemPadding = 5;
constexpr TTarnColor RightCaptionColor{0.33f, 1, 0.33f, 1};

} // namespace

const TComponentClass& TTarnOnScreenMenuItem::StaticClass()
{
    using T = TTarnOnScreenMenuItem;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        Property<&T::AutoSizeToChildren, &T::SetAutoSizeToChildren>("AutoSizeToChildren").WithDefault(true).Layout(),
        Property<&T::AutoSizeToChildrenPaddingRight, &T::SetAutoSizeToChildrenPaddingRight>(
            "AutoSizeToChildrenPaddingRight")
            .WithDefault(ItemPadding)
            .Layout(),
        Property<&T::Caption, &T::SetCaption>("Caption"),
        Property<&T::CaptionTranslate>("CaptionTranslate").WithDefault(true),
        Property<&T::Enabled, &T::SetEnabled>("Enabled").WithDefault(true),
        Property<&T::RightCaption, &T::SetRightCaption>("RightCaption"),
    });
    return description;
}

TTarnOnScreenMenuItem::TTarnOnScreenMenuItem()
    : FCaptionLabel(Create<TTarnLabel>()), FRightCaptionLabel(Create<TTarnLabel>())
{
    FCaptionLabel.SetTransient();
    FCaptionLabel.Anchor(TVerticalPosition::vpMiddle);
    FCaptionLabel.Anchor(THorizontalPosition::hpLeft, ItemPadding);
    InsertFront(FCaptionLabel);

    FRightCaptionLabel.SetTransient();
    // Hidden while there is no right caption; SetRightCaption shows the label once it gets a
    // non-empty text.
    FRightCaptionLabel.SetExists(false);
    FRightCaptionLabel.SetColor(RightCaptionColor);
    InsertFront(FRightCaptionLabel);

    // These two values match the defaults declared in StaticClass, so change them together, or a
    // new item would differ from its declared defaults.
    SetAutoSizeToChildren(true);
    SetAutoSizeToChildrenPaddingRight(ItemPadding);
}

void TTarnOnScreenMenuItem::SetCaption(const std::string& value)
{
    FCaption = value;
    FCaptionLabel.SetCaption(value);
}

void TTarnOnScreenMenuItem::SetRightCaption(const std::string& value)
{
    FRightCaption = value;
    FRightCaptionLabel.SetCaption(value);
    FRightCaptionLabel.SetExists(!value.empty());
}

// An item belongs to a menu when its parent is that menu's MenuItems container, so the menu is two
// levels up. The last test rejects an item placed in some other child of the menu, where its index
// would not be a menu item index.
TTarnOnScreenMenu* TTarnOnScreenMenuItem::Menu() const
{
    auto* menu = Parent() ? dynamic_cast<TTarnOnScreenMenu*>(Parent()->Parent()) : nullptr;
    return menu && Parent() == &menu->MenuItems() ? menu : nullptr;
}

void TTarnOnScreenMenuItem::MakeCurrent()
{
    TTarnOnScreenMenu* menu = Menu();
    if (!menu)
        return;

    // A non-null menu proves that the parent is the MenuItems container, so the parent and the
    // index can be dereferenced. Skipping an equal index keeps repeated motion over one item from
    // reporting a change each time.
    if (const int index = static_cast<int>(*Parent()->IndexOfControl(*this)); index != menu->CurrentItem()) {
        menu->CurrentItemChangedByUser();
        menu->SetCurrentItem(index);
    }
}

void TTarnOnScreenMenuItem::DoClick()
{
    if (!FEnabled)
        return;

    // The menu's click handling may destroy this item or the menu. The observers turn null in that
    // case, so the sound is then chosen without the menu, and OnClick is not called on a destroyed
    // item.
    const TObserver<TTarnUserInterface> alive(this);
    const TObserver<TTarnOnScreenMenu> menu(Menu());
    if (menu)
        menu->Click();
    PlayMenuSound(menu ? menu->SoundClick() : nullptr, "menu_click");
    if (alive)
        CallHandler(OnClick, *this);
}

void TTarnOnScreenMenuItem::TakeMenuFont()
{
    if (const TTarnOnScreenMenu* menu = Menu()) {
        FCaptionLabel.AssignFont(*menu);
        FRightCaptionLabel.AssignFont(*menu);
    }
}

void TTarnOnScreenMenuItem::BeforeSizing()
{
    TTarnUserInterface::BeforeSizing();
    TakeMenuFont();
}

float TTarnOnScreenMenuItem::LeftColumnWidth()
{
    // The width depends on the font, so the menu's font is taken before measuring. A caption 100
    // wide gives 105, which makes room for the padding it is anchored with.
    TakeMenuFont();
    return FCaptionLabel.EffectiveWidth() + ItemPadding;
}

void TTarnOnScreenMenuItem::PositionChildren(float leftColumnWidth)
{
    // The caption keeps the anchor from the constructor, while the right caption and any added
    // children all start at the second column.
    for (TTarnUserInterface* child : Controls()) {
        if (child == &FCaptionLabel)
            continue;
        child->Anchor(THorizontalPosition::hpLeft, leftColumnWidth);
        child->Anchor(TVerticalPosition::vpMiddle);
    }
}

bool TTarnOnScreenMenuItem::Press(const TInputPressRelease& event)
{
    if (TTarnUserInterface::Press(event))
        return true;
    if (event.EventType != TInputPressReleaseType::itMouseButton)
        return false;

    // This comes before any check of FEnabled, so a disabled item becomes current too; DoClick is
    // what refuses the click.
    MakeCurrent();
    FClickStarted = true;
    return true;
}

bool TTarnOnScreenMenuItem::Release(const TInputPressRelease& event)
{
    if (TTarnUserInterface::Release(event))
        return true;
    if (event.EventType != TInputPressReleaseType::itMouseButton || !FClickStarted)
        return false;

    // Cleared before DoClick, since a click handler may destroy the item; nothing after the call
    // touches a member. Releasing outside the item ends the click without running it.
    FClickStarted = false;
    if (CapturesEventsAtPosition(event.Position))
        DoClick();
    return true;
}

bool TTarnOnScreenMenuItem::Motion(const TInputMotion& event)
{
    if (TTarnUserInterface::Motion(event))
        return true;
    // Moving with something held down, as in a drag, leaves the current item alone.
    if (!event.Pressed.IsEmpty())
        return false;

    MakeCurrent();
    return true;
}

void TTarnOnScreenMenuItem::Update(float secondsPassed, bool& handleInput)
{
    // The base update may run code that destroys this item, so the animation is advanced after
    // checking that it still exists.
    const TObserver<TTarnUserInterface> alive(this);
    TTarnUserInterface::Update(secondsPassed, handleInput);
    if (!alive)
        return;

    FMenuAnimation = TTarnOnScreenMenu::AdvancePulse(FMenuAnimation, secondsPassed);
    VisibleChange(chRender);
}

void TTarnOnScreenMenuItem::Render()
{
    TTarnUserInterface::Render();

    // The order of the cases matters: a disabled item gets the non-focusable color even when it is
    // current, and no frame. Without a menu, the menu class's default colors stand in.
    const TTarnOnScreenMenu* menu = Menu();
    if (!menu) {
        FCaptionLabel.SetColor(FEnabled ? TTarnOnScreenMenu::DefaultCurrentItemColor
                                        : TTarnOnScreenMenu::DefaultNonFocusableItemColor);
    } else if (!FEnabled) {
        FCaptionLabel.SetColor(menu->NonFocusableItemColor);
    } else if (menu->CurrentMenuItem() == this) {
        Theme().Draw(RenderRect(), TThemeImage::tiActiveFrame, UIScale(), menu->PulseColor(FMenuAnimation));
        FCaptionLabel.SetColor(menu->CurrentItemColor);
    } else {
        FCaptionLabel.SetColor(menu->NonCurrentItemColor);
    }
}

void TTarnOnScreenMenuItem::TranslateProperties(const TTranslatePropertyEvent& translate)
{
    if (CaptionTranslate && !FCaption.empty())
        SetCaption(translate(*this, "Caption", FCaption));
}

const TComponentClass& TTarnOnScreenMenuItemToggle::StaticClass()
{
    using T = TTarnOnScreenMenuItemToggle;
    static const auto description = DescribeComponent<T, TTarnOnScreenMenuItem>({
        Property<&T::Checked, &T::SetChecked>("Checked").WithDefault(false),
        Property<&T::AutoToggle>("AutoToggle").WithDefault(false),
    });
    return description;
}

void TTarnOnScreenMenuItemToggle::SetChecked(bool value)
{
    FChecked = value;
    // The text is never empty, so the right caption of a toggle stays visible in both states.
    SetRightCaption(value ? "Yes" : "No");
}

void TTarnOnScreenMenuItemToggle::DoClick()
{
    // The state changes before the base click, so OnClick already sees the new value. Enabled is
    // tested here because the base method's own test comes too late to stop the toggle.
    if (AutoToggle && Enabled())
        SetChecked(!FChecked);
    TTarnOnScreenMenuItem::DoClick();
}

} // namespace tarn
