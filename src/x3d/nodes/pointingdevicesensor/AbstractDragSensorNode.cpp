/*
 * Supplies the drag sensors with the conversions from world to local space that they need when a
 * drag begins and as the pointer moves. A point or ray that the inverse matrix cannot transform
 * becomes an empty result and a log line instead of an exception, so callers must test the
 * optional before using it.
 */
#include "x3d/nodes/pointingdevicesensor/AbstractDragSensorNode.h"

#include "base/Errors.h"
#include "base/Log.h"

namespace tarn {

TMatrixAndInverse TAbstractDragSensorNode::RotatedSpace(const TMatrix4& transform, const TMatrix4& invertedTransform,
                                                        const TVector4& axisRotation)
{
    // An angle of 0 turns nothing, whatever the axis, so both matrices pass through unchanged.
    if (axisRotation.W == 0)
        return {transform, invertedTransform};

    const auto [rotation, inverse] = RotationMatricesRad(axisRotation);
    // The inverse of a product reverses its order: (T R)^-1 = R^-1 T^-1. Swapping either product
    // would break the pair.
    return {transform * rotation, inverse * invertedTransform};
}

std::optional<TVector3> TAbstractDragSensorNode::LocalPoint(const TMatrix4& invertedTransform,
                                                            const TVector3& worldPoint)
{
    try {
        return invertedTransform.MultPoint(worldPoint);
    } catch (const ETransformedResultInvalid&) {
        WritelnLog("Drag sensor", "Sensor transformation matrix^-1 cannot transform points.");
        return std::nullopt;
    }
}

std::optional<TRay> TAbstractDragSensorNode::LocalRay(const TMatrix4& invertedTransform, const TRay& worldRay)
{
    try {
        // Of unit length, so that a large scale leaves a direction that the tests of surfaces can still tell apart
        // from none.
        return TRay{invertedTransform.MultPoint(worldRay.Origin),
                    invertedTransform.MultDirection(worldRay.Direction).Normalize()};
    } catch (const ETransformedResultInvalid&) {
        WritelnLog("Drag sensor", "Sensor transformation matrix^-1 cannot transform points.");
        return std::nullopt;
    }
}

void TAbstractDragSensorNode::LogInvalidDirections()
{
    WritelnLog("Drag sensor", "Sensor transformation matrix cannot transform directions.");
}

} // namespace tarn
