#pragma once

#include "base/EnumSet.h"
#include "base/ListenerList.h"
#include "glbase/RenderEnums.h"
#include "transform/BehaviorList.h"
#include "transform/Collisions.h"
#include "transform/Orientation.h"
#include "transform/Placement.h"
#include "transform/SimpleGravity.h"
#include "transform/render/PrepareParams.h"

namespace tarn {

class TBaseShadowVolumeRenderer;
class TRenderParams;
struct TFrustum;
struct TInputPressRelease;

struct ECannotAddToAnotherWorld : EError {
    using EError::EError;
};

struct ETransformParentUndefined : EError {
    using EError::EError;
};

struct EMultipleReferencesInWorld : ETransformParentUndefined {
    using ETransformParentUndefined::ETransformParentUndefined;
};

enum class TVisibleChange { vcVisibleGeometry, vcVisibleNonGeometry };
using TVisibleChanges = TEnumSet<TVisibleChange>;

using TTarnTransformList = std::vector<TTarnTransform*>;

/// While set, bounding boxes also hold the children that are marked InternalExcludeFromParentBoundingVolume.
inline bool InternalGizmoBoundingBox = false;

/// Base of everything that is placed in a world: a node of the tree, with children, behaviors and a transformation.
///
/// It owns neither its children nor its behaviors; whichever is destroyed leaves the tree by itself. A class that
/// overrides ChangeWorld, or whose behaviors need it whole as they detach, calls BeginDestruction() first in its
/// destructor. One that holds rendering resources calls its own GLContextClose there.
///
/// An operation named Local… works in the transform's own space, World… in that of the world, and one with a plain
/// name in that of the parent.
class TTarnTransform : public TTarnComponent {
    TARN_COMPONENT

    TTarnTransform();
    ~TTarnTransform() override;

    void CustomSerialization(TSerializationProcess& process) override;
    void DesignerWarnings(std::vector<std::string>& lines) const override;

    // The tree. An index outside the list raises EListError.

    /// The same transform may be there many times.
    const TTarnTransformList& Children() const { return FChildren; }
    size_t Count() const { return FChildren.size(); }
    TTarnTransform& Item(size_t index) const;

    /// These change nothing when they raise: ECannotAddToAnotherWorld, or EError for a cycle.
    void Add(TTarnTransform& item) { Insert(Count(), item); }
    void Insert(size_t index, TTarnTransform& item);
    void SetItem(size_t index, TTarnTransform& item);

    /// Removes the first occurrence, if there is one.
    void Remove(TTarnTransform& item);
    void Delete(size_t index);
    void Clear();
    void Exchange(size_t index1, size_t index2);

    /// Removes a child, and frees it if asked, at the next point of updating or rendering where that is safe.
    void RemoveDelayed(TTarnTransform& item, bool freeItem = false);
    void PendingRemovals();

    /// The transform that this one was last added to, references aside; null once it was removed from there.
    TTarnTransform* Parent() const { return FParent; }
    void SetParent(TTarnTransform* parent);
    /// Raises ETransformParentUndefined when there is no parent.
    TTarnTransform& CheckParent() const;

    /// Whether this is `other` or lies below it, references included.
    bool IsWithin(const TTarnTransform& other) const;

    TTarnAbstractRootTransform* World() const { return FWorld; }
    /// How many paths lead here from the root of the world.
    unsigned WorldReferences() const { return FWorldReferences; }
    bool HasWorldTransform() const { return FWorld && (FParent || IsWorldRoot()); }
    /// Exactly one transform has this one as a child, once.
    bool HasSingleParent() const { return FHolders.size() == 1; }

    // Switches.

    /// Without it the whole subtree is absent from rendering, collisions, input and updates.
    bool Exists() const { return FExists; }
    void SetExists(bool exists);
    /// This transform and all its ancestors exist.
    bool ExistsInRoot() const { return FExistsInRoot; }

    bool Collides = true;
    bool Pickable = true;
    bool Visible = true;
    /// Of shadow volumes.
    bool CastShadows = true;
    bool CollidesWithMoving = false;
    TRenderLayer RenderLayer = TRenderLayer::rlParent;

