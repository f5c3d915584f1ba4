/*
 * Keeps the settings of a rigid body in fields and carries them over to an engine body that exists
 * only while the component is in a world. Attaching makes the engine body and then the collider's
 * shape, which takes the state from stateNone through stateMissingCollider to stateReady;
 * detaching goes back to stateNone. Setters store first and pass the value on if there is an
 * engine body. In each frame Update copies placement and velocities from the engine, while moves
 * of the parent travel the other way through SetWorldTransformation. PhysicsPostStep compares
 * touching bodies with those of the step before and calls the collision events.
 */
#include "physics/RigidBody.h"

#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/Lists.h"
#include "base/Log.h"
#include "math/TransformMatrices.h"
#include "math/persistent/ValueProperties.h"
#include "physics/colliders/Collider.h"
#include "physics/engine/PhysicsWorld.h"
#include "transform/AbstractRootTransform.h"

namespace tarn {
namespace {

// With axis 2 locked, (3, 4, 5) becomes (3, 4, 0).
TVector3 WithoutAxes(TVector3 vector, T3DCoords axes)
{
    for (int axis = 0; axis < 3; ++axis)
        if (axes[axis])
            vector[axis] = 0;
    return vector;
}

// Takes the matrix apart and builds it again with a scale of 1, so a parent at (1, 0, 0) that is
// scaled by 2 still lies at (1, 0, 0) but no longer enlarges anything.
TMatrix4 WithoutScale(const TMatrix4& matrix)
{
    const TDecomposedMatrix parts = MatrixDecompose(matrix);
    TTransformation transformation;
    transformation.Multiply(parts.Rotation, {1, 1, 1}, parts.Translation);
    return transformation.Transform;
}

/// Of the casts, from the space of `space` to the world's; a null space is the world's.
TPhysicsCast CastToWorld(const TTarnTransform* space, const TVector3& origin, const TVector3& direction,
                         float maxDistance, TPhysicsLayers layers, const TTarnBehavior& ignore)
{
    TPhysicsCast cast{origin, direction, maxDistance, &ignore, layers};
    if (space) {
        cast.Origin = space->LocalToWorld(origin);
        cast.Direction = space->LocalToWorldDirection(direction);
        // The largest float stands for no limit and is kept as it is, since scaling it up would
        // overflow. In a space with scale 2, a limit of 10 becomes 20.
        if (maxDistance < std::numeric_limits<float>::max())
            cast.MaxDistance = space->LocalToWorldDistance(maxDistance);
    }
    return cast;
}

// The way back from CastToWorld. A miss stays a miss, and with a null space the hit is already in
// the right space.
std::optional<TRayCastResult> HitToLocal(const TTarnTransform* space, std::optional<TRayCastResult> hit)
{
    if (hit && space) {
        hit->Distance = space->WorldToLocalDistance(hit->Distance);
        hit->Point = space->WorldToLocal(hit->Point);
        // A direction taken through a scaled space can change its length, so the normal is brought
        // back to length 1.
        hit->Normal = space->WorldToLocalDirection(hit->Normal).Normalize();
    }
    return hit;
}

} // namespace

const TComponentClass& TTarnRigidBody::StaticClass()
{
    using T = TTarnRigidBody;
    // Built at the first call and shared from then on. The defaults repeat the initial values of
    // the fields in the class, and the two have to change together, or a new body would no longer
    // start with what counts as default here.
    static const auto description = DescribeComponent<T, TTarnBehavior>({
        Property<&T::Dynamic, &T::SetDynamic>("Dynamic").WithDefault(true).Basic(),
        Property<&T::Animated, &T::SetAnimated>("Animated").WithDefault(false).Basic(),
        Property<&T::Trigger, &T::SetTrigger>("Trigger").WithDefault(false).Basic(),
        Property<&T::CollisionDetection, &T::SetCollisionDetection>("CollisionDetection")
            .WithDefault(TCollisionDetection::cdDiscrete)
            .Basic(),
        Property<&T::Layer, &T::SetLayer>("Layer").WithDefault(0).Basic(),
        Property<&T::Gravity, &T::SetGravity>("Gravity").WithDefault(true).Basic(),
        Property<&T::LockTranslation, &T::SetLockTranslation>("LockTranslation").WithDefault({}).Basic(),
        Property<&T::LockRotation, &T::SetLockRotation>("LockRotation").WithDefault({}).Basic(),
        Property<&T::Exists, &T::SetExists>("Exists").WithDefault(true).Basic(),
        Property<&T::AngularVelocityDamp, &T::SetAngularVelocityDamp>("AngularVelocityDamp").WithDefault(0.1f).Basic(),
        Property<&T::MaxAngularVelocity, &T::SetMaxAngularVelocity>("MaxAngularVelocity").WithDefault(0).Basic(),
        Property<&T::LinearVelocityDamp, &T::SetLinearVelocityDamp>("LinearVelocityDamp").WithDefault(0.1f).Basic(),
        Property<&T::MaxLinearVelocity, &T::SetMaxLinearVelocity>("MaxLinearVelocity").WithDefault(0).Basic(),
        VectorProperty<&T::AngularVelocity, &T::SetAngularVelocity>("AngularVelocityPersistent").Basic(),
        VectorProperty<&T::LinearVelocity, &T::SetLinearVelocity>("LinearVelocityPersistent").Basic(),
    });
    return description;
}

TTarnRigidBody::TTarnRigidBody()
{
    SetListenWorldChange(true);
}

TTarnRigidBody::~TTarnRigidBody()
{
    // The engine objects are released here, while the fields are still alive, because the release
    // notifies listeners and calls exit handlers of the bodies that touch this one. A body that
    // has left its world before is in stateNone and has nothing to release.
    BeginDestruction();
    if (FState != TState::stateNone)
        DeinitializePhysicsEngineObjects();
}

std::optional<std::string> TTarnRigidBody::ReasonCannotAttach(const TTarnTransform& newParent) const
{
    return RefuseSecond(StaticClass(), newParent);
}

// Settings.

void TTarnRigidBody::SetDynamic(bool dynamic)
{
    // The exchange stores the new value and returns the old one, so setting the same value again
    // does not rebuild the body. Several setters below use the same test.
    if (std::exchange(FDynamic, dynamic) != dynamic)
        UpdatePhysicsRigidBodyType();
}

void TTarnRigidBody::SetAnimated(bool animated)
{
    if (std::exchange(FAnimated, animated) != animated)
        UpdatePhysicsRigidBodyType();
}

// Changes the kind of body by making the engine objects anew. Pointers taken from PhysicsBody or
// GetPhysicsShape before the call are invalid after it, and listeners hear of the end and of the
// new start. The velocities survive in their fields, from which InitializeCollider hands them to
// the new body.
void TTarnRigidBody::UpdatePhysicsRigidBodyType()
{
    if (FState != TState::stateNone) {
        DeinitializePhysicsEngineObjects();
        InitializePhysicsEngineObjects();
    }
}

void TTarnRigidBody::SetTrigger(bool trigger)
{
    // Without an engine body the field is enough, as InitializeEngineRigidBody reads it later.
    if (std::exchange(FTrigger, trigger) != trigger && FPhysicsBody)
        FPhysicsBody->SetSensor(trigger);
}

void TTarnRigidBody::SetGravity(bool gravity)
{
    if (std::exchange(FGravity, gravity) != gravity && FPhysicsBody)
        FPhysicsBody->SetGravityScale(gravity ? 1 : 0);
}

void TTarnRigidBody::SetCollisionDetection(TCollisionDetection detection)
{
    if (std::exchange(FCollisionDetection, detection) != detection)
        ApplyContinuous();
}

void TTarnRigidBody::SetLayer(TPhysicsLayer layer)
{
    // Tested before the field changes, so a refused layer leaves the body as it was. UpdateLayer
    // shifts by this number, so a negative one must not get through.
    if (layer < 0 || layer >= PhysicsLayersCount)
        throw std::out_of_range(FormatDot("Physics layer {} is not between 0 and {}", layer, PhysicsLayersCount - 1));
    if (std::exchange(FLayer, layer) != layer)
        UpdateLayer();
}

void TTarnRigidBody::SetExists(bool exists)
{
    if (std::exchange(FExists, exists) != exists && FTransform)
        UpdateExist();
}

void TTarnRigidBody::SetLockTranslation(T3DCoords axes)
{
    if (std::exchange(FLockTranslation, axes) != axes)
        ApplyLocks();
}

void TTarnRigidBody::SetLockRotation(T3DCoords axes)
{
    if (std::exchange(FLockRotation, axes) != axes)
        ApplyLocks();
}

void TTarnRigidBody::Setup2D()
{
    // Bit 2 is Z, which keeps the body at its depth; bits 0 and 1 are X and Y, which leaves only
    // turns around Z. Both calls replace earlier locks instead of adding to them.
    SetLockTranslation(T3DCoords().set(2));
    SetLockRotation(T3DCoords().set(0).set(1));
}

void TTarnRigidBody::SetLinearVelocity(const TVector3& velocity)
{
    // The field takes the velocity as given and only the engine's copy loses the locked axes: with
    // Z locked, (1, 0, 5) is stored whole and reaches the engine as (1, 0, 0).
    FLinearVelocity = velocity;
    if (FPhysicsBody) {
        FPhysicsBody->SetLinearVelocity(WithoutAxes(velocity, FLockTranslation));
        if (!velocity.IsPerfectlyZero())
            FPhysicsBody->SetToAwake();
    }
}

void TTarnRigidBody::SetAngularVelocity(const TVector3& velocity)
{
    FAngularVelocity = velocity;
    if (FPhysicsBody) {
        // Here the locks are those of rotation, whose bits name the axes turned around.
        FPhysicsBody->SetAngularVelocity(WithoutAxes(velocity, FLockRotation));
        if (!velocity.IsPerfectlyZero())
            FPhysicsBody->SetToAwake();
    }
}

void TTarnRigidBody::SetLinearVelocityDamp(float damp)
{
    FLinearVelocityDamp = damp;
    ApplyDamping();
}

void TTarnRigidBody::SetAngularVelocityDamp(float damp)
{
    FAngularVelocityDamp = damp;
    ApplyDamping();
}

void TTarnRigidBody::SetMaxLinearVelocity(float limit)
{
    FMaxLinearVelocity = limit;
    ApplyDamping();
}

void TTarnRigidBody::SetMaxAngularVelocity(float limit)
{
    FMaxAngularVelocity = limit;
    ApplyDamping();
}

void TTarnRigidBody::SetOnCollisionEnter(TCollisionEvent event)
{
    FOnCollisionEnter = event;
    UpdatePostStepHook();
}

void TTarnRigidBody::SetOnCollisionStay(TCollisionEvent event)
{
    FOnCollisionStay = event;
    UpdatePostStepHook();
}

void TTarnRigidBody::SetOnCollisionExit(TCollisionEvent event)
{
    FOnCollisionExit = event;
    UpdatePostStepHook();
}

void TTarnRigidBody::ApplyLocks()
{
    if (!FPhysicsBody)
        return;
    FPhysicsBody->SetTranslationLocks(FLockTranslation);
    FPhysicsBody->SetRotationLocks(FLockRotation);
    // The mass has to be computed again under the new locks. Before the body is ready this does
    // nothing, and InitializeCollider finishes the body later.
    PhysicsForceUpdatingReadyBody();
}

void TTarnRigidBody::ApplyDamping()
{
    if (!FPhysicsBody)
        return;
    // The engine takes its limits per step.
    const float frequency = FPhysicsBody->World().Frequency();
    FPhysicsBody->SetLinearDamping(FLinearVelocityDamp);
    // A limit of 30 units per second at 60 steps per second becomes 0.5 per step. A limit of 0
    // stays 0 and so keeps its meaning of no limit.
    FPhysicsBody->MaxLinearVelocity = FMaxLinearVelocity / frequency;
    FPhysicsBody->SetAngularDamping(FAngularVelocityDamp);
    FPhysicsBody->MaxAngularVelocity = FMaxAngularVelocity / frequency;
}

void TTarnRigidBody::ApplyContinuous()
{
    if (!FPhysicsBody)
        return;
    const bool continuous = FCollisionDetection == TCollisionDetection::cdContinuous;
    FPhysicsBody->SetContinuous(continuous);
    FPhysicsBody->ContinuousAgainstDynamics = continuous;
}

void TTarnRigidBody::UpdatePostStepHook()
{
    // The hook is wanted only while some handler is set. Handlers may be set before there is an
    // engine body, which is why InitializeCollider calls this method too.
    if (FPhysicsBody)
        FPhysicsBody->PostStepHook = FOnCollisionEnter || FOnCollisionStay || FOnCollisionExit;
}

void TTarnRigidBody::UpdateLayer()
{
    if (!FPhysicsBody || !World())
        return;
    const TPhysicsLayers collides = World()->PhysicsProperties().LayerCollisions().Collides(FLayer);
    // The first number is the body's own layer as one bit, the second has a bit for each layer it
    // may meet. Layer 3 gives 1 << 3 = 8, and a matrix that lets it meet layers 0 and 2 gives 1 +
    // 4 = 5.
    FPhysicsBody->SetCollisionGroups(1u << FLayer, static_cast<uint32_t>(collides.to_ulong()));
}

bool TTarnRigidBody::ExistsInRoot() const
{
    return FExists && Parent() && Parent()->ExistsInRoot();
}

void TTarnRigidBody::UpdateExist()
{
    if (!FPhysicsBody)
        return;
    const bool exists = ExistsInRoot();
    // Body and shape have switches of their own, and all of them follow the one answer, so that a
    // body out of the simulation is not found by casts either.
    FPhysicsBody->SetActive(exists);
    if (TPhysicsShape* shape = GetPhysicsShape()) {
        shape->SetCollision(exists);
        shape->RayCastable = exists;
        shape->SphereCastable = exists;
    }
    // Reached also when only an ancestor starts to exist, through ParentExistsInRootChanged.
    if (exists && FTarnCollider)
        FTarnCollider->InternalAutoSize();
}

// Forces.

TPhysicsRigidBody* TTarnRigidBody::BodyForForces(std::string_view warning) const
{
    if (!FPhysicsBody) {
        WritelnWarning(warning);
        return nullptr;
    }
    // Ancestors count as well: a force on a body below one that does not exist is dropped, not
    // kept for later.
    return ExistsInRoot() ? FPhysicsBody.get() : nullptr;
}

void TTarnRigidBody::AddForce(const TVector3& force, bool forceInLocalCoordinates)
{
    if (TPhysicsRigidBody* body = BodyForForces("Attempting to add force before physics engine initialization.")) {
        if (forceInLocalCoordinates)
            body->AddBodyForce(force);
        else
            body->AddWorldForce(force);
    }
}

void TTarnRigidBody::AddForceAtPosition(const TVector3& force, const TVector3& position)
{
    if (TPhysicsRigidBody* body = BodyForForces("Attempting to add force before physics engine initialization."))
        body->AddForceAtPosition(force, position);
}

void TTarnRigidBody::AddTorque(const TVector3& torque)
{
    if (TPhysicsRigidBody* body = BodyForForces("Attempting to add torque before physics engine initialization."))
        body->AddWorldTorque(torque);
}

void TTarnRigidBody::ApplyImpulse(const TVector3& impulse, const TVector3& point)
{
    // The engine takes the point first and the impulse second, the reverse of this method. Both
    // are vectors, so the compiler would not notice a swap.
    if (TPhysicsRigidBody* body = BodyForForces("Attempting to apply impulse before physics engine initialization."))
        body->ApplyImpulseAtPosition(point, impulse);
}

void TTarnRigidBody::WakeUp()
{
    // Unlike the forces, this does not ask whether the body exists.
    if (FPhysicsBody)
        FPhysicsBody->SetToAwake();
    else
        WritelnWarning("Cannot awake a body before physics engine initialization");
}

bool TTarnRigidBody::Awake() const
{
    return FPhysicsBody && FPhysicsBody->Awake();
}

// Contacts.

std::vector<TTarnRigidBody*> TTarnRigidBody::CollidingBodies() const
{
    std::vector<TTarnRigidBody*> bodies;
    if (!FPhysicsBody)
        return bodies;
    for (const TPhysicsContact& contact : FPhysicsBody->Contacts()) {
        // The owner is the one given to the engine body in InitializeEngineRigidBody. The casts
        // are unchecked and hold only as long as rigid bodies are the owners of the engine bodies
        // met here. Going through TPhysicsBodyOwner matters because it is the second base class
        // and may lie at another address than the whole object.
        auto* other = static_cast<TTarnRigidBody*>(&static_cast<TPhysicsBodyOwner&>(contact.Other->Owner()));
        // A contact can be listed without the two touching, and one pair can have several
        // contacts, hence both tests.
        if (contact.Colliding && !Contains(bodies, other))
            bodies.push_back(other);
    }
    return bodies;
}

const TTarnTransformList& TTarnRigidBody::GetCollidingTransforms()
{
    FCollisionList.clear();
    // A body in contact has an engine body, and FTransform is set for as long as that lives.
    for (TTarnRigidBody* other : CollidingBodies())
        FCollisionList.push_back(other->FTransform);
    return FCollisionList;
}

// Sorts the touching bodies into enter, stay and exit. If the last step had A and B and this one
// has B and C, then B gets a stay and is taken from FPrevCollisions, C gets an enter, and A, which
// is left over in FPrevCollisions, gets an exit. The next step then starts from B and C.
void TTarnRigidBody::PhysicsPostStep()
{
    // A handler may release this body or others, which then leave the lists: what is no longer there is skipped.
    const std::vector<TTarnRigidBody*> touching = FCurrentCollisions = CollidingBodies();
    for (TTarnRigidBody* other : touching) {
        // A handler may have taken this body out of its world or away from its collider. The lists
        // are then empty and FTransform may be null, so there is nothing more to report.
        if (FState != TState::stateReady)
            return;
        // The loop runs over a copy, which no handler can shorten. A body that is released erases
        // itself from FCurrentCollisions, so the pointer may be followed only if it is still found
        // there.
        if (!Contains(FCurrentCollisions, other))
            continue;
        const TPhysicsCollisionDetails details{{FTransform, other->FTransform}};
        if (Contains(FPrevCollisions, other)) {
            // Done even without a stay handler, since whatever remains in this list counts as gone
            // in the loop below.
            std::erase(FPrevCollisions, other);
            if (FOnCollisionStay)
                FOnCollisionStay(details);
        } else if (FOnCollisionEnter) {
            if (!FExists)
                WritelnLog("TTarnRigidBody: Calling OnCollisionEnter when 1st TTarnRigidBody has Exists=false, submit "
                           "a bug with testcase");
            if (!other->FExists)
                WritelnLog("TTarnRigidBody: Calling OnCollisionEnter when 2nd TTarnRigidBody has Exists=false, submit "
                           "a bug with testcase");
            FOnCollisionEnter(details);
        }
    }

    // A copy again, because an exit handler can cause erasures from FPrevCollisions while the loop
    // runs.
    const std::vector<TTarnRigidBody*> gone = FPrevCollisions;
    for (TTarnRigidBody* other : gone) {
        if (FState != TState::stateReady)
            return;
        if (FOnCollisionExit && Contains(FPrevCollisions, other))
            FOnCollisionExit({{FTransform, other->FTransform}});
    }
    // Taken from the field and not from the copy above, so that bodies released by handlers during
    // this call are not carried into the next step.
    FPrevCollisions = FCurrentCollisions;
}

void TTarnRigidBody::RemoveSelfFromOtherRigidBodiesCollisionLists()
{
    // The others must never read a body that is gone, so they forget it now, also those that hear of no exit.
    for (TTarnRigidBody* other : CollidingBodies()) {
        std::erase(other->FPrevCollisions, this);
        std::erase(other->FCurrentCollisions, this);
        // The other body reports, so its transform comes first. Both transforms are still set, as
        // FTransform is cleared only after the collider has been let go.
        if (other->FOnCollisionExit)
            other->FOnCollisionExit({{other->FTransform, FTransform}});
    }
}

// Casts.

bool TTarnRigidBody::CastPossible(std::string_view what) const
{
    // A cast needs the parent to know the space of its arguments, and the world to have something
    // to ask.
    if (!Parent()) {
        WritelnWarning("",
                       "Attempt to cast a {} from TTarnRigidBody not connected to any TTarnTransform. Possibly you "
                       "forgot to add it using TTarnTransform.AddBehavior.",
                       what);
        return false;
    }
    if (!World()) {
        WritelnWarning("",
                       "Attempt to cast a {} from TTarnRigidBody not connected to any World. Possibly you forgot to "
                       "add the TTarnTransform to TTarnViewport.Items.",
                       what);
        return false;
    }
    return true;
}

std::optional<TRayCastResult> TTarnRigidBody::PhysicsRayCast(const TVector3& rayOrigin, const TVector3& rayDirection,
                                                             float maxDistance, TPhysicsLayers collisionLayers)
{
    if (!CastPossible("ray"))
        return std::nullopt;
    // This is the space in which the parent's own translation is given, so that translation can
    // serve as the origin of a ray without conversion.
    const TTarnTransform* space = Parent()->Parent();
    return HitToLocal(space, World()->PhysicsRayCast(
                                 CastToWorld(space, rayOrigin, rayDirection, maxDistance, collisionLayers, *this)));
}

std::optional<TRayCastResult> TTarnRigidBody::PhysicsSphereCast(const TVector3& sphereOrigin, float sphereRadius,
                                                                const TVector3& sphereDirection, float maxDistance,
                                                                TPhysicsLayers collisionLayers)
{
    if (!CastPossible("sphere"))
        return std::nullopt;
    const TTarnTransform* space = Parent()->Parent();
    // The radius scales like any distance: 0.5 in a space with scale 2 is 1 in the world.
    const float radius = space ? space->LocalToWorldDistance(sphereRadius) : sphereRadius;
    return HitToLocal(
        space, World()->PhysicsSphereCast(
                   CastToWorld(space, sphereOrigin, sphereDirection, maxDistance, collisionLayers, *this), radius));
}

// The lifecycle.

TPhysicsWorld& TTarnRigidBody::EngineWorld() const
{
    // The world hands out its engine by an abstract type. The cast finds out whether it is the one
    // that TPhysicsRigidBody can live in, and any other stops here.
    auto* engine = dynamic_cast<TPhysicsWorld*>(&World()->InitializePhysicsEngine());
    Check(engine != nullptr, "The world's physics engine is not that of rigid bodies");
    return *engine;
}

void TTarnRigidBody::WorldAfterAttach()
{
    InitializePhysicsEngineObjects();
}

void TTarnRigidBody::WorldBeforeDetach()
{
    // The engine objects may have been released earlier, through ReleasePhysicsEngineObjects.
    if (FState != TState::stateNone)
        DeinitializePhysicsEngineObjects();
}

void TTarnRigidBody::InitializePhysicsEngineObjects()
{
    TTarnTransform* parent = Parent();
    if (!parent)
        throw EError("Cannot initialize physics in behavior not added to transform.");
    // Each new start may give the warning of CheckTransformationUnique once more.
    DoneWarningMultipleReferencesInWorld.Reset();
    // This and the test above come before any field of the engine state is set, so a refused body
    // stays in stateNone.
    if (parent == World() || !parent->HasSingleParent())
        throw EMultipleReferencesInWorld(
            "Cannot use physics on {}. Reason is either:\r\n"
            "  1. It is the root transformation (Viewport.Items). You should instead: move the rigid body and "
            "collider behaviors to some child TTarnTransform.\r\n"
            "  2  It is inserted multiple times into the Viewport.Items. You should instead: Duplicate (clone) the "
            "instance. Or use TTarnTransformReference to refer to the TTarnTransform multiple times (and attach "
            "collider/rigid body to TTarnTransformReference).",
            parent->Name());

    // Set first, because InitializeCollider looks for the collider through it.
    FTransform = parent;
    InitializeEngineRigidBody();
    InitializeCollider();
}

void TTarnRigidBody::InitializeEngineRigidBody()
{
    FPhysicsBody = std::make_unique<TPhysicsRigidBody>(EngineWorld(), static_cast<TPhysicsBodyOwner&>(*this));
    using enum TPhysicsBodyType;
    FPhysicsBody->SetRigidBodyType(FDynamic ? Dynamic : FAnimated ? Kinematic : Static);
    FPhysicsBody->SetGravityScale(FGravity ? 1 : 0);
    FPhysicsBody->SetRotationLocks(FLockRotation);
    FPhysicsBody->SetTranslationLocks(FLockTranslation);
    FPhysicsBody->SetActive(ExistsInRoot());
    // This call and the next do nothing without FPhysicsBody, so they must follow its creation.
    ApplyContinuous();
    UpdateLayer();
    FPhysicsBody->SetSensor(FTrigger);
    // Damping, velocities and placement wait for the collider. Until then the state keeps Update
    // and SetWorldTransformation from acting on a body without a shape.
    FState = TState::stateMissingCollider;
}

void TTarnRigidBody::InitializeCollider()
{
    if (FState == TState::stateNone)
        throw EError("InitializeCollider: Trying to add collider but rigid body not initialized.");
    auto* collider = static_cast<TTarnCollider*>(FTransform->CachedCollider());
    // Not an error: the collider may enter the world later and then calls for the body through
    // CheckInitialization.
    if (!collider)
        return;
    // The same collider may come again to have its shape rebuilt, but another one must first be
    // let go through DeinitializeCollider.
    if (FTarnCollider && FTarnCollider != collider)
        throw EError("Reinitialize with new collider but old one not deinitialized.");
    if (FTarnCollider)
        DeinitializeCollider();

    // The field is set only after this call, so if it throws, the body still counts as having no
    // collider.
    collider->InitializePhysics(*this);
    FTarnCollider = collider;

    // Must precede Finish, which computes the mass.
    FPhysicsBody->ForcedMass = collider->Mass();
    FPhysicsBody->Finish();
    // Velocities set while there was no engine body are only in the fields. Update stores the
    // engine's there too, so a rebuilt body goes on at the speed it had.
    if (!FAngularVelocity.IsPerfectlyZero() || !FLinearVelocity.IsPerfectlyZero()) {
        FPhysicsBody->SetAngularVelocity(WithoutAxes(FAngularVelocity, FLockRotation));
        FPhysicsBody->SetLinearVelocity(WithoutAxes(FLinearVelocity, FLockTranslation));
        FPhysicsBody->SetToAwake();
    }
    ApplyDamping();
    // Must come before the placement in the next line, because SetWorldTransformation returns at
    // once in any other state and the body would not be moved to its parent.
    FState = TState::stateReady;
    ParentWorldTransformChanged();
    UpdatePostStepHook();
    // Last, so that listeners find the body ready, placed and moving.
    FNotifyOnInitialized.Notify(*this);
}

void TTarnRigidBody::CheckInitialization(TTarnCollider& collider)
{
    // Body and collider may enter the world in either order. If the collider was there first,
    // InitializeCollider has already found it and this call ends here; if the body was first, it
    // waits in stateMissingCollider and goes on below.
    if (FTarnCollider == &collider || FState != TState::stateMissingCollider)
        return;
    if (FTarnCollider)
        throw EError("Reinitialize with new collider but old one not deinitialized.");
    InitializeCollider();
}

void TTarnRigidBody::DeinitializeCollider()
{
    // Listeners are told while body and shape are still whole, so that they can let go of them in
    // order.
    if (FState == TState::stateReady)
        FNotifyBeforeDeinitialized.Notify(*this);
    if (!FTarnCollider)
        return;
    // Finds the others through the engine's contacts, so it has to run before the collider gives
    // up its shape.
    RemoveSelfFromOtherRigidBodiesCollisionLists();
    FPrevCollisions.clear();
    FCurrentCollisions.clear();
    // The field is emptied before the collider does its part, so code called from there sees a
    // body without a collider.
    std::exchange(FTarnCollider, nullptr)->DeinitializePhysicsEngineObjects();
    FState = TState::stateMissingCollider;
}

void TTarnRigidBody::ReinitializeTarnCollider()
{
    if (FState != TState::stateNone)
        InitializeCollider();
}

void TTarnRigidBody::PhysicsForceUpdatingReadyBody()
{
    if (FState == TState::stateReady)
        FPhysicsBody->Finish();
}

TPhysicsShape* TTarnRigidBody::GetPhysicsShape() const
{
    return FPhysicsBody ? FPhysicsBody->Shape() : nullptr;
}

void TTarnRigidBody::DeinitializePhysicsEngineObjects()
{
    // The shape goes before the body it belongs to, and FTransform is cleared after both, because
    // exit handlers called on the way are given it. A second call finds nothing left to do.
    DeinitializeCollider();
    FPhysicsBody.reset();
    FTransform = nullptr;
    FState = TState::stateNone;
}

// Placement.

void TTarnRigidBody::ParentWorldTransformChanged()
{
    if (FTransform && FTransform->HasWorldTransform())
        SetWorldTransformation(FTransform->WorldTransform());
}

void TTarnRigidBody::SetWorldTransformation(const TMatrix4& matrix)
{
    // TransformationFromPhysics moves the parent, and that move can come back here. Without the
    // flag, the interpolated placement would be written into the engine as if the program had
    // moved the body.
    if (FState != TState::stateReady || FDuringSettingTransformationFromPhysicsEngine)
        return;
    CheckTransformationUnique();
    FPhysicsBody->SetWorldTransformation(WithoutScale(matrix));
}

void TTarnRigidBody::CheckTransformationUnique()
{
    // Several direct parents are refused in InitializePhysicsEngineObjects. Repetition higher up
    // in the tree is noticed only here, and gives a warning instead of an error.
    if (FTransform && FTransform->WorldReferences() >= 2)
        WritelnWarningOnce(
            DoneWarningMultipleReferencesInWorld,
            FormatDot("Physics on {} cannot work reliably. Reason: it is present multiple times inside the Viewport, "
                      "because it is inside \"TTarnTransformReference.Reference\".\r\n"
                      "  Possible solutions:\r\n"
                      "  A. Duplicate (clone) the instance, thus not use TTarnTransformReference.\r\n"
                      "  B. Alternatively, keep using TTarnTransformReference, but attach the TTarnXxxCollider and "
                      "TTarnRigidBody components to a transformation higher in the tree, that is: not within the "
                      "\"TTarnTransformReference.Reference\".",
                      FTransform->Name()));
}

TRemoveType TTarnRigidBody::Update(float secondsPassed)
{
    TTarnBehavior::Update(secondsPassed);

    using enum TTarnApplicationMode;
    // Kinematic and static bodies are placed by the program, so nothing is read back for them. In
    // the other cases there is no running simulation or no finished body to read from.
    if (TarnApplicationMode == appDesign || TarnApplicationMode == appSimulationPaused || !Parent() ||
        (World() && !World()->EnablePhysics) || !FDynamic || FState != TState::stateReady)
        return TRemoveType::rtNone;

    CheckTransformationUnique();
    TransformationFromPhysics();
    // Keeps the getters current, and overwrites what the setters stored, parts on locked axes
    // included.
    FLinearVelocity = FPhysicsBody->LinearVelocity();
    FAngularVelocity = FPhysicsBody->AngularVelocity();
    return TRemoveType::rtNone;
}

void TTarnRigidBody::TransformationFromPhysics()
{
    // Holds until the method ends, also by the early return below.
    const TScopedValue writing(FDuringSettingTransformationFromPhysicsEngine, true);
    const TPhysicsShape* shape = GetPhysicsShape();
    if (!shape || !FTransform->HasWorldTransform())
        return;

    const TTarnTransform* outer = FTransform->Parent();
    // The shape's matrix is in the world, but the parent is placed within its own parent. With an
    // outer transform that only moves by (10, 0, 0), a shape at (12, 0, 0) gives (2, 0, 0).
    TMatrix4 matrix =
        outer ? outer->WorldInverseTransform() * shape->InterpolatedWorldMatrix() : shape->InterpolatedWorldMatrix();
    // The shape's matrix includes the collider's own offset from the transform, which is undone on
    // the right, the side applied first. If that offset is (0, 1, 0), a result of (2, 1, 0)
    // becomes (2, 0, 0).
    if (FTarnCollider && FTarnCollider->UseLocalTransform())
        matrix = matrix * FTarnCollider->LocalInverseTransform();
    // Only rotation and translation are written, so the parent keeps the scale it was given.
    const TDecomposedMatrix parts = MatrixDecompose(matrix);
    FTransform->SetRotation(parts.Rotation);
    FTransform->SetTranslation(parts.Translation);
}

} // namespace tarn
