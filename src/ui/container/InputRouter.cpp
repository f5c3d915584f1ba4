/*
 * Offers input to the privileged controls first, which are ForceCaptureInput and the controller of
 * the pointer lock, then to the control that captured the finger, and last to the controls under
 * the pointer. A mouse button press handled under the pointer sets the capture, which steers later
 * motions and the release to that control. Handlers may free or remove controls, so they are
 * watched through observers and checked with InUse. Updates take the same order, but go on to the
 * next control instead of stopping at the first taker.
 */
#include "ui/container/InputRouter.h"

#include "ui/Container.h"

namespace tarn {

// Pairs the preview handler with the main one, so that presses and releases share the same
// routing. A single control gets both in a row through OfferAlone; under the pointer they go to
// the walk as two separate callbacks.
struct TInputRouter::TButtonSteps {
    struct TStep {
        std::string_view Name;
        bool (TTarnUserInterface::*Handler)(const TInputPressRelease&);

        bool Offer(TTarnUserInterface& control, const TInputPressRelease& event) const
        {
            const TControlEvent handling(control, Name);
            return (control.*Handler)(event);
        }
    };

    TStep Preview;
    TStep Main;

    bool OfferAlone(TTarnUserInterface& control, const TInputPressRelease& event) const
    {
        // The preview may free the control, and the main handler must then not be called.
        const TObserver<TTarnUserInterface> alive(&control);
        return Preview.Offer(control, event) || (alive && Main.Offer(control, event));
    }
};

void TInputRouter::ReleaseCapture(const TTarnUserInterface& control)
{
    // One control may hold several fingers, so all its entries go.
    std::erase_if(FCaptures, [&](const auto& capture) { return capture.second.Get() == &control; });
}

void TInputRouter::MoveCapturingToFront(TTarnUserInterfaceList& controls) const
{
    const auto moveToFront = [&](TTarnUserInterface* control) {
        if (!control || control->Container() != &FContainer || control->IsDestroying())
            return;
        // Erasing first keeps the control from being listed twice when it is also under the
        // pointer.
        std::erase(controls, control);
        controls.push_back(control);
    };

    for (const auto& [finger, control] : FCaptures)
        moveToFront(control);
    // ForceCaptureInput is moved last and so ends up behind the lock controller in the list, which
    // makes it the most privileged.
    for (TTarnUserInterface* control : {LockController(), ForceCaptureInput.Get()})
        if (InUse(control))
            moveToFront(control);
}

bool TInputRouter::InUse(const TTarnUserInterface* control) const
{
    return control && control->Container() == &FContainer && control->ExistsInRoot();
}

TTarnUserInterface* TInputRouter::LockController() const
{
    return FContainer.PointerLock().Controller();
}

bool TInputRouter::IsPrivileged(const TTarnUserInterface& control) const
{
    return &control == ForceCaptureInput.Get() || &control == LockController();
}

bool TInputRouter::OfferToPrivileged(TControlPredicate offer) const
{
    if (InUse(ForceCaptureInput) && offer(*ForceCaptureInput))
        return true;

    // A controller that is also ForceCaptureInput was offered the event above, and must not get it
    // twice.
    TTarnUserInterface* controller = LockController();
    return InUse(controller) && controller != ForceCaptureInput.Get() && offer(*controller);
}

TTarnUserInterface* TInputRouter::CapturingControl(TFingerIndex finger)
{
    const auto found = FCaptures.find(finger);
    if (found == FCaptures.end())
        return nullptr;
    // A capture is checked only when it is asked for, so a control that left the container or its
    // tree may stay in the map until then.
    if (InUse(found->second))
        return found->second;

    FCaptures.erase(found);
    return nullptr;
}

bool TInputRouter::OfferUnderPointer(const TButtonSteps& steps, const TInputPressRelease& event, bool capture)
{
    const auto offer = [&](const TButtonSteps::TStep& step, TTarnUserInterface& control) {
        const TObserver<TTarnUserInterface> alive(&control);
        // Privileged controls had their turn before the walk, so they are passed over here.
        if (IsPrivileged(control) || !step.Offer(control, event))
            return false;
        // The handler may have freed the control or taken it out of the container, and then there
        // is nothing to capture.
        if (capture && InUse(alive))
            Capture(event.FingerIndex, control);
        return true;
    };

    return WalkControls(
        FContainer.Controls(), [&](TTarnUserInterface& control) { return IsEligibleAt(control, event.Position); },
        [&](TTarnUserInterface& control) { return offer(steps.Preview, control); },
        [&](TTarnUserInterface& control) { return offer(steps.Main, control); });
}

bool TInputRouter::Press(const TInputPressRelease& event)
{
    static constexpr TButtonSteps Steps{{"PreviewPress", &TTarnUserInterface::PreviewPress},
                                        {"Press", &TTarnUserInterface::Press}};

    // Only mouse buttons capture, and only for a control found under the pointer; a press taken by
    // a privileged control leaves the captures as they are.
    return OfferToPrivileged([&](TTarnUserInterface& control) { return Steps.OfferAlone(control, event); }) ||
           OfferUnderPointer(Steps, event, event.EventType == TInputPressReleaseType::itMouseButton);
}

bool TInputRouter::Release(const TInputPressRelease& event)
{
    static constexpr TButtonSteps Steps{{"PreviewRelease", &TTarnUserInterface::PreviewRelease},
                                        {"Release", &TTarnUserInterface::Release}};

    const bool handled =
        OfferToPrivileged([&](TTarnUserInterface& control) { return Steps.OfferAlone(control, event); });

    // The capture ends whoever takes the release, or it would outlast the buttons.
    TTarnUserInterface* capturing = CapturingControl(event.FingerIndex);
    // While a button remains in MousePressed the capture stays, so a drag outlives the release of
    // a second button. The control was read above because this erases its entry.
    if (FContainer.MousePressed().IsEmpty())
        FCaptures.erase(event.FingerIndex);

    if (handled)
        return true;
    // The capturing control alone is asked: if it declines, the release is not offered to the
    // controls under the pointer.
    if (capturing && !IsPrivileged(*capturing))
        return Steps.OfferAlone(*capturing, event);
    return OfferUnderPointer(Steps, event, false);
}

bool TInputRouter::Motion(const TInputMotion& event)
{
    const auto offer = [&](TTarnUserInterface& control) { return TControlEvent(control, "Motion")->Motion(event); };
    if (OfferToPrivileged(offer))
        return true;

    if (TTarnUserInterface* capturing = CapturingControl(event.FingerIndex); capturing && !IsPrivileged(*capturing))
        return offer(*capturing);

    return WalkControls(
        FContainer.Controls(), [&](TTarnUserInterface& control) { return IsEligibleAt(control, event.Position); },
        [&](TTarnUserInterface& control) { return !IsPrivileged(control) && offer(control); });
}

void TInputRouter::Update(float secondsPassed)
{
    // A control may be reached as privileged, by capture and in the walk, and the claim by frame
    // lets only the first of these update it. The result is false so that the offering goes on to
    // the next control.
    const auto update = [&](TTarnUserInterface& control, bool& handleInput) {
        if (TControlEvent::ClaimUpdate(control, TFramesPerSecond::FrameId()))
            TControlEvent(control, "Update")->Update(secondsPassed, handleInput);
        return false;
    };

    // One flag runs through all the updates, so a control that clears it leaves those after it
    // without input.
    bool handleInput = true;
    OfferToPrivileged([&](TTarnUserInterface& control) { return update(control, handleInput); });

    // By key, since an update may change the captures.
    for (auto next = FCaptures.begin(); next != FCaptures.end();) {
        const TFingerIndex finger = next->first;
        if (InUse(next->second))
            update(*next->second, handleInput);
        // Finds the next greater finger anew, which works even if this entry was erased: after
        // finger 0 comes finger 2, whether or not 0 is still in the map.
        next = FCaptures.upper_bound(finger);
    }

    WalkControls(
        FContainer.Controls(), [](TTarnUserInterface& control) { return IsEligible(control); },
        [&](TTarnUserInterface& control) {
            // A control away from the pointer gets a flag of its own, so that it sees no input and
            // cannot change the shared one.
            bool noInput = false;
            return update(control,
                          control.CapturesEventsAtPosition(FContainer.MousePosition()) ? handleInput : noInput);
        });

    // Checked after the updates, as one of them may have removed the controller from the container
    // or its tree, where it could no longer get the motions.
    if (TTarnUserInterface* controller = LockController(); controller && !InUse(controller))
        controller->ReleasePointerLock();
}

} // namespace tarn