    /// Not rendered when reached through a reference.
    bool InternalExistsOnlyInMeaningfulParents = false;
    /// Rendered without the scale of its ancestors.
    bool InternalIgnoreParentScale = false;
    bool InternalExcludeFromParentBoundingVolume = false;
    /// Leaves the subtree out of the world's collision and pick queries, as if it did not exist, without that being a
    /// change of what is seen: what a viewport does for the player's own body while it asks where the camera may go.
    bool InternalExcludedFromQueries() const { return FExcludedFromQueries; }
    void SetInternalExcludedFromQueries(bool value) { FExcludedFromQueries = value; }

    /// The switches as they take effect. Ancestors do not count: a walk stops at them by itself.
    virtual bool CheckCollides() const { return Collides && FExists; }
    virtual bool CheckPickable() const { return Pickable && FExists; }
    virtual bool CheckVisible() const { return Visible && FExists; }

    /// Tells the world that it has to be drawn again.
    virtual void VisibleChangeHere(TVisibleChanges changes);

    // The transformation, as in an X3D Transform node. Rotations are an axis with an angle in radians.

    TVector3 Center() const { return FPlacement.Center(); }
    TVector4 Rotation() const { return FPlacement.Rotation(); }
    TVector3 Scale() const { return FPlacement.Scale(); }
    TVector4 ScaleOrientation() const { return FPlacement.ScaleOrientation(); }
    TVector3 Translation() const { return FPlacement.Translation(); }
    TVector2 TranslationXY() const { return Translation().XY(); }

    void SetCenter(const TVector3& center);
    void SetRotation(const TVector4& rotation);
    void SetScale(const TVector3& scale);
    void SetScaleOrientation(const TVector4& rotation);
    void SetTranslation(const TVector3& translation);
    void SetTranslationXY(const TVector2& xy) { SetTranslation(Vector3(xy, Translation().Z)); }
    void Translate(const TVector3& change) { SetTranslation(Translation() + change); }
    void Identity();

    const TPlacement& Placement() const { return FPlacement; }
    const TMatrix4& Transform() const { return FPlacement.Transformation().Transform; }
    const TMatrix4& InverseTransform() const { return FPlacement.Transformation().InverseTransform; }
    float AverageScale() const { return FPlacement.AverageScale(); }
    float AverageScale2D() const { return FPlacement.AverageScale2D(); }
    TVector3 OutsideToLocal(const TVector3& point) const { return FPlacement.PointToLocal(point); }
    TVector3 LocalToOutside(const TVector3& point) const { return FPlacement.PointToOutside(point); }

    /// All that works in world space raises ETransformParentUndefined unless a chain of parents leads to the root.
    const TMatrix4& WorldTransform() const { return WorldMatrices().Matrix; }
    const TMatrix4& WorldInverseTransform() const { return WorldMatrices().Inverse; }
    TVector3 WorldTranslation() const { return TranslationFromMatrix(WorldTransform()); }
    TVector3 LocalToWorld(const TVector3& point) const { return WorldTransform().MultPoint(point); }
    TVector3 WorldToLocal(const TVector3& point) const { return WorldInverseTransform().MultPoint(point); }
    TVector3 LocalToWorldDirection(const TVector3& v) const { return WorldTransform().MultDirection(v); }
    TVector3 WorldToLocalDirection(const TVector3& v) const { return WorldInverseTransform().MultDirection(v); }
    float LocalToWorldDistance(float distance) const { return distance * Approximate3DScale(WorldTransform()); }
    float WorldToLocalDistance(float distance) const { return distance / Approximate3DScale(WorldTransform()); }

    /// Empty for a transform that does not exist.
    virtual TBox3D LocalBoundingBox() const;
    TBox3D BoundingBox() const { return FPlacement.BoxToOutside(LocalBoundingBox()); }
    TBox3D WorldBoundingBox() const { return LocalBoundingBox().Transform(WorldTransform()); }

    // The rotation seen as a direction and an up vector.

    TOrientationType Orientation = DefaultOrientation;

    TVector3 RotationToDirection(const TVector4& rotation) const;
    TVector3 RotationToUp(const TVector4& rotation) const;
    TVector4 RotationFromDirectionUp(const TVector3& direction, const TVector3& up) const;

    TVector3 Direction() const { return RotationToDirection(Rotation()); }
    TVector3 Up() const { return RotationToUp(Rotation()); }
    /// Each turns the other vector as far as it takes to keep the two orthogonal.
    void SetDirection(const TVector3& direction);
    void SetUp(const TVector3& up);
    /// Keeps the direction, and comes as near to this up vector as that allows.
    void UpPrefer(const TVector3& up) { SetView(Direction(), up); }

