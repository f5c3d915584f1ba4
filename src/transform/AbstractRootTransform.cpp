/*
 * Runs a world from its root transform: it advances time, steps the physics, and answers collision
 * queries for the whole tree. Update lets one call through in a frame, then steps the physics
 * engine, if it is running, before the transforms. The engine is made on demand and has to go
 * before the components it works with. The main camera is only observed; it supplies the up
 * direction for gravity and height queries, and a change of camera counts as a visible change.
 */
#include "transform/AbstractRootTransform.h"

#include "base/ApplicationProperties.h"
#include "base/Lists.h"
#include "base/Log.h"
#include "base/component/Property.h"
#include "base/component/SerializationProcess.h"
#include "base/time/FrameProfiler.h"
#include "base/time/FramesPerSecond.h"

namespace tarn {

const TComponentClass& TTarnAbstractRootTransform::StaticClass()
{
    using T = TTarnAbstractRootTransform;
    static const auto description = DescribeComponent<T, TTarnTransform>({
        SubComponentProperty<&T::PhysicsProperties>("PhysicsProperties").Basic(),
        Property<&T::TimeScale>("TimeScale").WithDefault(1).Basic(),
        Property<&T::Paused>("Paused").WithDefault(false).Basic(),
    });
    return description;
}

TTarnAbstractRootTransform::TTarnAbstractRootTransform()
    : FMainCamera(nullptr, Bind<&TTarnAbstractRootTransform::MainCameraFreed>(this)),
      FPhysicsProperties(CreateSubComponent<TPhysicsProperties>("PhysicsProperties"))
{
    // The root is its own world, so it registers itself here rather than through a parent.
    AddToWorld(*this, 1);
}

TTarnAbstractRootTransform::~TTarnAbstractRootTransform()
{
    BeginDestruction();
    // As a member, the engine would otherwise outlive this body and so the components. It is
    // released first, while they still exist.
    DestroyPhysicsEngine();
    DestroyComponents();
}

void TTarnAbstractRootTransform::CustomSerialization(TSerializationProcess& process)
{
    TTarnTransform::CustomSerialization(process);

    // It stays empty when nothing is read, and then no warning is given. A value that is found is
    // only reported, not applied.
    std::string blendingSort;
    process.ReadWriteString("BlendingSort", blendingSort, false);
    if (blendingSort.empty())
        return;

    const bool hasNamedOwner = Owner() && !Owner()->Name().empty();
    WritelnWarning("",
                   "{} uses \"BlendingSort\" = \"{}\", this is no longer supported on TTarnAbstractRootTransform "
                   "(Viewport.Items). Instead set TTarnViewport.BlendingSort property.",
                   hasNamedOwner ? FormatDot("\"{}.Items\"", Owner()->Name()) : "TTarnViewport.Items", blendingSort);
}

void TTarnAbstractRootTransform::SetMainCamera(TTarnCamera* camera)
{
    if (camera == FMainCamera)
        return;
    // The observer does not own the camera. When the camera is freed, MainCameraFreed announces
    // the visible change.
    FMainCamera = camera;
    VisibleChangeHere({});
}

TVector3 TTarnAbstractRootTransform::GravityUp() const
{
    return FMainCamera ? FMainCamera->GravityUp() : DefaultCameraUp;
}

void TTarnAbstractRootTransform::ClearExceptCameras()
{
    // Walking backwards keeps the indexes still to come valid after a deletion. The second check
    // covers a Delete that takes other items along: if it leaves 2 of 5 items, indexes 3 and 2 are
    // passed over.
    for (size_t i = Count(); i-- > 0;)
        if (i < Count() && !dynamic_cast<TTarnCamera*>(&Item(i)))
            Delete(i);
}

TRemoveType TTarnAbstractRootTransform::Update(float secondsPassed)
{
    const int64_t frame = TFramesPerSecond::FrameId();
    // In frame 7 the first call swaps 6 for 7 and updates; a second call gets 7 back and does
    // nothing. Exists() is tested first, so a hidden root does not use up the frame.
    if (Exists() && std::exchange(FUpdateFrameId, frame) != frame)
        UpdateIncreaseTime(secondsPassed);
    return TRemoveType::rtNone;
}

void TTarnAbstractRootTransform::UpdateIncreaseTime(float secondsPassed)
{
    if (IsPhysicsRunning())
        StepPhysics(secondsPassed);
    // The qualified call reaches the base class; an unqualified one would land in the override
    // above and its check of the frame.
    TTarnTransform::Update(secondsPassed);
}

void TTarnAbstractRootTransform::UnregisterPressRelease(TTarnTransform& transform)
{
    // Removes one entry and keeps the order of the others. Registering does not look for
    // duplicates, so a transform registered twice must unregister twice.
    if (const std::optional<size_t> index = IndexOf(FPressReleaseListeners, &transform))
        FPressReleaseListeners.erase(FPressReleaseListeners.begin() + *index);
    else
        WritelnWarning("Transformation called UnregisterPressRelease, but it was not listening to Press/Release");
}

bool TTarnAbstractRootTransform::WorldSphereCollision2D(const TVector2& center, float radius,
                                                        TCollisionDetails* details)
{
    return SphereCollision2D(center, radius, {}, details);
}

std::optional<THeightCollision> TTarnAbstractRootTransform::WorldHeight(const TVector3& position)
{
    return HeightCollision(position, GravityUp());
}

bool TTarnAbstractRootTransform::WorldLineOfSight(const TVector3& pos1, const TVector3& pos2)
{
    return !SegmentCollision(pos1, pos2, IgnoreTransparentItem(), true);
}

std::optional<TRayCollision> TTarnAbstractRootTransform::WorldRay(const TVector3& origin, const TVector3& direction)
{
    return RayCollision(origin, direction);
}

std::optional<TRayCastHit> TTarnAbstractRootTransform::WorldRayCast(const TVector3& origin, const TVector3& direction)
{
    // The item comes from the first node of the hit, so a collision that is returned must hold at
    // least one node.
    if (const std::optional<TRayCollision> hit = WorldRay(origin, direction))
        return TRayCastHit{hit->Nodes.front().Item, hit->Distance};
    return std::nullopt;
}

bool TTarnAbstractRootTransform::WorldMoveAllowed(const TMove& move)
{
    // The limit is tested first, which spares the collision test for a move that ends outside.
    return WithinMoveLimit(move.NewPos) && MoveCollision(move);
}

std::optional<TVector3> TTarnAbstractRootTransform::WorldSlidingMoveAllowed(const TMove& move)
{
    const std::optional<TVector3> end = SlidingMoveCollision(move);
    // The limit applies to where the slide ends, not to the requested position: with a limit at x
    // = 10, a move to x = 12 that slides to x = 9.5 is accepted.
    return end && WithinMoveLimit(*end) ? end : std::nullopt;
}

bool TTarnAbstractRootTransform::WithinMoveLimit(const TVector3& position) const
{
    return MoveLimit.IsEmpty() || MoveLimit.Contains(position);
}

TAbstractPhysicsWorld& TTarnAbstractRootTransform::InitializePhysicsEngine()
{
    if (!FPhysicsEngine) {
        Check(PhysicsWorldFactory != nullptr, "No physics engine is registered");
        FPhysicsEngine = PhysicsWorldFactory();
        // The properties are handed over once, as the engine is made; later calls return the same
        // engine without applying them again.
        FPhysicsProperties.ApplyTo(*FPhysicsEngine);
    }
    return *FPhysicsEngine;
}

void TTarnAbstractRootTransform::DestroyPhysicsEngine()
{
    // Bodies are released while the engine is still whole. A repeated call finds no engine and
    // does nothing.
    if (FPhysicsEngine)
        FPhysicsEngine->ReleaseBodies();
    FPhysicsEngine.reset();
}

bool TTarnAbstractRootTransform::IsPhysicsRunning() const
{
    using enum TTarnApplicationMode;
    // The test for an engine also guards StepPhysics, which uses the pointer unchecked.
    return EnablePhysics && FPhysicsEngine &&
           (TarnApplicationMode == appRunning || TarnApplicationMode == appSimulation);
}

void TTarnAbstractRootTransform::StepPhysics(float secondsPassed)
{
    const TFrameMetricScope profiled(TFrameMetric::fmUpdatePhysics);
    // Gravity is set before each step because the camera can change the up direction. With up (0,
    // 1, 0) and strength 10 it becomes (0, -10, 0).
    FPhysicsEngine->SetGravity(GravityUp() * -FPhysicsProperties.GravityStrength);
    FPhysicsClock.Advance(*FPhysicsEngine, FPhysicsProperties, secondsPassed);
}

std::optional<TRayCastResult> TTarnAbstractRootTransform::PhysicsRayCast(const TPhysicsCast& cast)
{
    return FPhysicsEngine ? FPhysicsEngine->RayCast(cast) : std::nullopt;
}

std::optional<TRayCastResult> TTarnAbstractRootTransform::PhysicsSphereCast(const TPhysicsCast& cast, float radius)
{
    return FPhysicsEngine ? FPhysicsEngine->SphereCast(cast, radius) : std::nullopt;
}

} // namespace tarn
