/*
 * Rebuilds the list of controls under the pointer, each parent before its children, and compares
 * it with the previous list to tell controls that they were entered or left. A swap puts the new
 * list in FFocus and leaves the old one in FScratch for the comparison. The cursor is chosen last,
 * from the new list, where later entries win.
 */
#include "ui/container/FocusTracker.h"

#include "base/ApplicationProperties.h"
#include "base/Lists.h"
#include "ui/Container.h"
#include "ui/container/InputRouter.h"

namespace tarn {
namespace {

using TWatchedControls = std::vector<TObserver<TTarnUserInterface>>;

// Gives observers rather than plain pointers, since telling one control may free another, which
// then reads as null.
TWatchedControls Difference(const TTarnUserInterfaceList& list, const TTarnUserInterfaceList& without)
{
    TWatchedControls difference;
    for (TTarnUserInterface* control : list)
        if (!Contains(without, control))
            difference.emplace_back(control);
    return difference;
}

} // namespace

void TFocusTracker::Update()
{
    if (FContainer.IsDestroying())
        return;

    FScratch.clear();
    CollectUnderPointer(FContainer.Controls().Items());
    // Controls that captured input count as focused even with the pointer elsewhere, and at the
    // end of the list their cursor wins.
    FRouter.MoveCapturingToFront(FScratch);
    std::swap(FFocus, FScratch);

    // Set first, so that what the controls change on entering and leaving is seen by the next update.
    FValid = true;
    // On a touch device the list is still kept, but the controls are not told.
    if (!ApplicationProperties().TouchDevice)
        TellControls(FScratch);
    FContainer.SetInternalCursor(ChooseCursor());
}

void TFocusTracker::CollectUnderPointer(TControlSpan controls)
{
    // Children are tried only below an eligible parent, so a child that sticks out of its parent
    // is not found there.
    for (TTarnUserInterface* control : controls)
        if (IsEligibleAt(*control, FContainer.MousePosition())) {
            FScratch.push_back(control);
            CollectUnderPointer(control->Controls());
        }
}

void TFocusTracker::TellControls(const TTarnUserInterfaceList& oldFocus)
{
    // Both differences are taken before any control is told, as a reaction may change FFocus. From
    // {A, B} to {A, C}, C is entered, B is left and A hears nothing.
    const TWatchedControls entered = Difference(FFocus, oldFocus);
    const TWatchedControls left = Difference(oldFocus, FFocus);

    // Looks in FFocus again, because an earlier reaction may have detached this control.
    for (TTarnUserInterface* control : entered)
        if (Contains(FFocus, control))
            control->SetFocused(true);
    for (TTarnUserInterface* control : left)
        if (control && !Contains(FFocus, control))
            control->SetFocused(false);
}

TMouseCursor TFocusTracker::ChooseCursor() const
{
    using enum TMouseCursor;

    // The last control with its own cursor wins, except that mcForceNone, once met, stays.
    TMouseCursor cursor = mcDefault;
    for (const TTarnUserInterface* control : FFocus)
        if (control->Cursor() != mcDefault && cursor != mcForceNone)
            cursor = control->Cursor();

    // The internal override comes second and so beats the public one; either beats the controls,
    // even mcForceNone.
    for (const TMouseCursor override : {OverrideCursor, InternalOverrideCursor})
        if (override != mcDefault)
            cursor = override;

    const bool hidden = cursor == mcNone || cursor == mcForceNone;
    // A hidden pointer is shown again while the container lacks focus or the inspector is open.
    return hidden && (!FContainer.Focused() || FContainer.Inspector()) ? mcDefault : cursor;
}

void TFocusTracker::Detach(TTarnUserInterface& control)
{
    if (std::erase(FFocus, &control) > 0)
        control.SetFocused(false);
}

void TFocusTracker::UnfocusAll()
{
    // Walks a copy, since reactions may change FFocus.
    for (TTarnUserInterface* control : TWatchedControls(FFocus.begin(), FFocus.end()))
        if (control)
            control->SetFocused(false);
}

} // namespace tarn