    TVector3 WorldDirection() const;
    void SetWorldDirection(const TVector3& direction);

    /// With `adjustUp` the up vector is made orthogonal to the direction, else the direction to the up vector.
    TViewVectors View() const { return {Translation(), Direction(), Up()}; }
    void SetView(const TVector3& direction, const TVector3& up, bool adjustUp = true);
    void SetView(const TViewVectors& view, bool adjustUp = true);

    /// Setting it also cancels the scale of the ancestors.
    TViewVectors WorldView() const;
    void SetWorldView(const TViewVectors& view, bool adjustUp = true);

    // Collisions with this subtree. `ignore` may be unassigned.

    std::optional<THeightCollision> HeightCollision(const TVector3& position, const TVector3& gravityUp,
                                                    TTriangleIgnoreFunc ignore = {});
    /// True when the move is allowed.
    bool MoveCollision(const TMove& move, TTriangleIgnoreFunc ignore = {});
    /// Where the move ends after sliding along a wall; nothing when it is refused.
    std::optional<TVector3> SlidingMoveCollision(const TMove& move, TTriangleIgnoreFunc ignore = {});
    /// A line of sight is also blocked by what exists and does not collide.
    bool SegmentCollision(const TVector3& pos1, const TVector3& pos2, TTriangleIgnoreFunc ignore = {},
                          bool lineOfSight = false);
    bool SphereCollision(const TVector3& center, float radius, TTriangleIgnoreFunc ignore = {});
    bool SphereCollision2D(const TVector2& center, float radius, TTriangleIgnoreFunc ignore = {},
                           TCollisionDetails* details = nullptr);
    bool PointCollision2D(const TVector2& point, TTriangleIgnoreFunc ignore = {});
    bool BoxCollision(const TBox3D& box, TTriangleIgnoreFunc ignore = {});
    /// The nearest hit of what is pickable.
    std::optional<TRayCollision> RayCollision(const TVector3& origin, const TVector3& direction,
                                              TTriangleIgnoreFunc ignore = {});

    // Collisions with the rest of the world, which raise ETransformParentUndefined outside one.

    std::optional<THeightCollision> Height(const TVector3& position);
    bool LineOfSight(const TVector3& pos1, const TVector3& pos2);
    bool MoveAllowed(const TVector3& oldPos, const TVector3& newPos);
    std::optional<TVector3> SlidingMoveAllowed(const TVector3& oldPos, const TVector3& proposedNewPos);
    /// The answer is in world space.
    std::optional<TRayCollision> Ray(const TVector3& origin, const TVector3& direction);
    std::optional<TRayCastHit> RayCast(const TVector3& origin, const TVector3& direction);

    // Moving.

    /// When not 0, the transform moves as a sphere around its Middle, and not as its bounding box.
    float CollisionSphereRadius = 0;
    /// The fraction of the height at which Middle lies.
    float MiddleHeight = 0.5f;
    /// Stands for the local bounding box in Middle and PreferredHeight.
    std::optional<TBox3D> InternalMiddleForceBox;
    TSimpleGravity Gravity;

    /// The radius of the collision sphere, if there is one.
    virtual std::optional<float> Sphere() const;
    virtual TVector3 Middle() const;
    TVector3 WorldMiddle() const { return FParent ? FParent->LocalToWorld(Middle()) : Middle(); }
    /// Of Middle above the bottom.
    virtual float PreferredHeight() const;

    /// Translates as far as the rest of the world allows, and tells whether it did.
    bool Move(const TVector3& translationChange, bool enableWallSliding = true);

    // Behaviors.

    std::span<TTarnBehavior* const> Behaviors() const { return FBehaviors.Items(); }
    /// Takes the behavior from its previous parent. Raises EError, and changes nothing, when it refuses this one.
    void AddBehavior(TTarnBehavior& behavior) { InsertBehavior(Behaviors().size(), behavior); }
    void InsertBehavior(size_t index, TTarnBehavior& behavior) { FBehaviors.Insert(index, behavior); }
    void RemoveBehavior(TTarnBehavior& behavior) { FBehaviors.Remove(behavior); }

    /// The listeners are given the behavior.
    TTarnComponentNotification& OnBehaviorAdded() { return FBehaviors.OnAdded(); }
    TTarnComponentNotification& BeforeBehaviorRemove() { return FBehaviors.BeforeRemove(); }

