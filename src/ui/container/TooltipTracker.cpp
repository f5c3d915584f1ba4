/*
 * Shows the tooltip of the innermost focused control that has one, once the pointer has rested
 * longer than TooltipDelay. Rest means staying within TooltipDistance of FRestPosition; moving
 * farther restarts the delay and hides the tooltip.
 */
#include "ui/container/TooltipTracker.h"

#include "base/ApplicationProperties.h"
#include "base/Scalar.h"
#include "ui/Container.h"

namespace tarn {

void TTooltipTracker::Update(TTimerResult now)
{
    TTarnUserInterface* due = DueControl(now);
    if (due == FParent)
        return;

    // From here on the distance is measured from where the tooltip appeared.
    if (due)
        FRestPosition = FPosition = FContainer.MousePosition();
    SetParent(due);
}

TTarnUserInterface* TTooltipTracker::DueControl(TTimerResult now)
{
    const TVector2 pointer = FContainer.MousePosition();
    // Compares squares: with a distance of 10, a move by (6, 8) gives 100, which is not above 100
    // and still counts as rest.
    if (!FRestPosition || !HasPointer() ||
        (pointer - *FRestPosition).LengthSqr() > Sqr(double(FContainer.TooltipDistance))) {
        FRestPosition = pointer;
        FRestStart = now;
        return nullptr;
    }
    return TimerSeconds(now, FRestStart) > FContainer.TooltipDelay ? Candidate() : nullptr;
}

bool TTooltipTracker::HasPointer() const
{
    // A touch device has a pointer only while something is pressed.
    return !ApplicationProperties().TouchDevice || !FContainer.MousePressed().IsEmpty();
}

TTarnUserInterface* TTooltipTracker::Candidate() const
{
    if (!HasPointer())
        return nullptr;

    const TTarnUserInterfaceList& focus = FContainer.Focus();
    // Searched from the end, as children follow their parents in the list.
    const auto found = std::find_if(focus.rbegin(), focus.rend(),
                                    [](const TTarnUserInterface* control) { return control->TooltipExists(); });
    return found == focus.rend() ? nullptr : *found;
}

void TTooltipTracker::Hide()
{
    if (!FParent)
        return;
    // Without this the delay would already be over, and the next update would show the tooltip
    // again.
    FRestPosition.reset();
    SetParent(nullptr);
}

void TTooltipTracker::Detach(const TTarnUserInterface& control)
{
    if (&control == FParent)
        SetParent(nullptr);
}

void TTooltipTracker::SetParent(TTarnUserInterface* control)
{
    if (TTarnUserInterface* old = std::exchange(FParent, control))
        old->InternalSetTooltipExists(false);
    if (FParent)
        FParent->InternalSetTooltipExists(true);
    FContainer.Invalidate();
}

} // namespace tarn
