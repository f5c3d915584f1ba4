/*
 * Links observers into a doubly linked list that starts at the component's FFirstObserver.
 * Construction, copying, assignment and destruction all go through SetObserved, so a copy gets its
 * own link.
 */
#include "base/component/Observer.h"

#include "base/component/Component.h"

namespace tarn {

TFreeNotificationObserver::TFreeNotificationObserver(TTarnComponent* observed, TFreeNotificationEvent onFree)
    : OnFreeNotification(onFree)
{
    SetObserved(observed);
}

TFreeNotificationObserver::TFreeNotificationObserver(const TFreeNotificationObserver& other)
    : TFreeNotificationObserver(other.FObserved, other.OnFreeNotification)
{}

TFreeNotificationObserver& TFreeNotificationObserver::operator=(const TFreeNotificationObserver& other)
{
    if (this != &other) {
        OnFreeNotification = other.OnFreeNotification;
        SetObserved(other.FObserved);
    }
    return *this;
}

void TFreeNotificationObserver::SetObserved(TTarnComponent* component)
{
    if (component == FObserved)
        return;

    // Without a previous link this observer is the first, so the component's own head pointer must
    // move on.
    if (FObserved) {
        (FPrevious ? FPrevious->FNext : FObserved->FFirstObserver) = FNext;
        if (FNext)
            FNext->FPrevious = FPrevious;
    }

    FObserved = component;
    FPrevious = nullptr;
    // New observers go to the front of the list.
    FNext = component ? std::exchange(component->FFirstObserver, this) : nullptr;
    if (FNext)
        FNext->FPrevious = this;
}

} // namespace tarn
