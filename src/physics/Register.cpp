/*
 * Connects physics to the rest of the program: it gives worlds a factory for their engine, and
 * enters rigid bodies, colliders and joints in the component registry. The rigid body and the
 * colliders are entered twice, the second time with a function that sets up the newly made
 * component for 2D. Joints have one entry. The whole of it runs at the first call of
 * RegisterPhysics and is skipped afterwards.
 */
#include "physics/Register.h"

#include "base/component/ComponentRegistry.h"
#include "physics/RigidBody.h"
#include "physics/colliders/BoxCollider.h"
#include "physics/colliders/CapsuleCollider.h"
#include "physics/colliders/MeshCollider.h"
#include "physics/colliders/PlaneCollider.h"
#include "physics/colliders/SphereCollider.h"
#include "physics/engine/PhysicsWorld.h"
#include "physics/joints/BallJoint.h"
#include "physics/joints/DistanceJoint.h"
#include "physics/joints/GrabJoint.h"
#include "physics/joints/HingeJoint.h"
#include "physics/joints/RopeJoint.h"

namespace tarn {
namespace {

template <class T>
void RegisterCollider(const char* caption)
{
    RegisterSerializableComponent<T>("Physics", "Collider", caption);
    // Names the same class as the entry above, so the two differ only in caption and in what is
    // done to a fresh instance. The cast relies on the entry making a T.
    RegisterSerializableComponent({&T::StaticClass(), {"Physics", "Collider 2D", caption}, [](TTarnComponent& made) {
                                       static_cast<T&>(made).SetMode2D(true);
                                   }});
}

} // namespace

void RegisterPhysics()
{
    static bool registered = false;
    // The exchange sets the flag and returns its old value: false the first time, true from then
    // on.
    if (std::exchange(registered, true))
        return;

    PhysicsWorldFactory = TPhysicsWorld::Make;

    RegisterSerializableComponent<TTarnRigidBody>("Physics", "Rigid Body");
    RegisterSerializableComponent({&TTarnRigidBody::StaticClass(),
                                   {"Physics", "Rigid Body (2D)"},
                                   [](TTarnComponent& made) { static_cast<TTarnRigidBody&>(made).Setup2D(); }});

    RegisterCollider<TTarnBoxCollider>("Box");
    RegisterCollider<TTarnCapsuleCollider>("Capsule");
    RegisterCollider<TTarnPlaneCollider>("Plane");
    RegisterCollider<TTarnSphereCollider>("Sphere");
    RegisterCollider<TTarnMeshCollider>("Mesh");

    RegisterSerializableComponent<TTarnRopeJoint>("Physics", "Joint", "Rope");
    RegisterSerializableComponent<TTarnHingeJoint>("Physics", "Joint", "Hinge");
    RegisterSerializableComponent<TTarnBallJoint>("Physics", "Joint", "Ball");
    RegisterSerializableComponent<TTarnDistanceJoint>("Physics", "Joint", "Distance");
    RegisterSerializableComponent<TTarnGrabJoint>("Physics", "Joint", "Grab");
}

} // namespace tarn
