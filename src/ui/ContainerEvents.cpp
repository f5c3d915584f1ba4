/*
 * Turns what the window, the input devices and the frame loop report into calls on the controls of
 * a container. Motion is held back in FCollectedMotion, and presses, releases, sensor events,
 * updates, resizes and frames flush it first, so that controls meet events in the order in which
 * they came. Calls for input, updates, opening and closing run inside Dispatch, which raises
 * FProcessingEvents for that time and applies view changes afterwards. EventOpen resets the input
 * state before anything else is delivered, and EventClose drops the motion that is still waiting.
 */
#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "glbase/RenderContext.h"
#include "ui/Container.h"
#include "ui/container/DevicePoller.h"
#include "ui/container/FocusTracker.h"
#include "ui/container/InputInspector.h"
#include "ui/container/InputRouter.h"
#include "ui/container/TooltipTracker.h"

namespace tarn {
namespace {

constexpr auto Any = [](TTarnUserInterface&) { return true; };
constexpr auto Eligible = [](TTarnUserInterface& control) { return IsEligible(control); };

/// Visits all that `enter` admits, children first. Returns "not handled".
template <class TVisit>
bool VisitAll(const TInternalChildrenControls& topLevel, TControlPredicate enter, const TVisit& visit)
{
    return WalkControls(topLevel, enter, [&](TTarnUserInterface& control) {
        visit(control);
        return false;
    });
}

bool OfferAtPointer(const TTarnContainer& container, TControlPredicate offer)
{
    const auto underPointer = [&](TTarnUserInterface& control) {
        return IsEligibleAt(control, container.MousePosition());
    };
    return WalkControls(container.Controls(), underPointer, offer);
}

void PrepareForFrame(TTarnUserInterface& control)
{
    if (!control.GLInitialized())
        return;

    // The checks of scale and size may run code that destroys the control, hence the question
    // before each further step. BeforeRender comes last, so that it finds the scale and size of
    // the coming frame.
    const TControlEvent event(control, "BeforeRender");
    control.CheckUIScaleChanged();
    if (event.Alive())
        control.CheckResize();
    if (event.Alive())
        control.BeforeRender();
}

} // namespace

// The inner block ends before ProcessViewChanges, so FProcessingEvents has its earlier value back
// by then, and views change only after the walk over the controls, not under it. If `pass` throws,
// the flag is still restored, but the view changes wait for a later call.
template <class TPass>
bool TTarnContainer::Dispatch(const TPass& pass)
{
    bool handled = false;
    {
        const TScopedValue processing(FProcessingEvents, true);
        handled = pass();
    }
    ProcessViewChanges();
    return handled;
}

void TTarnContainer::EventOpen(int initializedContextsCount)
{
    FCollectedMotion.reset();
    FMousePressed = {};
    FMousePosition = {1, 1};
    FPressed.Clear();
    TTarnUserInterface::InternalForgetRectangles();

    Dispatch([&] {
        // A count of 1 marks the first open context. The application-wide listeners then run
        // before the controls, which may rely on them; EventClose goes the other way round,
        // controls first.
        if (initializedContextsCount == 1)
            ApplicationProperties().GLContextOpen();
        return VisitAll(FControls, Any, [](TTarnUserInterface& control) {
            // A control that an earlier handler inserted may have been opened by its list already.
            if (!control.GLInitialized())
                TControlEvent(control, "GLContextOpen")->GLContextOpen();
        });
    });
}

void TTarnContainer::EventClose(int initializedContextsCount)
{
    FCollectedMotion.reset();
    Dispatch([&] {
        // Losing the focus runs handlers, so it happens while the controls still have their OpenGL
        // resources.
        FFocus->UnfocusAll();
        return VisitAll(FControls, Any, [](TTarnUserInterface& control) {
            if (control.GLInitialized())
                TControlEvent(control, "GLContextClose")->GLContextClose();
        });
    });
    TTarnUserInterface::InternalForgetRectangles();

    if (initializedContextsCount == 1) {
        ApplicationProperties().GLContextClose();
        // Replaced only after the listeners above, which may still work with the old object.
        FContext = std::make_unique<TRenderContext>();
    }
}

void TTarnContainer::EventResize()
{
    TTarnUserInterface::InternalForgetRectangles();
    FFocus->Invalidate();
    // Flushing is a whole Dispatch with its own view changes, so it is done before the flag is
    // raised below.
    FlushCollectedMotion();

    const TScopedValue processing(FProcessingEvents, true);
    if (UsesReferenceSize(FUIScaling))
        UpdateUIScale();
}

bool TTarnContainer::EventPress(const TInputPressRelease& event)
{
    // The earlier motion must reach the controls while the button still counts as up and
    // FMousePosition is not yet that of the press.
    FlushCollectedMotion();
    if (event.EventType == TInputPressReleaseType::itMouseButton) {
        // Only finger 0 moves the mouse position and changes the pressed buttons; FTouches knows
        // them all.
        if (event.FingerIndex == 0) {
            FMousePosition = event.Position;
            FMousePressed += event.MouseButton;
        }
        FTouches.SetFingerIndexPosition(event.FingerIndex, event.Position);
    }
    ApplicationProperties().OnUserInteraction.ExecuteAll();

    return Dispatch([&] {
        // The press that toggles the inspector counts as handled and never reaches the router.
        if (!InputInspector.IsEvent(event))
            return FRouter->Press(event);
        ToggleInspector();
        return true;
    });
}

bool TTarnContainer::EventRelease(const TInputPressRelease& event)
{
    FlushCollectedMotion();
    if (event.EventType == TInputPressReleaseType::itMouseButton) {
        if (event.FingerIndex == 0) {
            FMousePosition = event.Position;
            FMousePressed -= event.MouseButton;
        }
        // A lifted finger is gone, while a mouse pointer stays where its button was released and
        // so keeps its entry.
        if (ApplicationProperties().TouchDevice)
            FTouches.RemoveFingerIndex(event.FingerIndex);
        else
            FTouches.SetFingerIndexPosition(event.FingerIndex, event.Position);
    }
    ApplicationProperties().OnUserInteraction.ExecuteAll();

    return Dispatch([&] { return FRouter->Release(event); });
}

// Joins motions of the same finger with the same buttons. OldPosition stays that of the first one:
// moves from 10 to 12 and from 12 to 15 become one from 10 to 15, with a delta of 5. Another
// finger or a change of buttons delivers the waiting motion first.
void TTarnContainer::EventMotion(const TInputMotion& event)
{
    if (FCollectedMotion && FCollectedMotion->FingerIndex == event.FingerIndex &&
        FCollectedMotion->Pressed == event.Pressed) {
        FCollectedMotion->Position = event.Position;
        FCollectedMotion->InternalWebDelta += event.InternalWebDelta;
        return;
    }

    FlushCollectedMotion();
    FCollectedMotion = event;
}

void TTarnContainer::FlushCollectedMotion()
{
    // Emptied before the call, so that a handler which flushes again does not deliver the same
    // motion twice.
    if (const std::optional<TInputMotion> motion = std::exchange(FCollectedMotion, std::nullopt))
        EventMotionNoCollect(*motion);
}

void TTarnContainer::EventMotionNoCollect(TInputMotion event)
{
    event.Delta = PointerLock().Active() ? PointerLock().Delta(event) : event.Position - event.OldPosition;

    Dispatch([&] {
        // The router runs before FMousePosition is changed, so handlers can compare the event with
        // the previous position. Focus and cursor come after it, since they depend on the new one.
        const bool handled = FRouter->Motion(event);
        if (event.FingerIndex == 0)
            FMousePosition = event.Position;
        FTouches.SetFingerIndexPosition(event.FingerIndex, event.Position);
        UpdateFocusAndMouseCursor();
        return handled;
    });
}

bool TTarnContainer::EventSensorRotation(double x, double y, double z, double angle, float secondsPassed)
{
    FlushCollectedMotion();
    return Dispatch([&] {
        return OfferAtPointer(*this, [&](TTarnUserInterface& control) {
            return TControlEvent(control, "SensorRotation")->SensorRotation(x, y, z, angle, secondsPassed);
        });
    });
}

bool TTarnContainer::EventSensorTranslation(double x, double y, double z, double length, float secondsPassed)
{
    FlushCollectedMotion();
    return Dispatch([&] {
        return OfferAtPointer(*this, [&](TTarnUserInterface& control) {
            return TControlEvent(control, "SensorTranslation")->SensorTranslation(x, y, z, length, secondsPassed);
        });
    });
}

void TTarnContainer::EventUpdate(TTimerResult now)
{
    TTarnUserInterface::InternalForgetRectangles();
    FlushCollectedMotion();
    FFps.InternalUpdateBegin(now);
    const auto secondsPassed = static_cast<float>(FFps.SecondsPassed());

    Dispatch([&] {
        if (InputInspector.IsPressed(*this, secondsPassed))
            ToggleInspector();
        FTooltip->Update(now);
        // The focus is brought up to date before the devices are polled and the router updates, as
        // both may act on the focused control.
        if (!FFocus->Valid())
            UpdateFocusAndMouseCursor();
        FDevices->Poll(secondsPassed);
        FRouter->Update(secondsPassed);
        return false;
    });
}

void TTarnContainer::EventBeforeRender()
{
    TTarnUserInterface::InternalForgetRectangles();
    FlushCollectedMotion();
    Dispatch([&] { return VisitAll(FControls, Eligible, PrepareForFrame); });
}

bool TTarnContainer::AllowSuspendForInput()
{
    const TScopedValue processing(FProcessingEvents, true);
    // The answers are turned round: a control that refuses to suspend yields true, which makes the
    // walk true and the result false. With no controls and an idle tooltip the result is true.
    return !FTooltip->NeedsUpdates() && !WalkControls(FControls, Eligible, [](TTarnUserInterface& control) {
        return !TControlEvent(control, "AllowSuspendForInput")->AllowSuspendForInput();
    });
}

} // namespace tarn
