/*
 * Steps the engine, then brings its results back to the bodies: clamped velocities, broken joints,
 * contact lists and owners' hooks, in that order. StoreWorldTransforms has to run before Step, as
 * it saves the start from which InterpolateWorldTransforms blends to the transform after the step.
 * Ray and sphere casts share one routine and one filter. The loops over FBodies that call owners
 * work on a copy, since an owner may change the list.
 */
#include "base/Guards.h"
#include "base/Lists.h"
#include "physics/engine/Bullet.h"
#include "transform/Behavior.h"

namespace tarn {
namespace {

/// Points of a manifold that are nearer than this touch. The engine keeps farther ones for a while, as they part.
constexpr btScalar ContactDistance = 0.005f;

/// Hits only what the cast may see: shapes that take casts of its kind, in its layers, but not the ignored body.
bool Castable(const btCollisionObject& object, const TPhysicsCast& cast, bool sphere)
{
    // The user pointer leads from an engine object back to its body; an object without one, or a
    // body without a shape, is never hit.
    const auto* body = static_cast<const TPhysicsRigidBody*>(object.getUserPointer());
    if (!body || !body->Shape())
        return false;
    const TPhysicsShape& shape = *body->Shape();
    if (!(sphere ? shape.SphereCastable : shape.RayCastable))
        return false;
    // One shared bit is enough: a body in groups 0b0110 is seen by a cast with layers 0b0100, but
    // not by one with 0b1001.
    if ((body->CollisionGroups() & cast.CollisionLayers.to_ulong()) == 0)
        return false;
    // Compares owners, not engine bodies. If IgnoreBody is no TPhysicsBodyOwner the cast yields
    // null, which equals no owner's address, so nothing is ignored.
    return !cast.IgnoreBody || dynamic_cast<const TPhysicsBodyOwner*>(cast.IgnoreBody) != &body->Owner();
}

struct TRayCallback : btCollisionWorld::ClosestRayResultCallback {
    const TPhysicsCast& Cast;

    TRayCallback(const btVector3& from, const btVector3& to, const TPhysicsCast& cast)
        : ClosestRayResultCallback(from, to), Cast(cast)
    {}

    // Replaces Bullet's own test of filter groups and masks, so Castable alone decides which
    // objects the ray can hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return Castable(*static_cast<const btCollisionObject*>(proxy->m_clientObject), Cast, false);
    }
};

struct TSweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const TPhysicsCast& Cast;

    TSweepCallback(const btVector3& from, const btVector3& to, const TPhysicsCast& cast)
        : ClosestConvexResultCallback(from, to), Cast(cast)
    {}

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return Castable(*static_cast<const btCollisionObject*>(proxy->m_clientObject), Cast, true);
    }
};

TPhysicsRigidBody& BodyOf(const btCollisionObject* object)
{
    return *static_cast<TPhysicsRigidBody*>(object->getUserPointer());
}

/// Per second, from a limit per step.
void ClampLength(btVector3& vector, float limitPerStep, float seconds)
{
    // A limit of 0.5 per step with steps of 0.02 s allows 25 per second, so a velocity of length
    // 50 is halved and keeps its direction. A limit of 0 fails the test below and changes nothing.
    const btScalar limit = limitPerStep / seconds;
    if (limitPerStep > 0 && vector.length2() > limit * limit)
        vector *= limit / vector.length();
}

} // namespace

TPhysicsWorld::TPhysicsWorld() : F(std::make_unique<TImpl>())
{
    // The engine's own gravity is zero; FGravity reaches the bodies through their ApplyGravity
    // instead.
    F->World.setGravity({0, 0, 0});
}

TPhysicsWorld::~TPhysicsWorld()
{
    // Done in the destructor's body, while F and the engine world in it still exist for the bodies
    // to be taken out of.
    ReleaseBodies();
}

void TPhysicsWorld::SetFrequency(float frequency)
{
    FFrequency = frequency;
}

