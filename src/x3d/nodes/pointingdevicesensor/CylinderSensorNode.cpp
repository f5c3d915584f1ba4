#include "x3d/nodes/pointingdevicesensor/CylinderSensorNode.h"

#include "base/Errors.h"
#include "math/Directions.h"
#include "math/Line.h"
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

std::optional<TRayHit> TCylinderSensorNode::TGrab::Hit(const TRay& ray) const
{
    if (Caps)
        return TryPlaneRayIntersection(Vector4(Axis, -DotProduct(Axis, Start)), ray);
    return TryCylinderRayIntersection(AxisOrigin, Axis, std::sqrt(PointToLineDistanceSqr(Start, AxisOrigin, Axis)),
                                      ray);
}

void TCylinderSensorNode::Activate(const TX3DTime& time, const TMatrix4& transform, const TMatrix4& invertedTransform,
                                   const TVector3& overPoint)
{
    TCylinderSensorNodeFields::Activate(time, transform, invertedTransform, overPoint);
    FGrab.reset();
    FAngle.reset();

    const auto [toWorld, toLocal] = RotatedSpace(transform, invertedTransform, AxisRotation());
    const auto localStart = LocalPoint(toLocal, overPoint);
    if (!localStart)
        return;

    try {
        FGrab = {.InvertedTransform = toLocal,
                 .Start = overPoint,
                 .AxisOrigin = toWorld.MultPoint(TVector3{}),
                 .Axis = toWorld.MultDirection(LocalAxis),
                 .LocalStart = Flattened(*localStart),
                 .Caps = localStart->IsZero() || DiskAngle() > AngleRadBetweenVectors(*localStart, LocalAxis)};
    } catch (const ETransformedResultInvalid&) {
        LogInvalidDirections();
    }
}

void TCylinderSensorNode::Drag(const TX3DTime& time, const TRay& ray)
{
    const auto hit = FGrab ? FGrab->Hit(ray) : std::nullopt;
    const auto point = hit ? LocalPoint(FGrab->InvertedTransform, hit->Point) : std::nullopt;
    if (!point)
        return;
    const float turn = TurnAngle(FGrab->LocalStart, Flattened(*point));
    EventTrackPoint_changed.Send(*point, time);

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
