/*
 * Holds the container's pointer lock while mouse look is in use and turns pointer motion into
 * scaled look deltas. One private check compares what is wanted now with what was wanted at the
 * last check, and touches the lock only when the two differ. Setting the property, changing the
 * container, a forced release and every update all go through that check. Motion yields a delta
 * only while this object is the lock's controller.
 */
#include "viewport/navigation/MouseLookNavigation.h"

#include "base/Log.h"
#include "base/component/Property.h"
#include "ui/Container.h"

namespace tarn {

const TComponentClass& TTarnMouseLookNavigation::StaticClass()
{
    using T = TTarnMouseLookNavigation;
    static const auto description = DescribeComponent<T, TTarnNavigation>({
        Property<&T::MouseLookHorizontalSensitivity, &T::SetMouseLookHorizontalSensitivity>(
            "MouseLookHorizontalSensitivity")
            .WithDefault(DefaultMouseLookSensitivity)
            .Basic(),
        Property<&T::MouseLookVerticalSensitivity, &T::SetMouseLookVerticalSensitivity>("MouseLookVerticalSensitivity")
            .WithDefault(DefaultMouseLookSensitivity)
            .Basic(),
        Property<&T::InvertVerticalMouseLook, &T::SetInvertVerticalMouseLook>("InvertVerticalMouseLook")
            .WithDefault(false)
            .Basic(),
        Property<&T::MouseLook, &T::SetMouseLook>("MouseLook").WithDefault(false).Basic(),
    });
    return description;
}

TTarnMouseLookNavigation::TTarnMouseLookNavigation() = default;

// Once the base destructor runs, a virtual call no longer reaches this class, so the container is
// detached here.
TTarnMouseLookNavigation::~TTarnMouseLookNavigation()
{
    // Gives up the lock and the listener while the overrides still stand.
    BeginDestruction();
    if (Container())
        InternalSetContainer(nullptr);
}

void TTarnMouseLookNavigation::SetMouseLook(bool value)
{
    if (std::exchange(FMouseLook, value) != value)
        UpdateContainerPointerLock(false);
}

// Container() is tested before ContainerSizeKnown() and Valid(), so a detached navigation answers
// false without asking the viewport.
bool TTarnMouseLookNavigation::InternalUsingMouseLook()
{
    return FMouseLook && UsingInput().Contains(TNavigationInput::niNormal) && Container() && ContainerSizeKnown() &&
           Valid();
}

bool TTarnMouseLookNavigation::ControlsPointerLock() const
{
    return Container() && Container()->PointerLock().Controller() == this;
}

void TTarnMouseLookNavigation::UpdateContainerPointerLock(bool forceRelease)
{
    const bool want = !forceRelease && InternalUsingMouseLook();
    // The new wish is stored even when nothing else happens. A conflict is therefore reported once
    // per change of the wish, not on every update.
    if (std::exchange(FWantedPointerLock, want) == want || !Container())
        return;

    TTarnAbstractPointerLock& lock = Container()->PointerLock();
    TTarnUserInterface* controller = lock.Controller();
    // The lock is taken or given up only when it is free or already held here; another
    // controller's lock is left alone.
    if (!controller || controller == this) {
        lock.SetController(want ? this : nullptr);
        lock.SetActive(want);
    } else if (want) {
        WritelnWarning(FormatDot("Multiple components try to control pointer lock at the same time, this is not "
                                 "possible: {}({}) and {}({})",
                                 controller->Name(), controller->ClassName(), Name(), ClassName()));
    }
}

void TTarnMouseLookNavigation::InternalSetContainer(TTarnContainer* container)
{
    TTarnContainer* old = Container();
    if (old != container) {
        // Forgetting the wish makes the check at the end see a change, so the lock is claimed
        // again in the new container.
        FWantedPointerLock = false;
        if (ControlsPointerLock()) {
            old->PointerLock().SetController(nullptr);
            old->PointerLock().SetActive(false);
        }
    }
    // Removing before adding keeps a single registration when the same container is set again.
    if (old)
        old->PointerLock().RemoveUserCancelledListener(Bind<&TTarnMouseLookNavigation::PointerLockCancelled>(this));
    TTarnNavigation::InternalSetContainer(container);
    if (container)
        container->PointerLock().AddUserCancelledListener(Bind<&TTarnMouseLookNavigation::PointerLockCancelled>(this));
    UpdateContainerPointerLock(false);
}

void TTarnMouseLookNavigation::ReleasePointerLock()
{
    TTarnNavigation::ReleasePointerLock();
    // FMouseLook stays set, so a later update takes the lock again if mouse look is still usable.
    // A cancel by the user clears it instead.
    UpdateContainerPointerLock(true);
}

void TTarnMouseLookNavigation::Update(float secondsPassed, bool& handleInput)
{
    TTarnNavigation::Update(secondsPassed, handleInput);
    // Pausing, a camera animation or a change of input can alter the answer without a call to this
    // class, hence the check on each update.
    UpdateContainerPointerLock(false);
}

bool TTarnMouseLookNavigation::Motion(const TInputMotion& event)
{
    if (TTarnNavigation::Motion(event))
        return true;
    if (event.FingerIndex != 0 || !InternalUsingMouseLook() || !Container()->Focused() || !ControlsPointerLock())
        return false;

    TVector2 delta = event.Delta;
    if (delta == TVector2())
        return false;
    if (FInvertVerticalMouseLook)
        delta.Y = -delta.Y;
    // With the default sensitivity, a delta of 100 units gives about 0.1745 radians, which is 10
    // degrees.
    ProcessMouseLookDelta({delta.X * FMouseLookHorizontalSensitivity, delta.Y * FMouseLookVerticalSensitivity});
    return true;
}

} // namespace tarn