void TPhysicsWorld::SetRK4Integration(bool linearVelocity, bool angularVelocity)
{
    FLinearVelocityRK4Integration = linearVelocity;
    FAngularVelocityRK4Integration = angularVelocity;
}

void TPhysicsWorld::SetContinuousMode(TContinuousMode mode)
{
    // Stored first, because each body then sets its own flag again to have it weighed against the
    // new mode.
    FContinuousMode = mode;
    for (TPhysicsRigidBody* body : FBodies)
        body->SetContinuous(body->Continuous());
}

void TPhysicsWorld::SetGravity(const TVector3& acceleration)
{
    if (acceleration == FGravity)
        return;
    FGravity = acceleration;
    for (TPhysicsRigidBody* body : FBodies)
        body->ApplyGravity();
}

void TPhysicsWorld::UpdateLayers()
{
    for (TPhysicsRigidBody* body : std::vector(FBodies))
        body->Owner().PhysicsLayersChanged();
}

void TPhysicsWorld::ReleaseBodies()
{
    // One owner may destroy several bodies at once, so each pointer of the copy is looked up in
    // the live list before it is followed.
    for (TPhysicsRigidBody* body : std::vector(FBodies))
        if (Contains(FBodies, body))
            body->Owner().ReleasePhysicsEngineObjects();
    Check(FBodies.empty(), "The owner of a physics body kept it as the world went");
}

void TPhysicsWorld::StoreWorldTransforms()
{
    for (TPhysicsRigidBody* body : FBodies)
        if (TPhysicsShape* shape = body->Shape())
            shape->F->Previous = body->F->Body.getWorldTransform();
}

void TPhysicsWorld::Step(float seconds)
{
    // With no substeps the engine takes exactly one step of that length.
    F->World.stepSimulation(seconds, 0, seconds);

    for (TPhysicsRigidBody* body : FBodies) {
        btRigidBody& engineBody = body->F->Body;
        if (body->MaxLinearVelocity > 0) {
            btVector3 velocity = engineBody.getLinearVelocity();
            ClampLength(velocity, body->MaxLinearVelocity, seconds);
            engineBody.setLinearVelocity(velocity);
        }
        if (body->MaxAngularVelocity > 0) {
            btVector3 velocity = engineBody.getAngularVelocity();
            ClampLength(velocity, body->MaxAngularVelocity, seconds);
            engineBody.setAngularVelocity(velocity);
        }
        // A joint may be listed by both of its bodies; checking it only from FBodyA keeps it from
        // being tested twice in a step.
        for (TPhysicsJoint* joint : body->FJoints)
            if (joint->FBodyA == body)
                joint->CheckBreaking();
    }

    // Has to come before the hooks, so that they read the contacts of this step.
    CollectContacts();

    // A hook may destroy bodies, its own and others.
    FDestroyedDuringHooks.emplace();
    // Resets the set even when a hook throws, so that it exists only while hooks run.
    const TScopeExit done([this] { FDestroyedDuringHooks.reset(); });
    // The set is asked before PostStepHook is read, as a destroyed body's pointer no longer leads
    // anywhere. Bodies that a hook makes are not in the copy and get their first call after the
    // next step.
    for (TPhysicsRigidBody* body : std::vector(FBodies))
        if (!FDestroyedDuringHooks->contains(body) && body->PostStepHook)
            body->Owner().PhysicsPostStep();
}

void TPhysicsWorld::CollectContacts()
{
    for (TPhysicsRigidBody* body : FBodies)
        body->FContacts.clear();

    btDispatcher& dispatcher = *F->World.getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        // The engine keeps a manifold for a pair that is merely near, and it may hold no points.
        if (manifold.getNumContacts() == 0)
            continue;

        bool touching = false;
        // One near point is enough: distances of 0.02 and 0.004 count as touching, 0.02 alone does
        // not. The pair is listed on both sides either way, with the flag telling which it is.
        for (int j = 0; j < manifold.getNumContacts() && !touching; ++j)
            touching = manifold.getContactPoint(j).getDistance() <= ContactDistance;
        TPhysicsRigidBody& body0 = BodyOf(manifold.getBody0());
        TPhysicsRigidBody& body1 = BodyOf(manifold.getBody1());
        body0.FContacts.push_back({&body1, touching});
        body1.FContacts.push_back({&body0, touching});
    }
}

