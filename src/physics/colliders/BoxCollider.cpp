/*
 * Gives the physics engine a box, sized by hand or from the parent's bounding box. Both ways go
 * through SetSize, which has the shape made anew, and CreatePhysicsShape then scales the stored
 * size.
 */
#include "physics/colliders/BoxCollider.h"

#include "math/persistent/ValueProperties.h"
#include "physics/PhysicsError.h"

namespace tarn {

const TComponentClass& TTarnBoxCollider::StaticClass()
{
    using T = TTarnBoxCollider;
    static const auto description = DescribeComponent<T, TTarnCollider>({
        Property<&T::AutoSize, &T::SetAutoSize>("AutoSize").WithDefault(true).Basic(),
        Property<&T::Mode2D, &T::SetMode2D>("Mode2D").WithDefault(false).Basic(),
        VectorProperty<&T::Size, &T::SetSize>("SizePersistent", {2, 2, 2})
            .StoredIf<&T::StoredWithoutAutoSize>()
            .Basic(),
    });
    return description;
}

void TTarnBoxCollider::SetSize(const TVector3& size)
{
    if (PerfectlyEquals(size, FSize))
        return;
    FSize = size;
    DisableAutoSize();
    ShapeChangedNotifyRigidBody();
}

TPhysicsShapeGeometry TTarnBoxCollider::CreatePhysicsShape(TPhysicsRigidBody&)
{
    const TVector3 size = FSize * TotalScale();
    // The negated test also refuses a NaN minimum, which a test for <= 0 would let through.
    if (!(size.Min() > 0))
        throw EPhysicsError("You must assign positive Size to TTarnBoxCollider");
    // The engine shape takes half lengths: a Size of 2, 2, 2 at a total scale of 1 gives 1, 1, 1.
    return TPhysicsShapeBox{size / 2};
}

void TTarnBoxCollider::CalculateSizeCore()
{
    TTarnCollider::CalculateSizeCore();
    const TVector3 minimal = Mode2D() ? TVector3{MinimalSize2D, MinimalSize2D, Box2DDepth}
                                      : TVector3{MinimalSize3D, MinimalSize3D, MinimalSize3D};
    if (const std::optional<TBox3D> box = ParentBox()) {
        const TVector3 size = box->Size();
        // Raising flat axes keeps CreatePhysicsShape from throwing: 5, 0, 3 becomes 5, 0.01, 3,
        // and in 2D 200, 100, 0 becomes 200, 100, 100.
        SetSize(TVector3::Generate([&](int axis) { return std::max(size[axis], minimal[axis]); }));
        SetTranslation(box->Center());
    } else {
        SetSize(minimal);
    }
}

} // namespace tarn
