/*
 * Describes and shapes a sphere collider. When the size is worked out, the radius is fitted to the
 * parent's box through SetRadius, and CreatePhysicsShape hands it to the engine in world size.
 */
#include "physics/colliders/SphereCollider.h"

#include "base/component/Property.h"

namespace tarn {

const TComponentClass& TTarnSphereCollider::StaticClass()
{
    using T = TTarnSphereCollider;
    static const auto description = DescribeComponent<T, TTarnCollider>({
        Property<&T::AutoSize, &T::SetAutoSize>("AutoSize").WithDefault(true).Basic(),
        Property<&T::Mode2D, &T::SetMode2D>("Mode2D").WithDefault(false).Basic(),
        Property<&T::Radius, &T::SetRadius>("Radius").WithDefault(1).StoredIf<&T::StoredWithoutAutoSize>().Basic(),
    });
    return description;
}

void TTarnSphereCollider::SetRadius(float radius)
{
    if (radius == FRadius)
        return;
    // A change too small to matter to the engine is kept, without making the shape anew.
    const bool rebuild = !SameValue(radius, FRadius);
    // The comparison above needs the old value, so the field is overwritten only now.
    FRadius = radius;
    DisableAutoSize();
    if (rebuild)
        ShapeChangedNotifyRigidBody();
}

TPhysicsShapeGeometry TTarnSphereCollider::CreatePhysicsShape(TPhysicsRigidBody&)
{
    // The engine's transform carries no scale, so it goes into the radius: 0.5 at scale 2 gives 1.
    return TPhysicsShapeSphere{FRadius * TotalScale()};
}

void TTarnSphereCollider::CalculateSizeCore()
{
    TTarnCollider::CalculateSizeCore();
    if (const std::optional<TBox3D> box = ParentBox()) {
        const TVector3 size = box->Size();
        // A box of 2 x 4 x 6 averages 4, so radius 2; in 2D its depth is left out, giving 3 and
        // 1.5.
        float average = Mode2D() ? (size.X + size.Y) / 2 : size.Average();
        if (average == 0)
            average = 2;
        SetRadius(std::max(average / 2, MinimalSize()));
        SetTranslation(box->Center());
    } else {
        SetRadius(MinimalSize());
    }
}

} // namespace tarn
