#pragma once

#include "ui/container/ControlEvent.h"

#include <map>

namespace tarn {

/// Decides which controls get input, and in what order: the one that forces capture, the controller of the pointer
/// lock, the one that captured the finger, and then those under the pointer from front to back.
class TInputRouter {
public:
    explicit TInputRouter(TTarnContainer& container) : FContainer(container) {}

    TObserver<TTarnUserInterface> ForceCaptureInput;

    void Capture(TFingerIndex finger, TTarnUserInterface& control) { FCaptures[finger] = &control; }
    void ReleaseCapture(const TTarnUserInterface& control);

    /// Adds the controls that get input wherever the pointer is to the end of the list, the most privileged last.
    void MoveCapturingToFront(TTarnUserInterfaceList& controls) const;

    bool Press(const TInputPressRelease& event);
    bool Release(const TInputPressRelease& event);
    bool Motion(const TInputMotion& event);
    void Update(float secondsPassed);

private:
    /// The two calls that make up a press, or a release.
    struct TButtonSteps;

    bool InUse(const TTarnUserInterface* control) const;
    TTarnUserInterface* LockController() const;
    bool IsPrivileged(const TTarnUserInterface& control) const;
    bool OfferToPrivileged(TControlPredicate offer) const;
    bool OfferUnderPointer(const TButtonSteps& steps, const TInputPressRelease& event, bool capture);
    /// Drops a capture whose control is no longer in use.
    TTarnUserInterface* CapturingControl(TFingerIndex finger);

    TTarnContainer& FContainer;
    std::map<TFingerIndex, TObserver<TTarnUserInterface>> FCaptures;
};

} // namespace tarn
