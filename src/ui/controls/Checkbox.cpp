/*
 * Builds a checkbox from three child controls, a pressed background, a square and a label, and
 * toggles it from mouse or keyboard. Press makes the background exist, and that existence is the
 * only record of a press in progress; Release reads it, clears it and then toggles. The square
 * holds the box size and colour and the label holds the text settings, so the setters here pass
 * values on to them. A change of box size or margin must be followed by PlaceLabel, which keeps
 * the caption beside the square.
 */
#include "ui/controls/Checkbox.h"

#include "fonts/AbstractFont.h"
#include "ui/controls/ControlHelpers.h"

namespace tarn {
namespace {

constexpr float DefaultCheckboxSize = 24;

bool Toggles(const TInputPressRelease& event)
{
    return event.IsMouseButton(TTarnMouseButton::buttonLeft) || event.IsKey(TKey::keySpace) ||
           event.IsKey(TKey::keyEnter);
}

} // namespace

const TComponentClass& TTarnCheckbox::StaticClass()
{
    using T = TTarnCheckbox;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        Property<&T::Checked, &T::SetChecked>("Checked").WithDefault(false).Basic(),
        Property<&T::Caption, &T::SetCaption>("Caption").Basic(),
        Property<&T::CaptionTranslate>("CaptionTranslate").WithDefault(true),
        Property<&T::CaptionMargin, &T::SetCaptionMargin>("CaptionMargin").WithDefault(10),
        Property<&T::AutoSize, &T::SetAutoSize>("AutoSize").WithDefault(true).Layout(),
        Property<&T::FontSize, &T::SetFontSize>("FontSize").WithDefault(0).Basic(),
        Property<&T::CheckboxSize, &T::SetCheckboxSize>("CheckboxSize").WithDefault(DefaultCheckboxSize),
        Property<&T::CustomFont, &T::SetCustomFont>("CustomFont").Basic(),
        Property<&T::Tooltip, &T::SetTooltip>("Tooltip"),
        ColorProperty<&T::TextColor, &T::SetTextColor>("TextColorPersistent", Black).Basic(),
        ColorProperty<&T::CheckboxColor, &T::SetCheckboxColor>("CheckboxColorPersistent", Black).Basic(),
    });
    return description;
}

TTarnCheckbox::TTarnCheckbox()
    : FPressedBackground(Create<TTarnRectangleControl>()), FSquare(Create<TTarnRectangleControl>()),
      FLabel(Create<TTarnLabel>())
{
    FPressedBackground.SetUseThemeImage(true);
    FPressedBackground.SetThemeImage(TThemeImage::tiSquarePressedBackground);
    FPressedBackground.SetExists(false);
    FSquare.SetUseThemeImage(true);
    FSquare.SetThemeImage(TThemeImage::tiSquareEmpty);

    // The order matters: each part goes in front of the ones before it, so the square is drawn
    // over the pressed background.
    for (TTarnUserInterface* part : TTarnUserInterfaceList{&FPressedBackground, &FSquare, &FLabel}) {
        part->SetTransient();
        part->Anchor(TVerticalPosition::vpMiddle);
        InsertFront(*part);
    }

    // The size and colours live in the parts, so they are set here to the defaults that
    // StaticClass declares. SetCheckboxSize also places the label for the first time, at 24 + 10 =
    // 34.
    SetCheckboxSize(DefaultCheckboxSize);
    SetCheckboxColor(Black);
    SetTextColor(Black);
}

// Does not call DoChange, so setting the state from code leaves OnChange silent.
void TTarnCheckbox::SetChecked(bool value)
{
    FChecked = value;
    FSquare.SetThemeImage(value ? TThemeImage::tiSquareChecked : TThemeImage::tiSquareEmpty);
}

void TTarnCheckbox::SetCaption(const std::string& value)
{
    FCaption = value;
    FLabel.SetCaption(value);
}

void TTarnCheckbox::SetCaptionMargin(float value)
{
    FCaptionMargin = value;
    PlaceLabel();
}

void TTarnCheckbox::SetCheckboxSize(float value)
{
    for (TTarnRectangleControl* square : {&FPressedBackground, &FSquare}) {
        square->SetWidth(value);
        square->SetHeight(value);
    }
    PlaceLabel();
}

void TTarnCheckbox::SetCheckboxColor(const TTarnColor& value)
{
    FPressedBackground.SetColor(value);
    FSquare.SetColor(value);
}

void TTarnCheckbox::PlaceLabel()
{
    FLabel.Anchor(THorizontalPosition::hpLeft, CheckboxSize() + FCaptionMargin);
}

void TTarnCheckbox::PreferredSize(float& width, float& height)
{
    TTarnUserInterface::PreferredSize(width, height);
    if (!FAutoSize)
        return;

    // The sum is in unscaled units and UIScale is applied once. A square of 24, a margin of 10, a
    // label of 66 by 18 and a scale of 2 give 200 by 48.
    width = UIScale() * (CheckboxSize() + FCaptionMargin + FLabel.EffectiveWidth());
    height = UIScale() * std::max(CheckboxSize(), FLabel.EffectiveHeight());
}

bool TTarnCheckbox::Press(const TInputPressRelease& event)
{
    if (TTarnUserInterface::Press(event))
        return true;
    if (!Toggles(event))
        return false;

    FPressedBackground.SetExists(true);
    return true;
}

bool TTarnCheckbox::Release(const TInputPressRelease& event)
{
    if (TTarnUserInterface::Release(event))
        return true;
    // The background exists only after a Press that was accepted here; without one, the release is
    // left to others.
    if (!FPressedBackground.Exists() || !Toggles(event))
        return false;

    FPressedBackground.SetExists(false);
    // A release elsewhere ends the press without toggling, yet still counts as handled. The
    // position is tested for keys too.
    if (CapturesEventsAtPosition(event.Position)) {
        SetChecked(!FChecked);
        // Comes last because the handler may destroy this checkbox; nothing after it touches a
        // member.
        DoChange();
    }
    return true;
}

void TTarnCheckbox::DoChange()
{
    CallHandler(OnChange, *this);
}

TEditorResize TTarnCheckbox::EditorAllowResize() const
{
    TEditorResize resize = TTarnUserInterface::EditorAllowResize();
    if (FAutoSize)
        resize.Forbid(true, true, "Turn off \"TTarnCheckbox.AutoSize\" to change size.");
    return resize;
}

void TTarnCheckbox::TranslateProperties(const TTranslatePropertyEvent& translate)
{
    if (CaptionTranslate && !FCaption.empty())
        SetCaption(translate(*this, "Caption", FCaption));
}

} // namespace tarn
