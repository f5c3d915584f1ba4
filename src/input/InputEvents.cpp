/*
 * Builds input events, tests what they are about and turns them into readable text. The factories
 * set EventType together with the fields of that kind and leave the rest at their defaults. The
 * tests check EventType too, since a mouse event still carries a key and a controller event still
 * carries a mouse button. ToString takes its wording from DescribeSource, which chooses by
 * EventType, and then adds the repeat and the modifiers.
 */
#include "input/InputEvents.h"

#include "base/EnumNames.h"
#include "base/Errors.h"

namespace tarn {
namespace {

using enum TInputPressReleaseType;

std::string DescribeController(const TGameControllerPressRelease& controller)
{
    const bool hasMeaning = controller.Meaning != TGameControllerButtonMeaning::gmNone;
    return FormatDot("button {} \"{}\"{} on controller {}", EnumName(controller.Button), controller.Caption,
                     hasMeaning ? FormatDot(" (meaning: {})", EnumName(controller.Meaning)) : "",
                     controller.ControllerIndex);
}

std::string DescribeSource(const TInputPressRelease& event)
{
    switch (event.EventType) {
    case itKey: return FormatDot("key {}, character {}", KeyToStr(event.Key), KeyStringToNiceStr(event.KeyString));
    case itMouseButton: return FormatDot("mouse {}", MouseButtonStr(event.MouseButton));
    case itMouseWheel:
        return FormatDot("mouse wheel {} (amount {:.2f}, vertical: {})", MouseWheelDirectionStr(event.MouseWheel()),
                         event.MouseWheelScroll, event.MouseWheelVertical ? "True" : "False");
    case itGameController: return DescribeController(event.Controller);
    }
    // Reached only when EventType holds a number that is none of the enumerators. With no default
    // case, compilers can warn when a new kind has no case here.
    throw EInternalError("TInputPressRelease.Description: EventType?");
}

} // namespace

TMouseWheelDirection TInputPressRelease::MouseWheel() const
{
    // The sign gives the direction: 1.5 on a vertical wheel is up, and -1.5 on a horizontal one is
    // right.
    return EventType == itMouseWheel ? MouseWheelDirection(MouseWheelScroll, MouseWheelVertical)
                                     : TMouseWheelDirection::mwNone;
}

bool TInputPressRelease::IsKey(TKey key) const
{
    // An event that only its KeyString identifies holds keyNone, so without the middle test a
    // search for keyNone would match it.
    return EventType == itKey && key != TKey::keyNone && Key == key;
}

bool TInputPressRelease::IsKey(std::string_view keyString) const
{
    // A view can hold a single NUL character, with size 1, so that form of "no key" is tested
    // apart from the empty one.
    const bool isNoKey = keyString.empty() || (keyString.size() == 1 && keyString[0] == '\0');
    return EventType == itKey && !isNoKey && KeyString == keyString;
}

bool TInputPressRelease::IsMouseButton(TTarnMouseButton button) const
{
    return EventType == itMouseButton && MouseButton == button;
}

bool TInputPressRelease::IsMouseWheel(TMouseWheelDirection direction) const
{
    // Asking for mwNone finds nothing: other kinds fail the first test, and a wheel event has one
    // of the four directions.
    return EventType == itMouseWheel && MouseWheel() == direction;
}

bool TInputPressRelease::IsController(TGameControllerButton button) const
{
    return EventType == itGameController && Controller.Button == button;
}

bool TInputPressRelease::IsController(TGameControllerButtonMeaning meaning) const
{
    return EventType == itGameController && Controller.Meaning == meaning;
}

std::string TInputPressRelease::ToString() const
{
    std::string text = DescribeSource(*this);
    if (KeyRepeated)
        text += ", key repeated";
    // A left click with Ctrl held reads "mouse left, modifiers pressed [Ctrl]".
    if (!ModifiersDown.IsEmpty())
        text += ", modifiers pressed " + ModifierKeysToNiceStr(ModifiersDown);
    return text;
}

std::string TInputMotion::ToString() const
{
    return FormatDot("motion from {} to {}", OldPosition.ToString(), Position.ToString());
}

TInputPressRelease InputKey(TVector2 position, TKey key, std::string keyString, TModifierKeys modifiers)
{
    // Designated initializers must follow the order in which the struct declares its fields, so
    // reordering TInputPressRelease breaks these factories.
    return {.EventType = itKey,
            .Position = position,
            .ModifiersDown = modifiers,
            .Key = key,
            .KeyString = std::move(keyString)};
}

TInputPressRelease InputMouseButton(TVector2 position, TTarnMouseButton button, TFingerIndex finger,
                                    TModifierKeys modifiers)
{
    return {.EventType = itMouseButton,
            .Position = position,
            .ModifiersDown = modifiers,
            .MouseButton = button,
            .FingerIndex = finger};
}

TInputPressRelease InputMouseWheel(TVector2 position, float scroll, bool vertical, TModifierKeys modifiers)
{
    return {.EventType = itMouseWheel,
            .Position = position,
            .ModifiersDown = modifiers,
            .MouseWheelScroll = scroll,
            .MouseWheelVertical = vertical};
}

TInputMotion InputMotion(TVector2 oldPosition, TVector2 position, TTarnMouseButtons pressed, TFingerIndex finger)
{
    // From (10, 5) to (13, 9) the delta is (3, 4). For a locked pointer the caller has to replace
    // Delta afterwards.
    return {.OldPosition = oldPosition,
            .Position = position,
            .Delta = position - oldPosition,
            .Pressed = pressed,
            .FingerIndex = finger};
}

} // namespace tarn
