/*
 * Gives the physics engine an endless plane, set by hand or laid across the parent's bounding box,
 * and makes the body static. Changes to the normal or distance have the shape made anew, with
 * scaling left to CreatePhysicsShape.
 */
#include "physics/colliders/PlaneCollider.h"

#include "math/persistent/ValueProperties.h"
#include "physics/engine/PhysicsRigidBody.h"
#include "transform/Transform.h"

namespace tarn {

const TComponentClass& TTarnPlaneCollider::StaticClass()
{
    using T = TTarnPlaneCollider;
    static const auto description = DescribeComponent<T, TTarnCollider>({
        Property<&T::AutoSize, &T::SetAutoSize>("AutoSize").WithDefault(true).Basic(),
        VectorProperty<&T::Normal, &T::SetNormal>("NormalPersistent", {0, 1, 0})
            .StoredIf<&T::StoredWithoutAutoSize>()
            .Basic(),
        Property<&T::Distance, &T::SetDistance>("Distance")
            .WithDefault(0)
            .StoredIf<&T::StoredWithoutAutoSize>()
            .Basic(),
    });
    return description;
}

void TTarnPlaneCollider::SetNormal(const TVector3& normal)
{
    // A normal that compares equal is dropped, so AutoSize and the engine shape stay as they are.
    if (Equals(normal, FNormal))
        return;
    FNormal = normal;
    DisableAutoSize();
    ShapeChangedNotifyRigidBody();
}

void TTarnPlaneCollider::SetDistance(float distance)
{
    if (distance == FDistance)
        return;
    FDistance = distance;
    DisableAutoSize();
    ShapeChangedNotifyRigidBody();
}

TPhysicsShapeGeometry TTarnPlaneCollider::CreatePhysicsShape(TPhysicsRigidBody& body)
{
    body.SetRigidBodyType(TPhysicsBodyType::Static);
    // Normalizing here leaves Normal as it was set, and its length does not affect the distance:
    // 0, 2, 0 with Distance 3 and a total scale of 2 lies at Y = 6.
    return TPhysicsShapePlane{FNormal.Normalize(), FDistance * TotalScale()};
}

void TTarnPlaneCollider::CalculateSizeCore()
{
    TTarnCollider::CalculateSizeCore();
    // These values stay when the parent has no box with a size.
    SetNormal({0, 1, 0});
    SetDistance(0);

    const TBox3D box = Parent() ? Parent()->LocalBoundingBox() : TBox3D();
    if (box.IsEmptyOrZero())
        return;
    // The plane lies across the box's thinnest axis.
    const int axis = MinAbsVectorCoord(box.Size());
    // A box of 10, 8, 0.1 is thinnest along Z, which gives the normal 0, 0, 1.
    SetNormal(TVector3::One(axis));
    SetDistance(box.Max()[axis] - box.Min()[axis]);
}

} // namespace tarn
