#pragma once

#include "base/Delegate.h"

namespace tarn {

class TTarnComponent;

/// Called with a component that is being destroyed. If it was a value or in a unique_ptr, only its address and its
/// TTarnComponent part are still good, unless its destructor began with BeginDestruction().
using TFreeNotificationEvent = TDelegate<void(TTarnComponent&)>;

/// The part of TObserver that does not depend on the class observed: a link in the component's list of observers.
class TFreeNotificationObserver {
public:
    TFreeNotificationObserver() = default;
    explicit TFreeNotificationObserver(TTarnComponent* observed, TFreeNotificationEvent onFree = {});
    TFreeNotificationObserver(const TFreeNotificationObserver& other);
    TFreeNotificationObserver& operator=(const TFreeNotificationObserver& other);
    ~TFreeNotificationObserver() { SetObserved(nullptr); }

    TTarnComponent* Observed() const { return FObserved; }
    void SetObserved(TTarnComponent* component);

    /// Called after the observer has cleared itself, so the handler may point it elsewhere or destroy it.
    TFreeNotificationEvent OnFreeNotification;

private:
    friend TTarnComponent;

    TTarnComponent* FObserved = nullptr;
    TFreeNotificationObserver* FPrevious = nullptr;
    TFreeNotificationObserver* FNext = nullptr;
};

/// A pointer to a component that becomes null when the component is destroyed. It owns nothing.
template <class T>
class TObserver : public TFreeNotificationObserver {
public:
    TObserver() = default;
    explicit TObserver(T* observed, TFreeNotificationEvent onFree = {}) : TFreeNotificationObserver(observed, onFree) {}

    /// Keeps the handler.
    TObserver& operator=(T* component)
    {
        SetObserved(component);
        return *this;
    }

    T* Get() const { return static_cast<T*>(Observed()); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
};

} // namespace tarn
