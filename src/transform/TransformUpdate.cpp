/*
 * Runs a frame in a fixed order: behaviors, children, listeners, then gravity, so a later stage
 * sees what an earlier one moved. Key events go to the children in turn until one handles them.
 * Children are walked with WalkChangingList, since their own code may alter the list meanwhile.
 */
#include "base/ApplicationProperties.h"
#include "transform/AbstractRootTransform.h"
#include "transform/ListWalk.h"

// How time and input descend the tree.

namespace tarn {
namespace {

bool OfferToEach(const TTarnTransformList& children, auto offer)
{
    bool handled = false;
    // The walk goes on after an event is handled, but the short circuit keeps later children from
    // being asked.
    WalkChangingList(children, [&](TTarnTransform& child) { handled = handled || offer(child); });
    return handled;
}

} // namespace

TRemoveType TTarnTransform::Update(float secondsPassed)
{
    FBehaviors.Update(secondsPassed);
    PendingRemovals();
    UpdateChildren(secondsPassed);
    PendingRemovals();
    if (FAfterUpdate)
        FAfterUpdate->ExecuteAll(*this);

    if (Gravity.Enabled && !TarnDesignMode())
        if (const std::optional<float> fallHeight = Gravity.Update(*this, secondsPassed))
            Fall(*fallHeight);
    return TRemoveType::rtNone;
}

void TTarnTransform::UpdateChildren(float secondsPassed)
{
    WalkChangingList(FChildren, [&](TTarnTransform& child) {
        const TRemoveType removeMe = child.FExists ? child.Update(secondsPassed) : TRemoveType::rtNone;
        // Removed before being freed, so the list does not keep a dangling child. Other results
        // than rtRemoveAndFree leave the child alive.
        if (removeMe != TRemoveType::rtNone)
            Remove(child);
        if (removeMe == TRemoveType::rtRemoveAndFree)
            child.Free();
    });

    if (FColliderInChildren || FRigidBodyInChildren)
        RecountPhysicsInChildren();
}

TListenerList<TTarnTransform&>& TTarnTransform::AfterUpdate()
{
    if (!FAfterUpdate)
        FAfterUpdate = std::make_unique<TListenerList<TTarnTransform&>>();
    return *FAfterUpdate;
}

void TTarnTransform::SetListenPressRelease(bool listen)
{
    // The flag is stored even without a world; registering needs both a change and a world.
    if (std::exchange(FListenPressRelease, listen) == listen || !FWorld)
        return;
    if (listen)
        FWorld->RegisterPressRelease(*this);
    else
        FWorld->UnregisterPressRelease(*this);
}

bool TTarnTransform::Press(const TInputPressRelease& event)
{
    return FExists && OfferToEach(FChildren, [&](TTarnTransform& child) { return child.Press(event); });
}

bool TTarnTransform::Release(const TInputPressRelease& event)
{
    return FExists && OfferToEach(FChildren, [&](TTarnTransform& child) { return child.Release(event); });
}

} // namespace tarn
