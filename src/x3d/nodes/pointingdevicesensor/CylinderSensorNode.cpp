/*
 * Turns pointer movement into a rotation around the local Y axis. Activate stores a grab, Drag
 * intersects each ray with the surface chosen by that grab and sends the hit and the angle, and
 * Deactivate may keep the last angle as the offset of the next drag. Without a grab, Drag sends
 * nothing.
 */
#include "x3d/nodes/pointingdevicesensor/CylinderSensorNode.h"

#include "base/Errors.h"
#include "math/Directions.h"
#include "math/Plane.h"

namespace tarn {

namespace {

constexpr TVector3 LocalAxis = {0, 1, 0};

TVector3 Flattened(const TVector3& point)
{
    return {point.X, 0, point.Z};
}

/// A point on the axis has no direction, and so makes no turn.
float TurnAngle(const TVector3& from, const TVector3& to)
{
    return from.IsZero() || to.IsZero() ? 0 : RotationAngleRadBetweenVectors(from, to, LocalAxis);
}

} // namespace

std::optional<TRayHit> TCylinderSensorNode::TGrab::Hit(const TRay& localRay) const
{
    // The cap is the plane y = Start.Y. The wall is a cylinder as wide as the pressed point is far
    // from the axis: a Start of (3, 2, 4) gives a radius of 5.
    if (Caps)
        return TryPlaneRayIntersection(Vector4(LocalAxis, -Start.Y), localRay);
    return TryCylinderRayIntersection(TVector3{}, LocalAxis, Flattened(Start).Length(), localRay);
}

void TCylinderSensorNode::Activate(const TX3DTime& time, const TMatrix4& transform, const TMatrix4& invertedTransform,
                                   const TVector3& overPoint)
{
    TCylinderSensorNodeFields::Activate(time, transform, invertedTransform, overPoint);
    FGrab.reset();
    FAngle.reset();

    const auto [toWorld, toLocal] = RotatedSpace(transform, invertedTransform, AxisRotation());
    if (!toWorld.IsAffine() || !toLocal.IsAffine())
        return LogInvalidDirections();
    // The local origin makes no angle with the axis, so it counts as a cap without the comparison.
    // A press at (1, 1, 0) lies about 0.785 from the axis: a DiskAngle of 1 makes it a cap, 0.5 a
    // wall.
    if (const auto localStart = LocalPoint(toLocal, overPoint))
        FGrab = {.InvertedTransform = toLocal,
                 .Start = *localStart,
                 .Caps = localStart->IsZero() || DiskAngle() > AngleRadBetweenVectors(*localStart, LocalAxis)};
}

void TCylinderSensorNode::Drag(const TX3DTime& time, const TRay& ray)
{
    const auto localRay = FGrab ? LocalRay(FGrab->InvertedTransform, ray) : std::nullopt;
    const auto hit = localRay ? FGrab->Hit(*localRay) : std::nullopt;
    if (!hit)
        return;
    const float turn = TurnAngle(Flattened(FGrab->Start), Flattened(hit->Point));
    EventTrackPoint_changed.Send(hit->Point, time);

    // The limited angle is the one remembered: a turn of 0.5 with an offset of 1 and limits of 0
    // and 1.2 stores 1.2, not 1.5.
    FAngle = Limit(turn + Offset(), MinAngle(), MaxAngle());
    EventRotation_changed.Send(Vector4(LocalAxis, *FAngle), time);
}

void TCylinderSensorNode::Deactivate(const TX3DTime& time)
{
    if (AutoOffset() && FAngle)
        SetOffset(*FAngle);
    TCylinderSensorNodeFields::Deactivate(time);
}

} // namespace tarn
