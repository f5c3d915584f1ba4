/*
 * Wraps an engine body, keeping its settings in fields and passing them on to the engine. Readd
 * puts the body into the engine's world or takes it out, its joints with it; it belongs there
 * while it is active and has a shape. Finish derives mass, inertia and flags from the type and the
 * shape, and CreateShape does not call it, so the mass follows a new shape only after Finish. The
 * engine holds the shape's transform, which PlaceShape and WorldTransformation convert from and to
 * the body's own.
 */
#include "base/Lists.h"
#include "physics/engine/Bullet.h"

namespace tarn {
namespace {

// Bullet multiplies forces and impulses by these factors, so 0 locks an axis and 1 leaves it free:
// locks of {true, false, false} give (0, 1, 1).
btVector3 Factors(TPhysicsRigidBody::TAxes locks)
{
    return {locks[0] ? 0.f : 1.f, locks[1] ? 0.f : 1.f, locks[2] ? 0.f : 1.f};
}

/// The radius of a sphere that the shape holds, around its centre.
float InscribedRadius(const TPhysicsShapeGeometry& geometry)
{
    if (const auto* sphere = std::get_if<TPhysicsShapeSphere>(&geometry))
        return sphere->Radius;
    if (const auto* box = std::get_if<TPhysicsShapeBox>(&geometry))
        return box->HalfExtents.Min();
    if (const auto* capsule = std::get_if<TPhysicsShapeCapsule>(&geometry))
        return capsule->Radius;
    // Any other shape gives 0, with which SetContinuous turns sweeping off.
    return 0;
}

/// Below these a body that stays so for a while falls asleep. The engine's own are fit for large and fast scenes: a
/// pendulum of a metre would stop at the end of its swing.
constexpr btScalar SleepingSpeed = 0.05f;
constexpr btScalar SleepingTurn = 0.05f;

} // namespace

TPhysicsRigidBody::TPhysicsRigidBody(TPhysicsWorld& world, TPhysicsBodyOwner& owner)
    : FWorld(world), FOwner(owner), F(std::make_unique<TImpl>())
{
    F->Body.setUserPointer(this);
    // Without this flag the world would overwrite the body's gravity, and with it the gravity
    // scale, whenever the body is added.
    F->Body.setFlags(F->Body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    F->Body.setSleepingThresholds(SleepingSpeed, SleepingTurn);
    FWorld.FBodies.push_back(this);
    SetRigidBodyType(FType);
}

TPhysicsRigidBody::~TPhysicsRigidBody()
{
    // Detach erases the joint from FJoints, so the loop runs over a copy.
    for (TPhysicsJoint* joint : std::vector(FJoints))
        joint->Detach();
    FActive = false;
    Readd();
    std::erase(FWorld.FBodies, this);
    // Contacts point at bodies, so the others have to drop theirs to this one before it is gone.
    for (TPhysicsRigidBody* other : FWorld.FBodies)
        other->ForgetContactsWith(*this);
    if (FWorld.FDestroyedDuringHooks)
        FWorld.FDestroyedDuringHooks->insert(this);
}

TPhysicsShape& TPhysicsRigidBody::CreateShape(const TPhysicsShapeGeometry& geometry)
{
    const TMatrix4 bodyMatrix = WorldTransformation();
    DestroyShape();
    FShape = std::make_unique<TPhysicsShape>(*this, geometry);
    F->Body.setCollisionShape(FShape->F->Shape.get());
    F->Body.setFriction(FShape->Friction());
    F->Body.setRestitution(FShape->Restitution());
    ApplyContactResponse();
    SetContinuous(FContinuous);
    PlaceShape(bodyMatrix);
    Readd();
    return *FShape;
}

void TPhysicsRigidBody::DestroyShape()
{
    if (!FShape)
        return;
    const TMatrix4 bodyMatrix = WorldTransformation();
    // FShape is emptied first so that Readd takes the body out of the world, while the local keeps
    // the shape alive until the engine's body points to NoShape instead.
    std::unique_ptr<TPhysicsShape> shape = std::move(FShape);
    Readd();
    F->Body.setCollisionShape(&F->NoShape);
    PlaceShape(bodyMatrix);
}

void TPhysicsRigidBody::SetRigidBodyType(TPhysicsBodyType type)
{
    FType = type;
    Finish();
    // Must follow Finish: Bullet sorts static bodies from the others by their flags as they enter
    // the world.
    Readd();
}

void TPhysicsRigidBody::Finish()
{
    btRigidBody& body = F->Body;
    float mass = 0;
    if (FType == TPhysicsBodyType::Dynamic) {
        // ForcedMass wins over the shape: density 2 and volume 3 give 6, but with a ForcedMass of
        // 10 the mass is 10.
        mass = ForcedMass > 0 ? ForcedMass : FShape ? FShape->Density * FShape->Volume() : 0;
        // The engine would take a body without mass for a static one.
        if (!(mass > 0) || !std::isfinite(mass))
            mass = 1;
    }

    // Static and kinematic bodies keep mass and inertia 0, which Bullet takes as infinite, so
    // nothing can push them.
    btVector3 inertia(0, 0, 0);
    if (mass > 0)
        body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);

    int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (FType == TPhysicsBodyType::Static)
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    else if (FType == TPhysicsBodyType::Kinematic)
        flags |= btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);