    template <class T>
    T* FindBehavior() const;
    /// Makes, owns and attaches one when there is none.
    template <class T>
    T& FindRequiredBehavior();
    /// Ours, then those of each child's subtree, whether it exists or not.
    template <class T>
    std::vector<T*> FindAllBehaviors() const;

    /// The first behavior of each TPhysicsRole.
    TTarnBehavior* CachedRigidBody() const { return FBehaviors.RigidBody(); }
    TTarnBehavior* CachedCollider() const { return FBehaviors.Collider(); }

    /// The transform's own triangles, in its local space, for a mesh collider.
    virtual bool HasColliderMesh() const { return false; }
    virtual void ColliderMesh(const TTriangleEvent&) {}

    // Each frame.

    /// Updates the behaviors, then the children that exist, then gravity.
    virtual TRemoveType Update(float secondsPassed);
    /// Called in Update, after the children.
    TListenerList<TTarnTransform&>& AfterUpdate();

    /// Hands the shapes of the subtree to the collector of `params`.
    virtual void Render(TRenderParams& params);
    void Render(const TFrustum& frustum, TRenderParams& params);
    void RenderShadowVolume(TRenderParams& params, TBaseShadowVolumeRenderer& renderer);

    /// Does now what would otherwise delay the first frames.
    virtual void PrepareResources(TPrepareResourcesOptions options, const TPrepareParams& params);
    /// Releases the resources of the rendering context.
    virtual void GLContextClose() {}
    /// Has GLContextClose called whenever the context closes.
    void RegisterGLContextClose();

    // Input. Each handler tells whether it handled the event.

    /// Whether the viewport calls Press and Release on this very transform.
    bool ListenPressRelease() const { return FListenPressRelease; }
    void SetListenPressRelease(bool listen);

    virtual bool Press(const TInputPressRelease& event);
    virtual bool Release(const TInputPressRelease& event);
    virtual bool PointingDevicePress(const TRayCollisionNode& /*pick*/, float /*distance*/) { return false; }
    virtual bool PointingDeviceRelease(const TRayCollisionNode& /*pick*/, float /*distance*/, bool /*cancelAction*/)
    {
        return false;
    }
    virtual bool PointingDeviceMove(const TRayCollisionNode& /*pick*/, float /*distance*/) { return false; }

protected:
    /// Called on entering a world, and with null on leaving it. An override calls the inherited one.
    virtual void ChangeWorld(TTarnAbstractRootTransform* world);
    virtual void ChangedTransform() {}
    virtual void ExistsInRootChanged();
    /// A fall under Gravity has ended.
    virtual void Fall(float /*fallHeight*/) {}

    /// A transform with geometry calls this after replacing it.
    void ContentChanged() { FBehaviors.ContentChanged(); }

    virtual const TTarnTransformList& GetRenderList() { return FChildren; }
    /// Called whether or not the transform is visible.
    virtual void LocalRender(TRenderParams& params);
    virtual void LocalRenderShadowVolume(TRenderParams& params, TBaseShadowVolumeRenderer& renderer);

    /// These ask the children; a class with geometry adds its own. They are called only when the switches let the
    /// transform take part.
    virtual std::optional<THeightCollision> LocalHeightCollision(const TVector3& position, const TVector3& gravityUp,
                                                                 TTriangleIgnoreFunc ignore);
    virtual bool LocalMoveCollision(const TMove& move, TTriangleIgnoreFunc ignore);
    /// The first child that makes the object slide decides where it ends, if all the others let it get there.
    virtual std::optional<TVector3> LocalSlidingMoveCollision(const TMove& move, TTriangleIgnoreFunc ignore);
    virtual bool LocalSegmentCollision(const TVector3& pos1, const TVector3& pos2, TTriangleIgnoreFunc ignore,
                                       bool lineOfSight);
    virtual bool LocalSphereCollision(const TVector3& center, float radius, TTriangleIgnoreFunc ignore);
    virtual bool LocalSphereCollision2D(const TVector2& center, float radius, TTriangleIgnoreFunc ignore,
                                        TCollisionDetails* details);
    virtual bool LocalPointCollision2D(const TVector2& point, TTriangleIgnoreFunc ignore);
    virtual bool LocalBoxCollision(const TBox3D& box, TTriangleIgnoreFunc ignore);
    /// The last node of the answer is this transform's, and still in its local space.
    virtual std::optional<TRayCollision> LocalRayCollision(const TVector3& origin, const TVector3& direction,
                                                           TTriangleIgnoreFunc ignore);

private:
    friend class TBehaviorList;
    friend class TTarnAbstractRootTransform;
    friend class TTarnTransformReference;
    struct TPendingRemovals;

