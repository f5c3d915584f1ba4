#pragma once

#include "base/time/Timer.h"
#include "ui/UserInterface.h"

namespace tarn {

/// Decides whose tooltip is shown, from how long the pointer has rested.
class TTooltipTracker {
public:
    explicit TTooltipTracker(TTarnContainer& container) : FContainer(container) {}

    /// The control whose tooltip is shown, if any, and where.
    TTarnUserInterface* Parent() const { return FParent; }
    const TVector2& Position() const { return FPosition; }

    /// Whether a tooltip is shown, or will be if the pointer rests: only updates can tell when it is due.
    bool NeedsUpdates() const { return FParent || Candidate(); }

    void Update(TTimerResult now);
    /// The delay starts anew.
    void Hide();
    void Detach(const TTarnUserInterface& control);

private:
    bool HasPointer() const;
    TTarnUserInterface* Candidate() const;
    TTarnUserInterface* DueControl(TTimerResult now);
    void SetParent(TTarnUserInterface* control);

    TTarnContainer& FContainer;
    /// One of the controls of our container, which reports each that leaves.
    TTarnUserInterface* FParent = nullptr;
    TVector2 FPosition;
    std::optional<TVector2> FRestPosition;
    TTimerResult FRestStart;
};

} // namespace tarn
