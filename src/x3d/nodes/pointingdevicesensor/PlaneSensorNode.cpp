/*
 * Turns pointer movement into a translation within a plane. Activate stores the matrix into the
 * plane's space and the pressed point, Drag sends the hit and the limited movement from that point
 * plus the offset, and Deactivate may keep the last translation as the next offset.
 */
#include "x3d/nodes/pointingdevicesensor/PlaneSensorNode.h"

#include "base/Errors.h"
#include "math/Plane.h"

namespace tarn {

void TPlaneSensorNode::Activate(const TX3DTime& time, const TMatrix4& transform, const TMatrix4& invertedTransform,
                                const TVector3& overPoint)
{
    TPlaneSensorNodeFields::Activate(time, transform, invertedTransform, overPoint);
    FTranslation.reset();

    const auto [toWorld, toLocal] = RotatedSpace(transform, invertedTransform, AxisRotation());
    if (!toWorld.IsAffine() || !toLocal.IsAffine()) {
        // There is no return here: control goes on to the world plane below, as it does when the
        // point cannot be transformed.
        LogInvalidDirections();
    } else if (const auto origin = LocalPoint(toLocal, overPoint)) {
        FInvertedTransform = toLocal;
        FOrigin = *origin;
        return;
    }
    // The world's XY plane through the point pressed.
    FInvertedTransform = TMatrix4::Identity();
    FOrigin = overPoint;
}

void TPlaneSensorNode::Drag(const TX3DTime& time, const TRay& ray)
{
    const auto localRay = LocalRay(FInvertedTransform, ray);
    const auto hit = localRay ? TryPlaneRayIntersection(Vector4(0, 0, 1, -FOrigin.Z), *localRay) : std::nullopt;
    if (!hit)
        return;
    EventTrackPoint_changed.Send(hit->Point, time);

    // Moving from (1, 1) to (4, 3) with an offset of (2, 0, 0) gives (5, 2, 0); X limits of 0 and
    // 4 then cut it to (4, 2, 0). Z has no limits and comes from the offset alone.
    TVector3 translation = Vector3((hit->Point - FOrigin).XY(), 0) + Offset();
    translation.X = Limit(translation.X, MinPosition().X, MaxPosition().X);
    translation.Y = Limit(translation.Y, MinPosition().Y, MaxPosition().Y);

    FTranslation = translation;
    EventTranslation_changed.Send(translation, time);
}

void TPlaneSensorNode::Deactivate(const TX3DTime& time)
{
    if (AutoOffset() && FTranslation)
        SetOffset(*FTranslation);
    TPlaneSensorNodeFields::Deactivate(time);
}

} // namespace tarn