    // Bodies that are moved by the program must not sleep, or what they push would not wake.
    if (FType == TPhysicsBodyType::Kinematic)
        body.forceActivationState(DISABLE_DEACTIVATION);
    else if (body.getActivationState() == DISABLE_DEACTIVATION)
        body.forceActivationState(ACTIVE_TAG);

    ApplyFactors();
    body.updateInertiaTensor();
    ApplyGravity();
}

float TPhysicsRigidBody::Mass() const
{
    // Bullet keeps the inverse, which is 0 for static and kinematic bodies; they report 0 rather
    // than infinity.
    const btScalar inverse = F->Body.getInvMass();
    return inverse > 0 ? 1 / inverse : 0;
}

void TPhysicsRigidBody::SetActive(bool active)
{
    FActive = active;
    Readd();
}

bool TPhysicsRigidBody::Awake() const
{
    return F->InWorld && F->Body.isActive();
}

void TPhysicsRigidBody::SetToAwake()
{
    F->Body.activate(true);
}

void TPhysicsRigidBody::SetContinuous(bool continuous)
{
    FContinuous = continuous;
    const float radius = continuous && FWorld.FContinuousMode != TContinuousMode::kcmNone && FShape
                             ? InscribedRadius(FShape->Geometry())
                             : 0;
    // A body that moves more than this in a step is swept, as a sphere that its shape holds.
    F->Body.setCcdMotionThreshold(radius);
    // A shape of inscribed radius 0.5 is swept once a step moves it by more than 0.5, as a sphere
    // of 0.45.
    F->Body.setCcdSweptSphereRadius(radius * 0.9f);
}

void TPhysicsRigidBody::SetSensor(bool sensor)
{
    FSensor = sensor;
    ApplyContactResponse();
}

void TPhysicsRigidBody::SetTranslationLocks(TAxes axes)
{
    FTranslationLocks = axes;
    ApplyFactors();
}

void TPhysicsRigidBody::SetRotationLocks(TAxes axes)
{
    FRotationLocks = axes;
    ApplyFactors();
}

void TPhysicsRigidBody::SetGravityScale(float scale)
{
    FGravityScale = scale;
    ApplyGravity();
}

TVector3 TPhysicsRigidBody::LinearVelocity() const
{
    return FromBullet(F->Body.getLinearVelocity());
}

void TPhysicsRigidBody::SetLinearVelocity(const TVector3& velocity)
{
    F->Body.setLinearVelocity(ToBullet(velocity));
}

TVector3 TPhysicsRigidBody::AngularVelocity() const
{
    return FromBullet(F->Body.getAngularVelocity());
}

void TPhysicsRigidBody::SetAngularVelocity(const TVector3& velocity)
{
    F->Body.setAngularVelocity(ToBullet(velocity));
}

void TPhysicsRigidBody::SetLinearDamping(float damping)
{
    FLinearDamping = std::clamp(damping, 0.f, 1.f);
    F->Body.setDamping(FLinearDamping, FAngularDamping);
}

void TPhysicsRigidBody::SetAngularDamping(float damping)
{
    FAngularDamping = std::clamp(damping, 0.f, 1.f);
    F->Body.setDamping(FLinearDamping, FAngularDamping);
}

void TPhysicsRigidBody::SetCollisionGroups(uint32_t groups, uint32_t collideWith)
{
    if (groups == FCollisionGroups && collideWith == FCollideWithGroups)
        return;
    FCollisionGroups = groups;
    FCollideWithGroups = collideWith;
    // The engine reads the masks as a body enters the world.
    Readd();
}

void TPhysicsRigidBody::AddWorldForce(const TVector3& force)
{
    F->Body.applyCentralForce(ToBullet(force));
    SetToAwake();
}

void TPhysicsRigidBody::AddBodyForce(const TVector3& force)
{
    AddWorldForce(WorldTransformation().MultDirection(force));
}

