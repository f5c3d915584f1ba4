#pragma once

#include "base/FunctionRef.h"
#include "ui/UserInterface.h"

// How the container calls into controls, any of which a handler may remove or destroy.

namespace tarn {

/// Marks a control as handling an event, for as long as both live.
class [[nodiscard]] TControlEvent {
public:
    /// The name must be a literal.
    TControlEvent(TTarnUserInterface& control, std::string_view name)
        : FControl(&control), FOuterEvent(std::exchange(control.FProcessingEvent, name))
    {}
    TControlEvent(const TControlEvent&) = delete;
    TControlEvent& operator=(const TControlEvent&) = delete;

    ~TControlEvent()
    {
        if (FControl)
            FControl->FProcessingEvent = FOuterEvent;
    }

    bool Alive() const { return FControl != nullptr; }

    /// Only as a temporary: `TControlEvent(control, "Press")->Press(event)`.
    TTarnUserInterface* operator->() && { return FControl; }

    /// True the first time that it is asked of this control in that frame.
    static bool ClaimUpdate(TTarnUserInterface& control, int64_t frameId)
    {
        return std::exchange(control.FUpdateCalledFrameId, frameId) != frameId;
    }

private:
    TObserver<TTarnUserInterface> FControl;
    std::string_view FOuterEvent;
};

using TControlPredicate = TFunctionRef<bool(TTarnUserInterface&)>;

/// Whether a control takes part in events. If not, neither do its children.
bool IsEligible(const TTarnUserInterface& control);
bool IsEligibleAt(const TTarnUserInterface& control, const TVector2& position);

/// Walks the controls that `enter` admits from front to back, calling `before` ahead of a control's children and
/// `after` behind them. It stops, and returns true, as soon as one of those two does.
bool WalkControls(const TInternalChildrenControls& topLevel, TControlPredicate enter, TControlPredicate before,
                  TControlPredicate after);
bool WalkControls(const TInternalChildrenControls& topLevel, TControlPredicate enter, TControlPredicate after);

} // namespace tarn
