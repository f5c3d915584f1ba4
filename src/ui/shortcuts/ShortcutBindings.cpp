/*
 * Turns the state of game controllers into how far a shortcut is pressed. Both kinds of controller
 * binding hand ReadControllers a function that judges one controller; it chooses which controllers
 * to ask and returns the strongest answer. The state is read anew at each call, so these methods
 * keep nothing between calls. The button binding also matches press events, by the same rule for
 * the controller index.
 */
#include "ui/shortcuts/ShortcutBindings.h"

#include "base/Log.h"
#include "base/component/Property.h"
#include "input/GameControllers.h"

namespace tarn {
namespace {

/// The most that `howMuch` gives for the controllers that the binding reads.
template <class TBinding, class THowMuch>
float ReadControllers(const TBinding& binding, const THowMuch& howMuch)
{
    const int index = binding.ControllerIndex;
    if (index >= 0 && static_cast<size_t>(index) < Controllers().Count())
        return howMuch(Controllers()[index]);

    // An index that names no present controller counts as released, with a warning at every read.
    // AnyController passes by without one, even when no controller is connected.
    if (index != TInputShortcutBinding::AnyController) {
        WritelnWarning("", "{} refers to non-existing controller index {}", binding.ClassName(), index);
        return 0;
    }

    float most = 0;
    for (const TGameController& controller : Controllers())
        most = std::max(most, howMuch(controller));
    return most;
}

TVector2 AxisPosition(const TGameController& controller, TGameControllerAxis axis)
{
    // In the order of TGameControllerAxis, whose value is the index. A trigger has one dimension,
    // kept in X, so reading it with Coord 1 gives 0.
    const TVector2 positions[] = {
        controller.AxisLeft, controller.AxisRight, {controller.AxisLeftTrigger, 0}, {controller.AxisRightTrigger, 0}};
    return positions[static_cast<size_t>(axis)];
}

} // namespace

const TComponentClass& TInputShortcutBinding::StaticClass()
{
    // Built on the first call and shared by the later ones.
    static const auto description = DescribeComponent<TInputShortcutBinding, TTarnComponent>();
    return description;
}

const TComponentClass& TInputShortcutBindingControllerAxis::StaticClass()
{
    using T = TInputShortcutBindingControllerAxis;
    // These defaults repeat those of the constructor and of DeadZone, and must change together
    // with them.
    static const auto description = DescribeComponent<T, TInputShortcutBinding>({
        Property<&T::Axis>("Axis").WithDefault(TGameControllerAxis::gaLeftStick),
        Property<&T::Positive>("Positive").WithDefault(true),
        Property<&T::Coord>("Coord").WithDefault(0),
        Property<&T::DeadZone>("DeadZone").WithDefault(DefaultDeadZone),
        Property<&T::ControllerIndex>("ControllerIndex").WithDefault(AnyController),
    });
    return description;
}

float TInputShortcutBindingControllerAxis::HowMuchPressed(const TTarnContainer&) const
{
    return ReadControllers(*this, [this](const TGameController& controller) {
        const TVector2 position = AxisPosition(controller, Axis);
        // A negative direction is flipped, so that a deflection towards the wanted side is above 0
        // and one away from it is below.
        const float deflection = (Coord == 0 ? position.X : position.Y) * (Positive ? 1 : -1);
        // Rescales what lies beyond the dead zone, so that the result grows from 0 instead of
        // jumping at the edge. With a dead zone of 0.1, a deflection of 0.1 gives 0, 0.55 gives
        // 0.45 / 0.9 = 0.5, and 1 gives 1.
        return deflection > DeadZone ? (deflection - DeadZone) / (1 - DeadZone) : 0.0f;
    });
}

std::string TInputShortcutBindingControllerAxis::ToString() const
{
    return FormatDot("Controller axis {} (positive {}, coord {}, deadzone {:.2f}, controller index {}): ",
                     EnumName(Axis), Positive ? "True" : "False", Coord, DeadZone, ControllerIndex);
}

const TComponentClass& TInputShortcutBindingControllerButton::StaticClass()
{
    using T = TInputShortcutBindingControllerButton;
    static const auto description = DescribeComponent<T, TInputShortcutBinding>({
        Property<&T::Button>("Button").WithDefault(TGameControllerButton::gbNorth),
        Property<&T::ControllerIndex>("ControllerIndex").WithDefault(AnyController),
    });
    return description;
}

float TInputShortcutBindingControllerButton::HowMuchPressed(const TTarnContainer&) const
{
    return ReadControllers(
        *this, [this](const TGameController& controller) { return controller.Pressed.Contains(Button) ? 1.0f : 0.0f; });
}

bool TInputShortcutBindingControllerButton::IsEvent(const TInputPressRelease& event) const
{
    // The button is matched first, so the controller's index is read only from a controller event.
    return event.IsController(Button) &&
           (ControllerIndex == AnyController || ControllerIndex == event.Controller.ControllerIndex);
}

std::string TInputShortcutBindingControllerButton::ToString() const
{
    return FormatDot("Controller button {} (controller index {}): ", EnumName(Button), ControllerIndex);
}

} // namespace tarn