void TPhysicsRigidBody::AddForceAtPosition(const TVector3& force, const TVector3& point)
{
    // Bullet wants the arm from the centre of mass: centre (1, 0, 0) and point (3, 0, 0) give (2,
    // 0, 0), so a force of (0, 5, 0) adds a torque of (0, 0, 10) when no axis is locked.
    F->Body.applyForce(ToBullet(force), ToBullet(point) - F->Body.getCenterOfMassPosition());
    SetToAwake();
}

void TPhysicsRigidBody::AddWorldTorque(const TVector3& torque)
{
    F->Body.applyTorque(ToBullet(torque));
    SetToAwake();
}

// The point comes first here, unlike in AddForceAtPosition. The velocity changes at once, not over
// the next step.
void TPhysicsRigidBody::ApplyImpulseAtPosition(const TVector3& point, const TVector3& impulse)
{
    F->Body.applyImpulse(ToBullet(impulse), ToBullet(point) - F->Body.getCenterOfMassPosition());
    SetToAwake();
}

// FPlaced is touched only while the body is kinematic, as the && stops short otherwise, so moves
// made as another type do not count as the first.
void TPhysicsRigidBody::SetWorldTransformation(const TMatrix4& matrix)
{
    // The engine gives a kinematic body the speed of its moves, which it passes on to what it pushes; the first move
    // puts it where it starts.
    PlaceShape(matrix, FType == TPhysicsBodyType::Kinematic && std::exchange(FPlaced, true));
    if (FType == TPhysicsBodyType::Dynamic)
        SetToAwake();
}

TMatrix4 TPhysicsRigidBody::WorldTransformation() const
{
    // Undoes the product in PlaceShape: placed is body * local, so body is placed * inverse local.
    const TMatrix4 placed = FromBullet(F->Body.getWorldTransform());
    return FShape ? placed * FShape->LocalInverseMatrix() : placed;
}

void TPhysicsRigidBody::Readd()
{
    btDiscreteDynamicsWorld& world = FWorld.F->World;
    const bool belongs = FActive && FShape;
    if (F->InWorld) {
        // Joints leave before the body does, so that no constraint in the world refers to a body
        // outside it.
        for (TPhysicsJoint* joint : FJoints)
            joint->UpdateInWorld(false);
        world.removeRigidBody(&F->Body);
        F->InWorld = false;
        // What rested on the body, or on what it no longer meets, must not stay asleep in the air.
        for (const TPhysicsContact& contact : FContacts)
            if (contact.Other->FType == TPhysicsBodyType::Dynamic)
                contact.Other->SetToAwake();
        if (FType == TPhysicsBodyType::Dynamic)
            SetToAwake();
    }
    if (belongs) {
        world.addRigidBody(&F->Body, static_cast<int>(FCollisionGroups), static_cast<int>(FCollideWithGroups));
        // Set before the joints return, since UpdateInWorld adds a constraint only when its bodies
        // are marked as in the world.
        F->InWorld = true;
        for (TPhysicsJoint* joint : FJoints)
            joint->UpdateInWorld(true);
    }
}

void TPhysicsRigidBody::ApplyFactors()
{
    F->Body.setLinearFactor(Factors(FTranslationLocks));
    F->Body.setAngularFactor(Factors(FRotationLocks));
}

void TPhysicsRigidBody::ApplyGravity()
{
    // Bullet multiplies this acceleration by the mass: gravity 10, scale 0.5 and mass 2 make a
    // pull of 10 newtons.
    F->Body.setGravity(ToBullet(FWorld.FGravity * FGravityScale));
}

void TPhysicsRigidBody::ApplyContactResponse()
{
    btRigidBody& body = F->Body;
    // Contacts of such a body are still found, but they push nothing.
    const bool through = FSensor || (FShape && !FShape->Collision());
    const int flags = body.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(through ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE : flags);
}

void TPhysicsRigidBody::PlaceShape(const TMatrix4& bodyMatrix, bool moving)
{
    const btTransform placed = ToBullet(FShape ? bodyMatrix * FShape->LocalMatrix() : bodyMatrix);
    // A moving kinematic body keeps its former interpolation transform, as Bullet takes its speed
    // from the gap between the two.
    F->Body.setWorldTransform(placed);
    if (!moving)
        F->Body.setInterpolationWorldTransform(placed);
    // Refreshes the bounds at once, so that queries made before the next step find the body in its
    // new place.
    if (F->InWorld)
        FWorld.F->World.updateSingleAabb(&F->Body);
    if (FShape)
        FShape->StoreWorldTransform();
}

void TPhysicsRigidBody::ForgetContactsWith(const TPhysicsRigidBody& other)
{
    std::erase_if(FContacts, [&](const TPhysicsContact& contact) { return contact.Other == &other; });
}

} // namespace tarn
