#pragma once

#include "ui/UserInterface.h"

namespace tarn {

class TInputRouter;

/// Keeps the list of the controls under the pointer, tells them when it enters and leaves, and chooses the cursor.
class TFocusTracker {
public:
    TFocusTracker(TTarnContainer& container, const TInputRouter& router) : FContainer(container), FRouter(router) {}

    TMouseCursor OverrideCursor = TMouseCursor::mcDefault;
    TMouseCursor InternalOverrideCursor = TMouseCursor::mcDefault;

    const TTarnUserInterfaceList& Focus() const { return FFocus; }

    bool Valid() const { return FValid; }
    void Invalidate() { FValid = false; }
    void Update();

    void Detach(TTarnUserInterface& control);
    /// The controls lose their flag, and stay in the list.
    void UnfocusAll();

private:
    void CollectUnderPointer(TControlSpan controls);
    void TellControls(const TTarnUserInterfaceList& oldFocus);
    TMouseCursor ChooseCursor() const;

    TTarnContainer& FContainer;
    const TInputRouter& FRouter;
    /// Only controls of our container, which reports each that leaves.
    TTarnUserInterfaceList FFocus;
    /// Kept for its memory.
    TTarnUserInterfaceList FScratch;
    bool FValid = false;
};

} // namespace tarn
