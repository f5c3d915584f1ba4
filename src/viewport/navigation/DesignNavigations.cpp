/*
 * Presets the walk, examine and 2D navigations for use in an editor, where the right mouse button
 * does the work. The examine and 2D classes just rebind shortcuts in their constructors. The walk
 * class also has a state that lasts while the right button is down: Press turns on mouse look and
 * binds the speed shortcuts, and Release takes both back. Each speed change stores a time in
 * MessageStart, from which Update shows and fades the message.
 */
#include "viewport/navigation/DesignNavigations.h"

#include "base/component/Property.h"
#include "base/text/Format.h"
#include "ui/Container.h"
#include "ui/controls/Label.h"
#include "ui/controls/RectangleControl.h"
#include "ui/text/UIFont.h"

namespace tarn {
namespace {

// Shared by the property's default and the constructor, so the two cannot drift apart.
constexpr TNavigationInputs DesignWalkInputs = {TNavigationInput::niNormal, TNavigationInput::ni3dMouse};

/// `full` until the fade starts, then down to 0 as the message ends.
float MessageAlpha(double seconds, float full)
{
    using T = TTarnWalkNavigationDesign;
    if (seconds < T::MessageFadeStart)
        return full;
    // Starts at exactly `full`, so there is no jump when fading begins. With `full` 0.25 at 0.625
    // seconds it gives 0.25 * 0.375 / 0.75 = 0.125. Past MessageDuration it would turn negative,
    // so ShowMessage returns before asking.
    return static_cast<float>(full * (T::MessageDuration - seconds) / (T::MessageDuration - T::MessageFadeStart));
}

/// The right button, with neither Ctrl nor Shift unless `shift`, and no second button.
void UseRightButton(TInputShortcut& input, bool shift)
{
    // Clearing first drops the keys and buttons that the base class assigned. Both modifiers are
    // then checked, so a shortcut without Shift does not fire while Shift is held, and the two
    // forms exclude each other.
    input.MakeClear();
    input.SetMouseButtonUse(true);
    input.SetMouseButton(TTarnMouseButton::buttonRight);
    input.SetMouseButtonCheckModifiers({TModifierKey::mkCtrl, TModifierKey::mkShift});
    input.SetMouseButtonModifiers(shift ? TModifierKeys{TModifierKey::mkShift} : TModifierKeys{});
    input.SetMouseButton2Use(false);
}

} // namespace

const TComponentClass& TTarnWalkNavigationDesign::StaticClass()
{
    using T = TTarnWalkNavigationDesign;
    // These defaults repeat what the constructor sets. A value changed in one place must be
    // changed in the other too.
    static const auto description = DescribeComponent<T, TTarnWalkNavigation>({
        Property<&T::Input, &T::SetInput>("Input").WithDefault(DesignWalkInputs),
        Property<&T::Gravity, &T::SetGravity>("Gravity").WithDefault(false).Basic(),
        Property<&T::MoveSpeed, &T::SetMoveSpeed>("MoveSpeed").WithDefault(10.0f).Basic(),
        Property<&T::MinAngleFromGravityUp>("MinAngleFromGravityUp").WithDefault(0.0f),
        Property<&T::CheckCollisions, &T::SetCheckCollisions>("CheckCollisions").WithDefault(false).Basic(),
        Property<&T::MouseLook, &T::SetMouseLook>("MouseLook").WithDefault(false).Basic(),
        Property<&T::ZoomEnabled, &T::SetZoomEnabled>("ZoomEnabled").WithDefault(true).Basic(),
    });
    return description;
}

TTarnWalkNavigationDesign::TTarnWalkNavigationDesign()
{
    SetInput(DesignWalkInputs);
    SetGravity(false);
    SetMoveSpeed(10);
    MinAngleFromGravityUp = 0;
    SetCheckCollisions(false);
    SetZoomEnabled(true);
    Input_Jump().Assign(TKey::keyE);
    Input_Crouch().Assign(TKey::keyQ);

    TTarnRectangleControl& box = Create<TTarnRectangleControl>();
    box.SetColor({0, 0, 0, 0.25f});
    box.SetAutoSizeToChildren(true);
    box.Anchor(THorizontalPosition::hpMiddle);
    box.Anchor(TVerticalPosition::vpMiddle);
    box.SetTransient();
    // Hidden until ShowMessage first runs. The label sits inside the box, so hiding the box hides
    // both.
    box.SetExists(false);
    InsertFront(box);
    TTarnLabel& label = box.Create<TTarnLabel>();
    label.SetColor({1, 1, 1, 1});
    label.Anchor(THorizontalPosition::hpMiddle);
    label.Anchor(TVerticalPosition::vpMiddle);
    label.SetFontSize(50);
    label.SetPadding(20);
    label.SetTransient();
    box.InsertFront(label);
    ForceFallbackLook(box);
    FLabelMessageContainer = &box;
    FLabelMessage = &label;
}

bool TTarnWalkNavigationDesign::IsSpeedShortcut(const TInputPressRelease& event) const
{
    return Input_MoveSpeedInc().IsEvent(event) || Input_MoveSpeedDec().IsEvent(event);
}

bool TTarnWalkNavigationDesign::Press(const TInputPressRelease& event)
{
    // Noted before the base class sees the event, because it may handle the press and end this
    // method early.
    if (IsSpeedShortcut(event))
        MessageStart = Timer();
    if (TTarnWalkNavigation::Press(event))
        return true;
    // While something already controls the pointer lock, the press is left to others.
    if (!event.IsMouseButton(TTarnMouseButton::buttonRight) || !Container() || Container()->PointerLock().Controller())
        return false;
    SetMouseLook(true);
    // Zooming goes off so that the wheel is free to change the speed. These shortcuts exist only
    // while the button is down; Release clears them.
    SetZoomEnabled(false);
    Input_MoveSpeedInc().Assign(TKey::keyNumpadPlus, TKey::keyNone, "+", false, TTarnMouseButton::buttonLeft,
                                TMouseWheelDirection::mwUp);
    Input_MoveSpeedDec().Assign(TKey::keyNumpadMinus, TKey::keyNone, "-", false, TTarnMouseButton::buttonLeft,
                                TMouseWheelDirection::mwDown);
    return true;
}

bool TTarnWalkNavigationDesign::Release(const TInputPressRelease& event)
{
    if (TTarnNavigation::Release(event))
        return true;
    if (!event.IsMouseButton(TTarnMouseButton::buttonRight))
        return false;
    // Puts back the state from before the press: no mouse look, zooming on and no speed shortcuts.
    SetMouseLook(false);
    SetZoomEnabled(true);
    Input_MoveSpeedInc().MakeClear();
    Input_MoveSpeedDec().MakeClear();
    return true;
}

void TTarnWalkNavigationDesign::Update(float secondsPassed, bool& handleInput)
{
    TTarnWalkNavigation::Update(secondsPassed, handleInput);
    // A key held down restarts the message every frame, so it stays at full strength until let go.
    // Turns of the wheel are caught in Press.
    if (Container() && (Input_MoveSpeedInc().IsPressed(*Container()) || Input_MoveSpeedDec().IsPressed(*Container())))
        MessageStart = Timer();
    // MessageStart stays set after the message ends; ShowMessage then merely keeps the box hidden.
    // It runs after the base Update, so the caption shows the speed as changed in this frame.
    if (MessageStart)
        ShowMessage(TimerSeconds(Timer(), *MessageStart));
}

void TTarnWalkNavigationDesign::ShowMessage(double seconds)
{
    const bool shown = seconds < MessageDuration;
    FLabelMessageContainer->SetExists(shown);
    if (!shown)
        return;
    FLabelMessage->SetCaption(FormatDot("Speed {:.2f}", MoveSpeed()));
    // The full strengths, 0.25 for the box and 1 for the text, are the alphas given in the
    // constructor.
    FLabelMessageContainer->SetColor({0, 0, 0, MessageAlpha(seconds, 0.25f)});
    FLabelMessage->SetColor({1, 1, 1, MessageAlpha(seconds, 1)});
}

const TComponentClass& TTarnExamineNavigationDesign::StaticClass()
{
    using T = TTarnExamineNavigationDesign;
    static const auto description = DescribeComponent<T, TTarnExamineNavigation>({
        Property<&T::RotationAccelerate, &T::SetRotationAccelerate>("RotationAccelerate").WithDefault(false).Basic(),
        Property<&T::CheckCollisions, &T::SetCheckCollisions>("CheckCollisions").WithDefault(false).Basic(),
    });
    return description;
}

TTarnExamineNavigationDesign::TTarnExamineNavigationDesign()
{
    SetRotationAccelerate(false);
    SetCheckCollisions(false);
    // Rotating and moving share the right button and differ by Shift alone.
    UseRightButton(Input_Rotate(), false);
    UseRightButton(Input_Move(), true);
    // The base class binds zooming to the right button, which rotates here.
    Input_Zoom().MakeClear();
}

const TComponentClass& TTarn2DNavigationDesign::StaticClass()
{
    using T = TTarn2DNavigationDesign;
    static const auto description = DescribeComponent<T, TTarn2DNavigation>({
        Property<&T::MouseButtonMove, &T::SetMouseButtonMove>("MouseButtonMove")
            .WithDefault(TTarnMouseButton::buttonRight),
    });
    return description;
}

TTarn2DNavigationDesign::TTarn2DNavigationDesign()
{
    // Moving needs no Shift here, as there is no rotation on the same button to tell it from.
    UseRightButton(Input_Move(), false);
    Input_Zoom().MakeClear();
}

} // namespace tarn