    /// A move high in the tree costs nothing at once: those below notice, when asked, that their parent's Id is new.
    struct TWorldCache {
        TMatrixAndInverse Matrices;
        /// 0 when out of date.
        uint64_t Id = 0;
        uint64_t ParentId = 0;
    };

    bool IsWorldRoot() const;
    void RequireNoCycle(const TTarnTransform& item) const;
    void RequireInsertable(const TTarnTransform& item) const;
    bool TouchesOtherWorld(const TTarnAbstractRootTransform& world) const;
    void AddToWorld(TTarnAbstractRootTransform& world, unsigned paths);
    void RemoveFromWorld(unsigned paths);
    void SetParentExistsInRoot(bool exists);
    void LeaveTree(TTarnComponent&);
    void AbandonChildren();

    const TMatrixAndInverse& WorldMatrices() const;
    void PlacementChanged(bool movesBodies = true);

    bool IsPhysicsEnabled() const;
    void AnnouncePhysicsToAncestors();
    void RecountPhysicsInChildren();
    void TellRigidBodiesOfMove();
    void TellCollidersOfScale();
    void WarnIfBodyFlickers();

    bool TakesPartInCollisions() const { return !FExcludedFromQueries && CheckCollides(); }
    TMove MoveToLocal(const TMove& move) const;
    TMove MoveInWorld(const TVector3& oldPos, const TVector3& newPos) const;
    /// Runs `query` on the world, with this transform left out.
    auto AskWorld(auto query);

    void UpdateChildren(float secondsPassed);
    /// Runs `render` with `params` in our local space.
    void InLocalSpace(TRenderParams& params, auto render);
    void WarnOfNaN(const TMatrix4& accumulated) const;

    TTarnTransformList FChildren;
    /// Every transform that has us as a child, as many times as it does.
    TTarnTransformList FHolders;
    TTarnTransform* FParent = nullptr;
    TTarnAbstractRootTransform* FWorld = nullptr;
    unsigned FWorldReferences = 0;

    bool FExists = true;
    bool FParentExistsInRoot = true;
    bool FExistsInRoot = true;
    /// Whether our children get us as their Parent.
    bool FMeaningfulParent = true;
    bool FListenPressRelease = false;
    bool FExcludedFromQueries = false;
    /// Set as soon as a descendant has one; cleared only by an update.
    bool FColliderInChildren = false;
    bool FRigidBodyInChildren = false;
    int64_t FLastExistsChangeFrameId = 0;

    TPlacement FPlacement;
    mutable TWorldCache FWorldCache;
    TBehaviorList FBehaviors{*this};

    /// Made on first use.
    std::unique_ptr<TPendingRemovals> FPendingRemovals;
    std::unique_ptr<TListenerList<TTarnTransform&>> FAfterUpdate;
    TSubscription FContextClose;
    /// Hears of our own destruction while the object is still whole.
    TFreeNotificationObserver FSelf;
};

template <class T>
T* TTarnTransform::FindBehavior() const
{
    for (TTarnBehavior* behavior : Behaviors())
        if (T* found = dynamic_cast<T*>(behavior))
            return found;
    return nullptr;
}

template <class T>
T& TTarnTransform::FindRequiredBehavior()
{
    if (T* found = FindBehavior<T>())
        return *found;
    T& made = Create<T>();
    AddBehavior(made);
    return made;
}

template <class T>
std::vector<T*> TTarnTransform::FindAllBehaviors() const
{
    std::vector<T*> all;
    for (std::vector<const TTarnTransform*> waiting{this}; !waiting.empty();) {
        const TTarnTransform& next = *waiting.back();
        waiting.pop_back();
        waiting.insert(waiting.end(), next.FChildren.rbegin(), next.FChildren.rend());

        for (TTarnBehavior* behavior : next.Behaviors())
            if (T* found = dynamic_cast<T*>(behavior))
                all.push_back(found);
    }
    return all;
}

} // namespace tarn
