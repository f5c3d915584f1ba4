/*
 * Turns the projection vectors that each kind of light gives in its own coordinates into world
 * coordinates and back, and builds a camera view from them.
 */
#include "x3d/nodes/lighting/AbstractPunctualLightNode.h"

#include "math/Directions.h"

namespace tarn {

TVector3 TAbstractPunctualLightNode::ProjectionWorldLocation() const
{
    return Transform().MultPoint(ProjectionLocationLocal());
}

void TAbstractPunctualLightNode::SetProjectionWorldLocation(const TVector3& location)
{
    SetProjectionLocationLocal(InverseTransform().MultPoint(location));
}

TVector3 TAbstractPunctualLightNode::ProjectionWorldDirection() const
{
    return Transform().MultDirection(ProjectionDirectionLocal());
}

void TAbstractPunctualLightNode::SetProjectionWorldDirection(const TVector3& direction)
{
    SetProjectionDirectionLocal(InverseTransform().MultDirection(direction));
}

TViewVectors TAbstractPunctualLightNode::GetView() const
{
    const TVector3 direction = ProjectionWorldDirection().Normalize();
    TVector3 up = Transform().MultDirection(Up().IsPerfectlyZero() ? Vector3(0, 1, 0) : Up());
    // Parallel vectors have a zero cross product, which would leave no side vector.
    if (VectorsParallel(up, direction))
        up = AnyOrthogonalVector(direction);

    const TVector3 side = CrossProduct(direction, up).Normalize();
    // Straightens the up vector. Direction 0 0 -1 with up 0 1 1 gives side 1 0 0, and so up 0 1 0.
    return {ProjectionWorldLocation(), direction, CrossProduct(side, direction)};
}

} // namespace tarn
