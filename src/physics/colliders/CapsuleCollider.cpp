/*
 * Gives the physics engine an upright capsule, with its radius and straight part set by hand or
 * fitted to the parent's bounding box. Both setters share SetLength, which decides whether
 * AutoSize ends and whether the engine shape must be made anew.
 */
#include "physics/colliders/CapsuleCollider.h"

#include "base/component/Property.h"

namespace tarn {

const TComponentClass& TTarnCapsuleCollider::StaticClass()
{
    using T = TTarnCapsuleCollider;
    static const auto description = DescribeComponent<T, TTarnCollider>({
        Property<&T::AutoSize, &T::SetAutoSize>("AutoSize").WithDefault(true).Basic(),
        Property<&T::Mode2D, &T::SetMode2D>("Mode2D").WithDefault(false).Basic(),
        Property<&T::Height, &T::SetHeight>("Height").WithDefault(2).StoredIf<&T::StoredWithoutAutoSize>().Basic(),
        Property<&T::Radius, &T::SetRadius>("Radius").WithDefault(1).StoredIf<&T::StoredWithoutAutoSize>().Basic(),
    });
    return description;
}

void TTarnCapsuleCollider::SetRadius(float radius)
{
    SetLength(FRadius, radius);
}

void TTarnCapsuleCollider::SetHeight(float height)
{
    SetLength(FHeight, height);
}

void TTarnCapsuleCollider::SetLength(float& field, float value)
{
    // An equal value leaves AutoSize as it is. The comparison for a rebuild must come before the
    // field is overwritten.
    if (value == field)
        return;
    // A change too small to matter to the engine is kept, without making the shape anew.
    const bool rebuild = !SameValue(value, field);
    field = value;
    DisableAutoSize();
    if (rebuild)
        ShapeChangedNotifyRigidBody();
}

TPhysicsShapeGeometry TTarnCapsuleCollider::CreatePhysicsShape(TPhysicsRigidBody&)
{
    const float scale = TotalScale();
    return TPhysicsShapeCapsule{FRadius * scale, FHeight * scale};
}

void TTarnCapsuleCollider::CalculateSizeCore()
{
    TTarnCollider::CalculateSizeCore();
    const std::optional<TBox3D> box = ParentBox();
    if (!box) {
        SetRadius(MinimalSize());
        SetHeight(MinimalSize());
        return;
    }

    const TVector3 size = box->Size();
    // In 3D the radius averages the half widths: a box of 4, 6, 2 gives (2 + 1) / 2 = 1.5, and a
    // height of 6 - 3 = 3.
    float radius = Mode2D() ? size.X / 2 : (size.X / 2 + size.Z / 2) / 2;
    // The caps must fit in the height.
    if (2 * radius > size.Y)
        radius = size.Y / 2 - 0.001f;
    radius = std::max(radius, MinimalSize());
    SetRadius(radius);
    // The floor keeps the height positive when the minimal radius outgrows the box: with size.Y =
    // 0 in 3D, the radius is 0.01 and 0 - 0.02 becomes 0.001.
    SetHeight(std::max(size.Y - 2 * radius, 0.001f));
    SetTranslation(box->Center());
}

} // namespace tarn
