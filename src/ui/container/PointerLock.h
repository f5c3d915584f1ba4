#pragma once

#include "base/ListenerList.h"
#include "ui/UserInterface.h"

namespace tarn {

/// While it is active, the pointer is hidden and kept inside the surface, and only its movement counts: for looking
/// around with the mouse.
class TTarnAbstractPointerLock {
public:
    using TUserCancelledEvent = TDelegate<void(TTarnAbstractPointerLock& sender)>;

    explicit TTarnAbstractPointerLock(TTarnContainer& container) : FContainer(container) {}
    virtual ~TTarnAbstractPointerLock() = default;

    bool Active() const { return FActive; }
    void SetActive(bool value);

    /// The control that the lock is for. It is offered events before the others.
    TTarnUserInterface* Controller() const { return FController; }
    void SetController(TTarnUserInterface* value) { FController = value; }

    void AddUserCancelledListener(TUserCancelledEvent listener) { FOnUserCancelled.Add(listener); }
    void RemoveUserCancelledListener(TUserCancelledEvent listener) { FOnUserCancelled.Remove(listener); }

    /// How far the user moved the pointer. To be asked once for each motion.
    virtual TVector2 Delta(const TInputMotion& event) = 0;
    virtual void InternalIgnoreNextMotion() {}

protected:
    TTarnContainer& Container() const { return FContainer; }
    virtual void ActiveChanged() = 0;
    /// For a surface on which the user can end the lock.
    void UserCancelled() { FOnUserCancelled.ExecuteAll(*this); }

private:
    TTarnContainer& FContainer;
    bool FActive = false;
    TObserver<TTarnUserInterface> FController;
    TListenerList<TTarnAbstractPointerLock&> FOnUserCancelled;
};

/// Locks a real pointer by moving it back to the middle whenever it strays.
class TTarnDesktopPointerLock : public TTarnAbstractPointerLock {
public:
    using TTarnAbstractPointerLock::TTarnAbstractPointerLock;

    TVector2 Delta(const TInputMotion& event) override;
    void InternalIgnoreNextMotion() override { FIgnoreNextMotion = true; }

protected:
    void ActiveChanged() override;

private:
    void ForgetMotions();

    bool FIgnoreNextMotion = false;
    /// The pointer was sent to the middle, and no motion has shown it there yet.
    bool FWaitingForMiddle = false;
    TVector2 FMotionToSubtract;
};

} // namespace tarn
