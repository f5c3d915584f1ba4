#pragma once

#include "transform/Transform.h"
#include "transform/camera/Camera.h"
#include "transform/physics/AbstractPhysicsWorld.h"
#include "transform/physics/PhysicsClock.h"
#include "transform/physics/PhysicsProperties.h"
#include "transform/render/RenderingCamera.h"

namespace tarn {

/// The root of a world, which holds what all of its transforms share. It is its own world.
class TTarnAbstractRootTransform : public TTarnTransform {
    TARN_COMPONENT

    TTarnAbstractRootTransform();
    ~TTarnAbstractRootTransform() override;

    void CustomSerialization(TSerializationProcess& process) override;

    /// The viewport multiplies the time of updates by this, and sends neither updates nor input while paused.
    float TimeScale = 1;
    bool Paused = false;

    /// When it is not empty, moves must end inside it.
    TBox3D MoveLimit;

    /// Not owned.
    TTarnCamera* MainCamera() const { return FMainCamera; }
    void SetMainCamera(TTarnCamera* camera);

    /// That of the main camera; +Y without one.
    TVector3 GravityUp() const;
    /// The axis along which GravityUp mostly lies.
    int GravityCoordinate() const { return MaxAbsVectorCoord(GravityUp()); }

    void ClearExceptCameras();

    /// Advances the world once in a frame, however many viewports show it.
    TRemoveType Update(float secondsPassed) override;
    /// Steps the physics and updates the tree, whatever the frame.
    void UpdateIncreaseTime(float secondsPassed);

    /// The transforms of this world that have ListenPressRelease.
    const TTarnTransformList& InternalPressReleaseListeners() const { return FPressReleaseListeners; }
    void RegisterPressRelease(TTarnTransform& transform) { FPressReleaseListeners.push_back(&transform); }
    void UnregisterPressRelease(TTarnTransform& transform);

    // Collisions, in world space.

    bool WorldBoxCollision(const TBox3D& box) { return BoxCollision(box); }
    bool WorldSegmentCollision(const TVector3& pos1, const TVector3& pos2) { return SegmentCollision(pos1, pos2); }
    bool WorldSphereCollision(const TVector3& center, float radius) { return SphereCollision(center, radius); }
    bool WorldSphereCollision2D(const TVector2& center, float radius, TCollisionDetails* details = nullptr);
    bool WorldPointCollision2D(const TVector2& point) { return PointCollision2D(point); }
    std::optional<THeightCollision> WorldHeight(const TVector3& position);
    /// True when nothing opaque lies between the points.
    bool WorldLineOfSight(const TVector3& pos1, const TVector3& pos2);
    std::optional<TRayCollision> WorldRay(const TVector3& origin, const TVector3& direction);
    std::optional<TRayCastHit> WorldRayCast(const TVector3& origin, const TVector3& direction);
    bool WorldMoveAllowed(const TMove& move);
    /// Where the move ends after sliding along a wall; nothing when it is refused.
    std::optional<TVector3> WorldSlidingMoveAllowed(const TMove& move);

    // Physics.

    bool EnablePhysics = true;
    TPhysicsProperties& PhysicsProperties() const { return FPhysicsProperties; }

    /// Null until a rigid body needs it.
    TAbstractPhysicsWorld* PhysicsEngine() const { return FPhysicsEngine.get(); }
    /// Makes the engine with PhysicsWorldFactory, unless there is one.
    TAbstractPhysicsWorld& InitializePhysicsEngine();
    void DestroyPhysicsEngine();
    bool IsPhysicsRunning() const;

    /// These see only colliders, and hit nothing before there is an engine.
    std::optional<TRayCastResult> PhysicsRayCast(const TPhysicsCast& cast);
    std::optional<TRayCastResult> PhysicsSphereCast(const TPhysicsCast& cast, float radius);

    // What the viewport and the scenes of this world tell each other.

    /// Called before a scene frees nodes.
    TNotifyEvent InternalOnNodesFree;
    TRenderFromViewFunction InternalRenderEverythingEvent;
    float InternalProjectionNear = 0;
    float InternalProjectionFar = 0;
    uint64_t InternalMainCameraStateId = 0;

    /// They grow with every visible change, and with those of each kind.
    uint64_t InternalVisibleStateId = 0;
    uint64_t InternalVisibleGeometryStateId = 0;
    uint64_t InternalVisibleNonGeometryStateId = 0;

protected:
    /// Picks the triangles that do not block a line of sight.
    virtual TTriangleIgnoreFunc IgnoreTransparentItem() = 0;

private:
    void MainCameraFreed(TTarnComponent&) { VisibleChangeHere({}); }
    bool WithinMoveLimit(const TVector3& position) const;
    void StepPhysics(float secondsPassed);

    TObserver<TTarnCamera> FMainCamera;
    TTarnTransformList FPressReleaseListeners;
    int64_t FUpdateFrameId = 0;

    TPhysicsProperties& FPhysicsProperties;
    std::unique_ptr<TAbstractPhysicsWorld> FPhysicsEngine;
    TPhysicsClock FPhysicsClock;
};

} // namespace tarn
