/*
 * Times the finger press that toggles the inspector, and spells out the key and the press as text.
 */
#include "ui/container/InputInspector.h"

#include "base/ApplicationProperties.h"
#include "base/text/Strings.h"
#include "ui/Container.h"

namespace tarn {

TInputInspector InputInspector;
std::function<std::unique_ptr<TTarnUserInterface>()> OnCreateInspector;

bool TInputInspector::IsPressed(const TTarnContainer& container, float secondsPassed)
{
    const bool held =
        PressFingers != 0 && ApplicationProperties().TouchDevice && container.TouchesCount() >= PressFingers;
    // One update with too few fingers resets the time, so the hold must be unbroken. With
    // PressTime 1 and updates of 0.4 seconds, the third update, at 1.2, completes it.
    FPressedTime = held ? FPressedTime + secondsPassed : 0;
    if (!held || FPressedTime < PressTime)
        return false;

    // Fingers that stay down must last another full PressTime to count again.
    FPressedTime = 0;
    return true;
}

std::string TInputInspector::ToString() const
{
    std::string text;
    if (Key != TKey::keyNone) {
        for (const TModifierKey modifier : AllModifierKeys)
            if (KeyModifiers.Contains(modifier))
                text += KeyToStr(ModifierKeyToKey(modifier)) + "+";
        text += KeyToStr(Key);
    }
    return PressFingers == 0 ? text : SAppendPart(text, " / ", FormatDot("Press {} fingers", PressFingers));
}

} // namespace tarn
