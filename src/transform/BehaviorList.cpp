/*
 * Attaches behaviors to a transform, detaches them, and passes updates and notifications on to
 * them. Insert and Remove mirror each other: listeners hear last of an arrival and first of a
 * departure, so in both cases they see an attached behavior. The hooks can change the list while
 * it is being walked, so the walks are made to allow that. Each change also refreshes the cached
 * roles.
 */
#include "transform/BehaviorList.h"

#include "base/Lists.h"
#include "transform/ListWalk.h"
#include "transform/Transform.h"

namespace tarn {

TTarnBehavior* TBehaviorList::Find(TPhysicsRole role) const
{
    for (TTarnBehavior* behavior : FItems)
        if (behavior->PhysicsRole() == role)
            return behavior;
    return nullptr;
}

void TBehaviorList::Insert(size_t index, TTarnBehavior& behavior)
{
    if (behavior.FParent == &FParent)
        return;
    if (index > FItems.size())
        throw EListError("List index ({}) out of bounds", index);
    // Checked before the old parent is left, so a refused behavior stays where it was.
    RequireAttachable(behavior);

    if (behavior.FParent)
        behavior.FParent->RemoveBehavior(behavior);
    // Leaving the old parent runs hooks that may have shortened this list since the index was
    // checked. Index 3 then becomes 2 if only two items remain.
    FItems.insert(FItems.begin() + std::min(index, FItems.size()), &behavior);
    behavior.FParent = &FParent;
    // Done before the hooks, so that they already find the new behavior in the cached roles.
    RefreshCaches();

    behavior.ParentAfterAttach();
    behavior.ParentChanged();
    if (behavior.FListenWorldChange && FParent.World())
        behavior.WorldAfterAttach();
    if (FListeners)
        FListeners->OnAdded.Notify(behavior);
}

void TBehaviorList::Remove(TTarnBehavior& behavior)
{
    if (behavior.FParent != &FParent)
        return;

    if (FListeners)
        FListeners->BeforeRemove.Notify(behavior);
    if (behavior.FListenWorldChange && FParent.World())
        behavior.WorldBeforeDetach();
    behavior.ParentBeforeDetach();

    behavior.FParent = nullptr;
    std::erase(FItems, &behavior);
    RefreshCaches();
    // The hook is left out during destruction, when the derived part of the behavior may be gone.
    if (!behavior.IsDestroying())
        behavior.ParentChanged();
}

void TBehaviorList::Clear()
{
    // Ends because Remove erases the item each time; starting from the back moves no other items.
    while (!FItems.empty())
        Remove(*FItems.back());
}

void TBehaviorList::Update(float secondsPassed)
{
    WalkChangingList(FItems, [&](TTarnBehavior& behavior) {
        const TRemoveType removeMe = behavior.Update(secondsPassed);
        // Detaching comes before freeing, so the hooks still meet a whole object. If the behavior
        // has already left, Remove returns at once.
        if (removeMe != TRemoveType::rtNone)
            Remove(behavior);
        if (removeMe == TRemoveType::rtRemoveAndFree)
            behavior.Free();
    });
}

void TBehaviorList::BeforeRender(const TViewVectors& cameraView, const TTransformation& parentParentWorldTransformation)
{
    WalkChangingList(
        FItems, [&](TTarnBehavior& behavior) { behavior.BeforeRender(cameraView, parentParentWorldTransformation); });
}

void TBehaviorList::WorldAfterAttach()
{
    // A behavior that is added meanwhile hears of the world as it is attached, and must not hear twice.
    const std::vector<TTarnBehavior*> present = FItems;
    for (TTarnBehavior* behavior : present)
        if (Contains(FItems, behavior) && behavior->FListenWorldChange)
            behavior->WorldAfterAttach();
}

void TBehaviorList::WorldBeforeDetach()
{
    WalkChangingList(FItems, [](TTarnBehavior& behavior) {
        if (behavior.FListenWorldChange)
            behavior.WorldBeforeDetach();
    });
}

void TBehaviorList::ContentChanged()
{
    WalkChangingList(FItems, [](TTarnBehavior& behavior) { behavior.ParentContentChanged(); });
}

TBehaviorList::TListeners& TBehaviorList::Listeners()
{
    if (!FListeners)
        FListeners = std::make_unique<TListeners>();
    return *FListeners;
}

void TBehaviorList::RequireAttachable(const TTarnBehavior& behavior) const
{
    if (const std::optional<std::string> reason = behavior.ReasonCannotAttach(FParent))
        throw EError("Cannot add behavior {} ({}) to {} ({}) because: {}", behavior.Name(), behavior.ClassName(),
                     FParent.Name(), FParent.ClassName(), *reason);
}

void TBehaviorList::RefreshCaches()
{
    // Runs after every insertion and removal. Roles and NeedsBeforeRender are read only here, so
    // an answer that changes while attached goes unnoticed until the next change of the list.
    FRigidBody = Find(TPhysicsRole::RigidBody);
    FCollider = Find(TPhysicsRole::Collider);
    FNeedBeforeRender = std::any_of(FItems.begin(), FItems.end(), std::mem_fn(&TTarnBehavior::NeedsBeforeRender));
    FParent.AnnouncePhysicsToAncestors();
}

} // namespace tarn