void TPhysicsWorld::InterpolateWorldTransforms(float alpha)
{
    for (TPhysicsRigidBody* body : FBodies) {
        TPhysicsShape* shape = body->Shape();
        if (!shape)
            continue;
        const btTransform& from = shape->F->Previous;
        const btTransform& to = body->F->Body.getWorldTransform();
        // Alpha 0 gives the stored start and 1 the current place; from x = 2 to x = 4, an alpha of
        // 0.25 shows 2.5.
        const btTransform between(from.getRotation().slerp(to.getRotation(), alpha),
                                  from.getOrigin().lerp(to.getOrigin(), alpha));
        shape->FInterpolatedWorldMatrix = FromBullet(between);
    }
}

std::optional<TRayCastResult> TPhysicsWorld::RayCast(const TPhysicsCast& cast)
{
    return Cast(cast, std::nullopt);
}

std::optional<TRayCastResult> TPhysicsWorld::SphereCast(const TPhysicsCast& cast, float radius)
{
    return Cast(cast, radius);
}

std::optional<TRayCastResult> TPhysicsWorld::Cast(const TPhysicsCast& cast, std::optional<float> sphereRadius)
{
    const btVector3 direction = ToBullet(cast.Direction.Normalize());
    // Written as a negation so that a NaN distance is refused too.
    if (direction.isZero() || !(cast.MaxDistance > 0))
        return std::nullopt;

    // The engine works on a segment: one that ends beyond all bodies is as long as an endless ray.
    btVector3 worldMin;
    btVector3 worldMax;
    F->Broadphase.getBroadphaseAabb(worldMin, worldMax);
    const btVector3 from = ToBullet(cast.Origin);
    // Distance to the centre of the bounds, plus half their diagonal, plus the radius and a margin
    // of 1. For bounds from -10 to 10 on each axis and an origin 100 from the centre, a ray gets
    // about 118.3, which also replaces an infinite MaxDistance.
    const float reach =
        from.distance((worldMin + worldMax) / 2) + worldMin.distance(worldMax) / 2 + sphereRadius.value_or(0) + 1;
    const float length = std::min(cast.MaxDistance, reach);
    const btVector3 to = from + direction * length;

    TRayCastResult result;
    float fraction = 0;
    const btCollisionObject* hit = nullptr;
    if (sphereRadius) {
        const btSphereShape sphere(*sphereRadius);
        TSweepCallback callback(from, to, cast);
        // Both rotations are the identity, so the sphere only slides from one end to the other.
        F->World.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                 btTransform(btQuaternion::getIdentity(), to), callback);
        hit = callback.m_hitCollisionObject;
        fraction = callback.m_closestHitFraction;
        result.Point = FromBullet(callback.m_hitPointWorld);
        result.Normal = FromBullet(callback.m_hitNormalWorld);
    } else {
        TRayCallback callback(from, to, cast);
        F->World.rayTest(from, to, callback);
        hit = callback.m_collisionObject;
        fraction = callback.m_closestHitFraction;
        result.Point = FromBullet(callback.m_hitPointWorld);
        result.Normal = FromBullet(callback.m_hitNormalWorld);
    }
    if (!hit)
        return std::nullopt;

    result.Transform = BodyOf(hit).Owner().PhysicsTransform();
    // The fraction is of the shortened segment, so it is scaled by length and not by MaxDistance:
    // 0.25 of 20 is 5. For a sphere this is how far its centre travelled.
    result.Distance = fraction * length;
    return result;
}

} // namespace tarn
