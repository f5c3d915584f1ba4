#pragma once

#include "base/component/Component.h"

#include <optional>

namespace tarn {

class TTarnAbstractRootTransform;
class TTarnTransform;
struct TTransformation;
struct TViewVectors;

/// What a transform or a behavior, once updated, asks its parent to do with it.
enum class TRemoveType { rtNone, rtRemove, rtRemoveAndFree };

/// The part that a behavior plays in the physics of its parent.
enum class TPhysicsRole { None, RigidBody, Collider, Joint };

/// Logic or properties attached to one transform, which does not own it.
///
/// A behavior that is destroyed detaches itself. A class that overrides the hooks of detaching calls
/// BeginDestruction() first in its destructor, so that they still reach it.
class TTarnBehavior : public TTarnComponent {
    TARN_COMPONENT

    TTarnBehavior();
    ~TTarnBehavior() override;

    TTarnTransform* Parent() const { return FParent; }
    TTarnAbstractRootTransform* World() const;

    /// Whether WorldAfterAttach and WorldBeforeDetach are called, from the next change on.
    bool ListenWorldChange() const { return FListenWorldChange; }
    void SetListenWorldChange(bool listen) { FListenWorldChange = listen; }

    /// Called every frame, before the parent's children are updated.
    virtual TRemoveType Update(float /*secondsPassed*/) { return TRemoveType::rtNone; }

    /// Called just before the parent applies its own transformation, provided that NeedsBeforeRender.
    virtual void BeforeRender(const TViewVectors& /*cameraView*/,
                              const TTransformation& /*parentParentWorldTransformation*/)
    {}
    virtual bool NeedsBeforeRender() const { return false; }

    /// Why the behavior cannot be attached there; nothing when it can.
    virtual std::optional<std::string> ReasonCannotAttach(const TTarnTransform& /*newParent*/) const { return {}; }

    /// The parent's geometry was replaced.
    virtual void ParentContentChanged() {}

    virtual TPhysicsRole PhysicsRole() const { return TPhysicsRole::None; }
    /// False for a rigid body that is switched off.
    virtual bool TakesPartInPhysics() const { return true; }

    /// While physics is enabled, a rigid body hears of every move of its parent or of an ancestor, also of those it
    /// makes itself, and a collider of every change of their scale. The parent may lack a world transformation.
    virtual void ParentWorldTransformChanged() {}
    virtual void ParentWorldScaleChanged() {}
    /// Told to a rigid body while its world has a physics engine.
    virtual void ParentExistsInRootChanged() {}

protected:
    /// Follows attaching and detaching, but not the behavior's own destruction.
    virtual void ParentChanged() {}
    virtual void ParentAfterAttach() {}
    virtual void ParentBeforeDetach() {}
    virtual void WorldAfterAttach() {}
    virtual void WorldBeforeDetach() {}

    /// A ready ReasonCannotAttach for the classes of which a transform may have only one.
    std::optional<std::string> RefuseSecond(const TComponentClass& behaviorClass,
                                            const TTarnTransform& newParent) const;

private:
    friend class TBehaviorList;

    void LeaveParent(TTarnComponent&);

    TTarnTransform* FParent = nullptr;
    bool FListenWorldChange = false;
    /// Hears of our own destruction while the object is still whole.
    TFreeNotificationObserver FSelf;
};

} // namespace tarn
