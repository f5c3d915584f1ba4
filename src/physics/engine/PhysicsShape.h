#pragma once

#include "math/Matrix.h"

#include <memory>
#include <variant>

namespace tarn {

class TPhysicsMesh;
class TPhysicsRigidBody;

// The geometries that a shape can have, in the shape's own frame. Lengths are in world units: a transform's scale is
// already in them.

struct TPhysicsShapeSphere {
    float Radius = 0;
};

struct TPhysicsShapeBox {
    TVector3 HalfExtents;
};

/// Along the Y axis. Height is the length of the straight part, between the centres of the two caps.
struct TPhysicsShapeCapsule {
    float Radius = 0;
    float Height = 0;
};

/// The points p for which dot(Normal, p) = Distance. Normal has length 1. It suits static bodies only.
struct TPhysicsShapePlane {
    TVector3 Normal{0, 1, 0};
    float Distance = 0;
};

/// Both sides of each triangle collide. It suits static bodies only. The mesh is finished and outlives the shape.
struct TPhysicsShapeMesh {
    const TPhysicsMesh* Mesh = nullptr;
};

using TPhysicsShapeGeometry =
    std::variant<TPhysicsShapeSphere, TPhysicsShapeBox, TPhysicsShapeCapsule, TPhysicsShapePlane, TPhysicsShapeMesh>;

/// The one shape of an engine body, which owns it.
class TPhysicsShape {
public:
    struct TImpl;

    TPhysicsShape(TPhysicsRigidBody& body, const TPhysicsShapeGeometry& geometry);
    ~TPhysicsShape();

    TPhysicsRigidBody& Body() const { return FBody; }
    const TPhysicsShapeGeometry& Geometry() const { return FGeometry; }
    /// For a dynamic body, the mass is the density times this.
    float Volume() const;

    float Density = 1;
    float Friction() const { return FFriction; }
    void SetFriction(float friction);
    float Restitution() const { return FRestitution; }
    void SetRestitution(float restitution);

    /// Without it the shape passes through others, and nothing touches it.
    bool Collision() const { return FCollision; }
    void SetCollision(bool collision);
    bool RayCastable = true;
    bool SphereCastable = true;

    /// From the shape's frame to the body's, without scale. Changing it moves the shape at once, without
    /// interpolation.
    const TMatrix4& LocalMatrix() const { return FLocalMatrix; }
    const TMatrix4& LocalInverseMatrix() const { return FLocalInverseMatrix; }
    void SetLocalMatrix(const TMatrix4& matrix);

    /// Where the world last showed the shape, between two steps.
    const TMatrix4& InterpolatedWorldMatrix() const { return FInterpolatedWorldMatrix; }
    /// Shows the shape where it is now, and makes that the start of the next interpolation.
    void StoreWorldTransform();

    TImpl& Impl() const { return *F; }

private:
    friend class TPhysicsRigidBody;
    friend class TPhysicsWorld;

    TPhysicsRigidBody& FBody;
    TPhysicsShapeGeometry FGeometry;
    float FFriction = 0.5f;
    float FRestitution = 0;
    bool FCollision = true;
    TMatrix4 FLocalMatrix = TMatrix4::Identity();
    TMatrix4 FLocalInverseMatrix = TMatrix4::Identity();
    TMatrix4 FInterpolatedWorldMatrix = TMatrix4::Identity();
    std::unique_ptr<TImpl> F;
};

} // namespace tarn
