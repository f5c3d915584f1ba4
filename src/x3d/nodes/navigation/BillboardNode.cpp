/*
 * Adds a rotation to the transformation of a billboard's children, computed from the camera in
 * local coordinates. A zero axis aligns them with the screen; any other axis lets them turn about
 * it alone. Until a camera is known, or when no turn can be chosen, the transformation stays as it
 * is.
 */
#include "x3d/nodes/navigation/BillboardNode.h"

#include "math/Directions.h"
#include "math/Plane.h"
#include "math/Transformation.h"

namespace tarn {

namespace {

TMatrixAndInverse ScreenAlignment(const TVector3& cameraDirection, const TVector3& cameraUp)
{
    const TVector3 up = cameraUp.Normalize();
    // The up vector is kept, and the direction gives way where the two are not orthogonal.
    const TVector3 direction = MakeVectorOrthogonal(cameraDirection.Normalize(), up);
    // The children's +Z runs against the camera's direction, so they face the viewer.
    return TransformCoordsMatrices(CrossProduct(direction, up), up, -direction);
}

/// Nothing when the camera or +Z lies on the axis, so that no turn is better than another.
std::optional<TMatrixAndInverse> TurnTowards(const TVector3& cameraPosition, const TVector3& axis)
{
    const TVector4 plane = Vector4(axis.Normalize(), 0);
    const TVector3 front = PointOnPlaneClosestToPoint(plane, {0, 0, 1});
    // Only the parts across the axis matter: for axis 0 1 0 and a camera at 5 3 0, the turn is
    // from 0 0 1 to 5 0 0, a quarter.
    const TVector3 toCamera = PointOnPlaneClosestToPoint(plane, cameraPosition);
    if (front.IsZero() || toCamera.IsZero())
        return std::nullopt;
    return RotationMatricesRad(RotationAngleRadBetweenVectors(front, toCamera, axis), axis);
}

} // namespace

void TBillboardNode::ApplyTransform(TTransformation& transformation)
{
    if (!FCamera)
        return;

    const TMatrix4& toLocal = transformation.InverseTransform;
    const std::optional<TMatrixAndInverse> rotation =
        AxisOfRotation() == TVector3{}
            ? ScreenAlignment(toLocal.MultDirection(FCamera->Direction), toLocal.MultDirection(FCamera->Up))
            : TurnTowards(toLocal.MultPoint(FCamera->Translation), AxisOfRotation());
    if (!rotation)
        return;

    // The rotation acts on the children before the outer transformation, so the inverse takes it
    // on the other side.
    transformation.Transform = transformation.Transform * rotation->Matrix;
    transformation.InverseTransform = rotation->Inverse * transformation.InverseTransform;
}

} // namespace tarn
