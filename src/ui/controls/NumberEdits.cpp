/*
 * Turns edit boxes into number inputs that keep no number of their own. Reading parses the text
 * and applies the range, and writing only replaces the text, so a value outside the range can
 * stand in the box until the focus changes.
 */
#include "ui/controls/NumberEdits.h"

#include "base/component/Property.h"
#include "base/text/Numbers.h"

namespace tarn {
namespace {

template <class T>
T KeepInRange(T value, T min, T max)
{
    // With Min 0 and Max 10, 12 becomes 10; with the initial 1 and 0 it stays 12. The check is
    // also needed because std::clamp is undefined for a minimum above the maximum.
    return max >= min ? std::clamp(value, min, max) : value;
}

} // namespace

const TComponentClass& TTarnFloatEdit::StaticClass()
{
    using T = TTarnFloatEdit;
    static const auto description = DescribeComponent<T, TTarnEdit>({
        Property<&T::Text, &T::SetText>("Text"),
        Property<&T::TextTranslate>("TextTranslate").WithDefault(false),
        // Read ahead of the value, which is rounded to it.
        Property<&T::DecimalDigits, &T::SetDecimalDigits>("DecimalDigits").WithDefault(2),
        Property<&T::Value, &T::SetValue>("Value").WithDefault(0).Basic(),
        Property<&T::Min>("Min").WithDefault(1).Basic(),
        Property<&T::Max>("Max").WithDefault(0).Basic(),
    });
    return description;
}

TTarnFloatEdit::TTarnFloatEdit()
{
    // Qualified because the member function DecimalDigits hides the constant of that name.
    AllowedChars = tarn::DecimalDigits + "+-.,";
    TextTranslate = false;
    SetValue(0);
}

float TTarnFloatEdit::Value() const
{
    // "1,5" reads as 1.5. The fallback 0 is put in range as well, so unreadable text gives 5 when
    // the range is 5 to 10.
    return KeepInRange<float>(TryStrToFloatDot(SReplaceChars(Text(), ',', '.')).value_or(0), Min, Max);
}

void TTarnFloatEdit::SetValue(float value)
{
    SetText(FDecimalDigits < 0 ? FloatToStrDot(value) : FloatToStrDisplay(value, FDecimalDigits));
}

void TTarnFloatEdit::SetDecimalDigits(int value)
{
    // The new number of digits is stored first, so the rewrite uses it. Digits already rounded
    // away do not return: "1.23" stays 1.23 with three digits.
    if (std::exchange(FDecimalDigits, value) != value)
        SetValue(Value());
}

void TTarnFloatEdit::SetFocused(bool value)
{
    if (value != Focused())
        SetValue(Value());
    TTarnEdit::SetFocused(value);
}

const TComponentClass& TTarnIntegerEdit::StaticClass()
{
    using T = TTarnIntegerEdit;
    static const auto description = DescribeComponent<T, TTarnEdit>({
        Property<&T::Text, &T::SetText>("Text"),
        Property<&T::TextTranslate>("TextTranslate").WithDefault(false),
        Property<&T::Value, &T::SetValue>("Value").WithDefault(0).Basic(),
        Property<&T::Min>("Min").WithDefault(1).Basic(),
        Property<&T::Max>("Max").WithDefault(0).Basic(),
    });
    return description;
}

TTarnIntegerEdit::TTarnIntegerEdit()
{
    AllowedChars = DecimalDigits + "+-";
    TextTranslate = false;
    SetValue(0);
}

int64_t TTarnIntegerEdit::Value() const
{
    return KeepInRange(TryStrToInt64(Text()).value_or(0), Min, Max);
}

void TTarnIntegerEdit::SetFocused(bool value)
{
    // Rewrites only on a real change of focus, so that a repeated call does not disturb what is
    // being typed.
    if (value != Focused())
        SetValue(Value());
    TTarnEdit::SetFocused(value);
}

} // namespace tarn
