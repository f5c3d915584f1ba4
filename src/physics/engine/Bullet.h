#pragma once

// The engine beneath, for the sources of this folder only.

#include "math/Matrix.h"
#include "physics/engine/PhysicsJoint.h"
#include "physics/engine/PhysicsMesh.h"
#include "physics/engine/PhysicsRigidBody.h"
#include "physics/engine/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace tarn {

inline btVector3 ToBullet(const TVector3& v)
{
    return {v.X, v.Y, v.Z};
}

inline TVector3 FromBullet(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

/// Of a matrix without scale.
inline btTransform ToBullet(const TMatrix4& m)
{
    btTransform transform;
    transform.setFromOpenGLMatrix(&m.Data[0].X);
    return transform;
}

inline TMatrix4 FromBullet(const btTransform& transform)
{
    TMatrix4 m;
    transform.getOpenGLMatrix(&m.Data[0].X);
    return m;
}

struct TPhysicsWorld::TImpl {
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Configuration};
};

struct TPhysicsMesh::TImpl {
    btTriangleIndexVertexArray Array;

    TImpl(std::vector<std::array<uint32_t, 3>>& triangles, std::vector<TVector3>& vertices)
        : Array(static_cast<int>(triangles.size()), reinterpret_cast<int*>(triangles.data()), sizeof(triangles[0]),
                static_cast<int>(vertices.size()), reinterpret_cast<btScalar*>(vertices.data()), sizeof(vertices[0]))
    {}
};

struct TPhysicsShape::TImpl {
    std::unique_ptr<btCollisionShape> Shape;
    /// The start and the end of the interpolation, in the shape's frame.
    btTransform Previous = btTransform::getIdentity();
};

struct TPhysicsRigidBody::TImpl {
    /// Placeholder until the body has a shape of its own.
    btEmptyShape NoShape;
    btRigidBody Body;
    bool InWorld = false;

    TImpl() : Body(0, nullptr, &NoShape) {}
};

struct TPhysicsJoint::TImpl {
    std::unique_ptr<btTypedConstraint> Constraint;
    btJointFeedback Feedback;
    bool InWorld = false;
};

} // namespace tarn
