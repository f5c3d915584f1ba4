/*
 * Turns IFC placements and transformation operators into the translation, rotation and scale of a
 * Transform, without changing any entity. The axis functions fill in missing directions through
 * NormalizedDirection and return unit axes, which RotationFrom3Axis makes into an axis and an
 * angle. OperatorTransform uses the operator's own axes and adds the scale.
 */
#include "formats/ifc/IfcPlacement.h"

#include "base/Errors.h"
#include "base/Log.h"
#include "math/Matrix.h"
#include "math/Quaternion.h"

#include <cmath>

namespace tarn {

using enum TIfcAttributeId;

// The zero test is needed because a zero vector has no direction to normalize. The fallback is
// returned as it is, so callers pass one of length 1.
TVector3 NormalizedDirection(const TIfcEntity* direction, const TVector3& fallback)
{
    if (!direction)
        return fallback;
    const TVector3 ratios = direction->Vector(Direction_DirectionRatios);
    return ratios.IsPerfectlyZero() ? fallback : ratios.Normalize();
}

namespace {

TVector3 LocationOf(const TIfcEntity& placement)
{
    const TIfcEntity* location = placement.Reference(Placement_Location, TIfcClassId::CartesianPoint);
    return location ? location->Vector(CartesianPoint_Coordinates) : TVector3();
}

// The cross product's length is the sine of the angle between vectors of length 1, so opposite
// directions count as parallel too.
bool Parallel(const TVector3& a, const TVector3& b)
{
    return IsZero(CrossProduct(a, b).Length());
}

} // namespace

TVector2 Axis2Placement2DAxis(const TIfcEntity& placement, int axis)
{
    const TVector3 d = NormalizedDirection(placement.Reference(Axis2Placement2D_RefDirection), {1, 0, 0});
    // Tested again after dropping Z: a direction of (0, 0, 1) is not zero in 3D but leaves nothing
    // in the plane.
    const TVector2 x = TVector2(d.X, d.Y).IsPerfectlyZero() ? TVector2(1, 0) : TVector2(d.X, d.Y).Normalize();
    switch (axis) {
    case 0: return x;
    // X turned by a quarter counterclockwise: (0, 1) gives (-1, 0).
    case 1: return {-x.Y, x.X};
    default: throw EInternalError("TIfcAxis2Placement2D.P: Invalid Axis");
    }
}

TVector3 Axis2Placement3DAxis(const TIfcEntity& placement, int axis)
{
    const TVector3 z = NormalizedDirection(placement.Reference(Axis2Placement3D_Axis), {0, 0, 1});
    TVector3 reference = NormalizedDirection(placement.Reference(Axis2Placement3D_RefDirection), {1, 0, 0});
    // An X axis along Z would leave nothing of it once Z is taken away.
    if (Parallel(reference, z))
        reference = Parallel(z, {0, 1, 0}) ? TVector3(1, 0, 0) : TVector3(0, 1, 0);
    // Takes away the part of the reference along Z, so that X is at right angles to it. For Z =
    // (0, 0, 1) and reference (0.6, 0, 0.8), the product is 0.8, leaving (0.6, 0, 0), normalized
    // to (1, 0, 0).
    const TVector3 x = (reference - z * DotProduct(reference, z)).Normalize();
    switch (axis) {
    case 0: return x;
    // Z cross X, in this order, keeps the axes right-handed; X cross Z would mirror Y.
    case 1: return CrossProduct(z, x);
    case 2: return z;
    default: throw EInternalError("TIfcAxis2Placement3D.P: Invalid AxisCoord");
    }
}

TVector4 RotationFrom3Axis(const TVector3& x, const TVector3& y, const TVector3& z)
{
    // Answered without the matrix, since a turn by no angle has no definite axis and the result is
    // to be exact.
    if (Equals(x, {1, 0, 0}) && Equals(y, {0, 1, 0}) && Equals(z, {0, 0, 1}))
        return {0, 0, 1, 0};
    return QuatFromRotationMatrix(TMatrix3::FromColumns(x, y, z)).ToAxisAngle();
}

TIfcTransform PlacementTransform(const TIfcEntity& placement)
{
    TIfcTransform transform{.Translation = LocationOf(placement)};
    if (placement.IsA(TIfcClassId::Axis2Placement3D)) {
        transform.Rotation = RotationFrom3Axis(Axis2Placement3DAxis(placement, 0), Axis2Placement3DAxis(placement, 1),
                                               Axis2Placement3DAxis(placement, 2));
    } else if (placement.IsA(TIfcClassId::Axis2Placement2D)) {
        const TVector2 x = Axis2Placement2DAxis(placement, 0);
        if (!Equals(x, TVector2(1, 0)))
            WritelnLog("IFC", "An IfcAxis2Placement2D whose RefDirection is not the X axis turns the outline about Z");
        // The angle from +X to the X axis, in radians: an axis of (0, 1) gives half of pi.
        transform.Rotation = {0, 0, 1, std::atan2(x.Y, x.X)};
    } else {
        transform.Rotation = {};
    }
    return transform;
}

TIfcTransform OperatorTransform(const TIfcEntity& transformationOperator)
{
    const TIfcEntity& op = transformationOperator;
    // NaN is no zero, and is taken as it is.
    const auto scaleOr = [&](TIfcAttributeId id, float fallback) {
        return op.Float(id) != 0 ? op.Float(id) : fallback;
    };
    const float scale = scaleOr(CartesianTransformationOperator_Scale, 1);
    TIfcTransform transform;
    if (const TIfcEntity* origin =
            op.Reference(CartesianTransformationOperator_LocalOrigin, TIfcClassId::CartesianPoint))
        transform.Translation = origin->Vector(CartesianPoint_Coordinates);

    const bool is3D = op.IsA(TIfcClassId::CartesianTransformationOperator3D);
    // A 2D operator has no third axis, so its Z stays +Z.
    transform.Rotation =
        RotationFrom3Axis(NormalizedDirection(op.Reference(CartesianTransformationOperator_Axis1), {1, 0, 0}),
                          NormalizedDirection(op.Reference(CartesianTransformationOperator_Axis2), {0, 1, 0}),
                          is3D ? NormalizedDirection(op.Reference(CartesianTransformationOperator3D_Axis3), {0, 0, 1})
                               : TVector3(0, 0, 1));

    transform.Scale = {scale, scale, scale};
    // The other two scales fall back to the first one, not to 1: a Scale of 2 with Scale2 of 0 and
    // Scale3 of 5 gives (2, 2, 5).
    if (op.IsA(TIfcClassId::CartesianTransformationOperator3DnonUniform))
        transform.Scale = {scale, scaleOr(CartesianTransformationOperator3DnonUniform_Scale2, scale),
                           scaleOr(CartesianTransformationOperator3DnonUniform_Scale3, scale)};
    return transform;
}

} // namespace tarn
