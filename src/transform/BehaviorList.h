/*
 * Keeps the behaviors of a transform in order, with cached answers to the questions asked most
 * directly of the list. Insert and Remove are the ways in and out, and they keep the parent
 * pointer of each behavior, the items and the caches in agreement. The list refers to its
 * behaviors without owning them.
 */
#pragma once

#include "base/component/ComponentNotification.h"
#include "transform/Behavior.h"

#include <span>

namespace tarn {

/// The behaviors of one transform, and the order in which they and their listeners hear of changes.
class TBehaviorList {
public:
    explicit TBehaviorList(TTarnTransform& parent) : FParent(parent) {}

    // The span is a view of the vector, so it must not be kept across an insertion or removal.
    std::span<TTarnBehavior* const> Items() const { return FItems; }

    /// The first of each role.
    TTarnBehavior* RigidBody() const { return FRigidBody; }
    TTarnBehavior* Collider() const { return FCollider; }
    TTarnBehavior* Find(TPhysicsRole role) const;

    void Insert(size_t index, TTarnBehavior& behavior);
    void Remove(TTarnBehavior& behavior);
    void Clear();

    TTarnComponentNotification& OnAdded() { return Listeners().OnAdded; }
    TTarnComponentNotification& BeforeRemove() { return Listeners().BeforeRemove; }

    void Update(float secondsPassed);
    bool NeedBeforeRender() const { return FNeedBeforeRender; }
    void BeforeRender(const TViewVectors& cameraView, const TTransformation& parentParentWorldTransformation);
    void WorldAfterAttach();
    void WorldBeforeDetach();
    void ContentChanged();

private:
    struct TListeners {
        TTarnComponentNotification OnAdded;
        TTarnComponentNotification BeforeRemove;
    };

    // Creates the pair of notifications at first use, so a list without subscribers holds just a
    // null pointer.
    TListeners& Listeners();
    void RequireAttachable(const TTarnBehavior& behavior) const;
    void RefreshCaches();

    TTarnTransform& FParent;
    std::vector<TTarnBehavior*> FItems;
    TTarnBehavior* FRigidBody = nullptr;
    TTarnBehavior* FCollider = nullptr;
    bool FNeedBeforeRender = false;
    std::unique_ptr<TListeners> FListeners;
};

} // namespace tarn
