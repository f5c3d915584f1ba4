/*
 * Implements the float and integer sliders on top of TTarnAbstractSlider, converting between a
 * value and a thumb position from 0 to 1. User moves arrive through MoveToPosition and Step, which
 * limit the value before SetValue; DoChange copies the result to ValuePointer.
 */
#include "ui/controls/Sliders.h"

#include "base/component/Property.h"
#include "base/text/Numbers.h"

namespace tarn {

const TComponentClass& TTarnFloatSlider::StaticClass()
{
    using T = TTarnFloatSlider;
    static const auto description = DescribeComponent<T, TTarnAbstractSlider>({
        Property<&T::Min, &T::SetMin>("Min").WithDefault(0).Basic(),
        Property<&T::Max, &T::SetMax>("Max").WithDefault(1).Basic(),
        Property<&T::Value, &T::SetValue>("Value").WithDefault(0).Basic(),
        Property<&T::MultipleOf, &T::SetMultipleOf>("MultipleOf").WithDefault(0).Basic(),
    });
    return description;
}

// The start value is read through the pointer without clamping, or is 0 for null. The pointer is
// kept, so the variable must stay valid while DoChange can run.
TTarnFloatSlider::TTarnFloatSlider(float* valuePointer, float min, float max, TUiNotifyEvent onChange)
    : ValuePointer(valuePointer), FMin(min), FMax(max), FValue(valuePointer ? *valuePointer : 0)
{
    OnChange = std::move(onChange);
}

std::string TTarnFloatSlider::ValueToStr(float value) const
{
    return FloatToStrDisplay(value, 5);
}

void TTarnFloatSlider::DoChange()
{
    // Written before the inherited call, so that code run from there finds the variable up to
    // date.
    if (ValuePointer)
        *ValuePointer = FValue;
    TTarnAbstractSlider::DoChange();
}

std::optional<double> TTarnFloatSlider::ThumbPosition() const
{
    // An empty range has no position, and mapping from it would divide by zero.
    if (SameValue(FMin, FMax))
        return std::nullopt;
    return MapRangeTo01(FValue, FMin, FMax);
}

void TTarnFloatSlider::MoveToPosition(double position)
{
    SetValue(RoundAndClamp(MapRange(position, 0, 1, FMin, FMax)));
}

float TTarnFloatSlider::RoundAndClamp(float value) const
{
    if (FMultipleOf != 0) {
        // With multiples of 0.25, 0.6 gives 2.4 steps, rounded to 2, so 0.5. The zero case below
        // avoids a negative zero.
        const double steps = std::round(double{value} / FMultipleOf);
        value = steps == 0 ? 0 : steps * FMultipleOf;
    }
    // Clamping comes after rounding, so a limit can win over the multiple: in 0 to 10 by 4, 10
    // rounds to 12 and ends as 10. Unlike std::clamp, this is defined even if FMin exceeds FMax.
    return value < FMin ? FMin : std::min(value, FMax);
}

void TTarnFloatSlider::Step(bool forward)
{
    // The step is added to the current value without rounding: 0.6 stepped by 0.25 becomes 0.85.
    const float step = FMultipleOf != 0 ? std::abs(FMultipleOf) : (FMax - FMin) / 100;
    SetValue(forward ? std::min(FMax, FValue + step) : std::max(FMin, FValue - step));
}

const TComponentClass& TTarnIntegerSlider::StaticClass()
{
    using T = TTarnIntegerSlider;
    static const auto description = DescribeComponent<T, TTarnAbstractSlider>({
        Property<&T::Min, &T::SetMin>("Min").WithDefault(0).Basic(),
        Property<&T::Max, &T::SetMax>("Max").WithDefault(10).Basic(),
        Property<&T::Value, &T::SetValue>("Value").WithDefault(0).Basic(),
    });
    return description;
}

TTarnIntegerSlider::TTarnIntegerSlider(int* valuePointer, int min, int max, TUiNotifyEvent onChange)
    : ValuePointer(valuePointer), FMin(min), FMax(max), FValue(valuePointer ? *valuePointer : 0)
{
    OnChange = std::move(onChange);
}

void TTarnIntegerSlider::DoChange()
{
    if (ValuePointer)
        *ValuePointer = FValue;
    TTarnAbstractSlider::DoChange();
}

std::optional<double> TTarnIntegerSlider::ThumbPosition() const
{
    if (FMin == FMax)
        return std::nullopt;
    return MapRangeTo01(FValue, FMin, FMax);
}

void TTarnIntegerSlider::MoveToPosition(double position)
{
    const int value = Round(MapRange(position, 0, 1, FMin, FMax));
    SetValue(value < FMin ? FMin : std::min(value, FMax));
}

void TTarnIntegerSlider::Step(bool forward)
{
    if (forward)
        SetValue(FValue < FMax ? FValue + 1 : FMax);
    else
        SetValue(FValue > FMin ? FValue - 1 : FMin);
}

} // namespace tarn
