#include "ui/container/PointerLock.h"

#include "ui/Container.h"

#include <cmath>

namespace tarn {

void TTarnAbstractPointerLock::SetActive(bool value)
{
    if (value == FActive)
        return;

    // A motion that is waiting was made under the old state.
    if (!FContainer.IsDestroying())
        FContainer.FlushCollectedMotion();
    FActive = value;
    ActiveChanged();
}

void TTarnDesktopPointerLock::ActiveChanged()
{
    if (Active())
        ForgetMotions();
    Container().InternalSetOverrideCursor(Active() ? TMouseCursor::mcForceNone : TMouseCursor::mcDefault);
}

void TTarnDesktopPointerLock::ForgetMotions()
{
    FIgnoreNextMotion = false;
    FWaitingForMiddle = false;
    FMotionToSubtract = {};
}

TVector2 TTarnDesktopPointerLock::Delta(const TInputMotion& event)
{
    if (!Active() || !Container().Focused())
        return {};
    if (FIgnoreNextMotion) {
        ForgetMotions();
        return {};
    }

    const TFloatRectangle surface = FloatRectangle(Container().PixelsRect());
    const TVector2 middle(std::trunc(surface.Center().X), std::trunc(surface.Center().Y));
    const TVector2 toMiddle = middle - event.Position;
    const auto nearMiddle = [&](float fraction) {
        return std::abs(toMiddle.X) < surface.Width * fraction && std::abs(toMiddle.Y) < surface.Height * fraction;
    };

    TVector2 delta = event.Position - event.OldPosition;
    if (nearMiddle(1.0f / 8))
        FWaitingForMiddle = false;
    // Our own move of the pointer comes back inside a motion, and is not the user's.
    if (!FWaitingForMiddle && Container().SettingMousePositionCausesMotion())
        delta -= std::exchange(FMotionToSubtract, {});

    if (!nearMiddle(1.0f / 4)) {
        if (!std::exchange(FWaitingForMiddle, true))
            FMotionToSubtract += toMiddle;
        // The container may still hold the middle as the position, and would then not move the pointer.
        Container().InitializeMousePosition(event.Position);
        Container().SetMousePosition(middle);
    }
    return delta;
}

} // namespace tarn
