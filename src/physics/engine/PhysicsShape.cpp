/*
 * Builds the engine's collision shape from a geometry and passes later changes on to the body. The
 * engine keeps friction, restitution and the transform on its body object, so the setters write
 * through FBody, while the copies kept here serve the getters.
 */
#include "physics/engine/Bullet.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <numbers>

namespace tarn {
namespace {

std::unique_ptr<btCollisionShape> MakeShape(const TPhysicsShapeGeometry& geometry)
{
    struct TMaker {
        std::unique_ptr<btCollisionShape> operator()(const TPhysicsShapeSphere& sphere) const
        {
            return std::make_unique<btSphereShape>(sphere.Radius);
        }
        std::unique_ptr<btCollisionShape> operator()(const TPhysicsShapeBox& box) const
        {
            return std::make_unique<btBoxShape>(ToBullet(box.HalfExtents));
        }
        std::unique_ptr<btCollisionShape> operator()(const TPhysicsShapeCapsule& capsule) const
        {
            return std::make_unique<btCapsuleShape>(capsule.Radius, capsule.Height);
        }
        std::unique_ptr<btCollisionShape> operator()(const TPhysicsShapePlane& plane) const
        {
            return std::make_unique<btStaticPlaneShape>(ToBullet(plane.Normal), plane.Distance);
        }
        std::unique_ptr<btCollisionShape> operator()(const TPhysicsShapeMesh& mesh) const
        {
            // The engine's mesh shape needs a triangle at least.
            if (!mesh.Mesh || mesh.Mesh->TriangleCount() == 0)
                return std::make_unique<btEmptyShape>();
            // Bullet keeps this pointer and builds its tree from the triangles now, so the array
            // must be filled already and outlive the shape.
            return std::make_unique<btBvhTriangleMeshShape>(&mesh.Mesh->Impl().Array, true);
        }
    };
    return std::visit(TMaker(), geometry);
}

} // namespace

TPhysicsShape::TPhysicsShape(TPhysicsRigidBody& body, const TPhysicsShapeGeometry& geometry)
    : FBody(body), FGeometry(geometry), F(std::make_unique<TImpl>())
{
    // A null mesh passes, since MakeShape turns it into an empty shape.
    Check(!std::holds_alternative<TPhysicsShapeMesh>(geometry) || !std::get<TPhysicsShapeMesh>(geometry).Mesh ||
              std::get<TPhysicsShapeMesh>(geometry).Mesh->IsFinished(),
          "A mesh must be finished before a shape uses it");
    F->Shape = MakeShape(geometry);
}

// Defaulted here because deleting F needs the complete TImpl, which the header only declares.
TPhysicsShape::~TPhysicsShape() = default;

float TPhysicsShape::Volume() const
{
    constexpr float pi = std::numbers::pi_v<float>;
    struct TVolume {
        float operator()(const TPhysicsShapeSphere& sphere) const { return 4 * pi / 3 * std::pow(sphere.Radius, 3.f); }
        float operator()(const TPhysicsShapeBox& box) const
        {
            return 8 * box.HalfExtents.X * box.HalfExtents.Y * box.HalfExtents.Z;
        }
        float operator()(const TPhysicsShapeCapsule& capsule) const
        {
            // A cylinder plus two caps that make one sphere: radius 1 and height 2 give pi * (2 +
            // 4/3), about 10.47.
            return pi * capsule.Radius * capsule.Radius * (capsule.Height + 4 * capsule.Radius / 3);
        }
        float operator()(const TPhysicsShapePlane&) const { return 0; }
        float operator()(const TPhysicsShapeMesh&) const { return 0; }
    };
    return std::visit(TVolume(), FGeometry);
}

void TPhysicsShape::SetFriction(float friction)
{
    FFriction = friction;
    FBody.Impl().Body.setFriction(friction);
}

void TPhysicsShape::SetRestitution(float restitution)
{
    FRestitution = restitution;
    FBody.Impl().Body.setRestitution(restitution);
}

void TPhysicsShape::SetCollision(bool collision)
{
    FCollision = collision;
    FBody.ApplyContactResponse();
}

void TPhysicsShape::SetLocalMatrix(const TMatrix4& matrix)
{
    // Read before FLocalMatrix changes, because the engine body stands where the shape is and its
    // frame follows from the local matrix. With the shape at x = 5 and a local x of 1 the frame is
    // at 4, so a new local x of 2 moves the shape to 6.
    const TMatrix4 bodyMatrix = FBody.WorldTransformation();
    FLocalMatrix = matrix;
    // A matrix that has no inverse leaves the identity here.
    FLocalInverseMatrix = matrix.TryInverse().value_or(TMatrix4::Identity());
    FBody.PlaceShape(bodyMatrix);
}

void TPhysicsShape::StoreWorldTransform()
{
    // With both ends of the interpolation equal, any alpha shows this same place until the body
    // moves.
    F->Previous = FBody.Impl().Body.getWorldTransform();
    FInterpolatedWorldMatrix = FromBullet(F->Previous);
}

} // namespace tarn
