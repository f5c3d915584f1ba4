/*
 * Shows and hides the platform's keyboard by messages, with the container's forced input capture
 * recording which control it serves.
 */
#include "ui/text/OnScreenKeyboard.h"

#include "base/Messaging.h"
#include "ui/Container.h"

namespace tarn {

void ShowOnScreenKeyboard(TTarnUserInterface& control, const std::string& text, bool password)
{
    TTarnContainer* container = control.Container();
    if (!container)
        return;

    // The previous holder loses focus before the capture passes on, so whatever it does then
    // cannot undo the new capture.
    if (TTarnUserInterface* previous = container->ForceCaptureInput(); previous && previous != &control)
        previous->SetFocused(false);
    container->SetForceCaptureInput(&control);
    Messaging().Send({"tarn-show-keyboard", text, TMessaging::BoolToStr(password)});
}

void HideOnScreenKeyboard(TTarnUserInterface& control)
{
    TTarnContainer* container = control.Container();
    if (!container || container->ForceCaptureInput() != &control)
        return;

    Messaging().Send({"tarn-hide-keyboard"});
    container->SetForceCaptureInput(nullptr);
}

} // namespace tarn
