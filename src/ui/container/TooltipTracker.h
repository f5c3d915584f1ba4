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

    void Update(TTimerResult now);
    /// The delay starts anew.
    void Hide();
    void Detach(const TTarnUserInterface& control);

private:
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
