/*
 * Polls the 3D mouse and the game controllers and passes what it finds to the container as events.
 * Poll() tries to create the 3D mouse on its first call, reads it at a limited rate, and compares
 * the controllers' buttons with the last reported state on each call.
 */
#include "ui/container/DevicePoller.h"

#include "base/EnumNames.h"
#include "base/Log.h"
#include "input/GameControllers.h"
#include "ui/Container.h"

#include <cmath>

namespace tarn {
namespace {

// The 3D mouse is read at most once per call, and on average no more than 20 times a second.
constexpr float Mouse3dPollSeconds = 0.05f;

TInputPressRelease ControllerEvent(const TTarnContainer& container, size_t controllerIndex,
                                   TGameControllerButton button)
{
    TInputPressRelease event;
    event.EventType = TInputPressReleaseType::itGameController;
    event.Position = container.MousePosition();
    event.ModifiersDown = container.Pressed().Modifiers();
    event.Controller = {button, TGameController::ButtonMeaning(button),
                        std::string(TGameController::ButtonCaption(button)), static_cast<int>(controllerIndex)};
    return event;
}

} // namespace

TDevicePoller::TDevicePoller(TTarnContainer& container) : FContainer(container) {}

void TDevicePoller::ConnectMouse3d()
{
    // Set before the attempt, so that a failure is logged once and not repeated at every poll.
    FMouse3dTried = true;
    try {
        if (OnCreateMouse3d)
            FMouse3d = OnCreateMouse3d("Tarn Control");
    } catch (const std::exception& error) {
        WritelnLog("3D Mouse", "Exception {} when initializing T3DConnexionDevice: {}", ExceptClassName(error),
                   error.what());
    }
}

void TDevicePoller::Poll(float secondsPassed)
{
    if (!FMouse3dTried)
        ConnectMouse3d();
    if (FMouse3d && FMouse3d->Loaded())
        PollMouse3d(secondsPassed);
    if (Controllers().Initialized())
        PollControllers();
}

void TDevicePoller::PollMouse3d(float secondsPassed)
{
    FMouse3dPollTimer -= secondsPassed;
    if (FMouse3dPollTimer >= 0)
        return;

    const float sinceLastPoll = Mouse3dPollSeconds - FMouse3dPollTimer;
    // fmod keeps the sign of the timer, so the overshoot shortens the next wait and whole missed
    // intervals are dropped. A timer of -0.02 or of -0.12 gives 0.05 - 0.02 = 0.03 in both cases.
    FMouse3dPollTimer = Mouse3dPollSeconds + std::fmod(FMouse3dPollTimer, Mouse3dPollSeconds);

    const T3DConnexionDevice::TReading move = FMouse3d->GetSensorTranslation();
    const T3DConnexionDevice::TReading turn = FMouse3d->GetSensorRotation();
    FContainer.EventSensorTranslation(move.X, move.Y, move.Z, move.Amount, sinceLastPoll);
    FContainer.EventSensorRotation(turn.X, turn.Y, turn.Z, turn.Amount, sinceLastPoll);
}

void TDevicePoller::PollControllers()
{
    TGameControllers& controllers = Controllers();
    controllers.InternalPoll();

    // A handler may start a new search for controllers, so each is looked up anew.
    for (size_t index = 0; index < controllers.Count(); ++index)
        for (size_t ordinal = 0; ordinal < EnumCount<TGameControllerButton> && index < controllers.Count(); ++ordinal) {
            const auto button = static_cast<TGameControllerButton>(ordinal);
            TGameController& controller = controllers[index];
            const bool held = controller.InternalPressedToReport.Contains(button);
            // Only a difference makes an event. If Pressed holds one button and
            // InternalPressedToReport holds that one and another, a single press is sent, for the
            // other.
            if (held == controller.Pressed.Contains(button))
                continue;

            // Recorded before the event, so that a handler sees the new state and a poll from
            // within it does not report the same change again. The controller reference is not
            // used after the handler, which may have made it invalid.
            controller.Pressed.Set(button, held);
            if (held)
                FContainer.EventPress(ControllerEvent(FContainer, index, button));
            else
                FContainer.EventRelease(ControllerEvent(FContainer, index, button));
        }
}

} // namespace tarn
