#include "x3d/nodes/pointingdevicesensor/SphereSensorNode.h"

#include "base/Errors.h"
#include "math/Directions.h"
#include "math/Quaternion.h"

namespace tarn {

namespace {

TQuaternion RotationBetween(const TVector3& from, const TVector3& to)
{
    const TVector3 axis = CrossProduct(from, to);
    if (axis.IsPerfectlyZero())
        return TQuaternion::ZeroRotation();
    return QuatFromAxisAngle(axis, RotationAngleRadBetweenVectors(from, to), true);
}

} // namespace

void TSphereSensorNode::Activate(const TX3DTime& time, const TMatrix4& transform, const TMatrix4& invertedTransform,
                                 const TVector3& overPoint)
{
    TSphereSensorNodeFields::Activate(time, transform, invertedTransform, overPoint);
    FGrab.reset();
    FRotation.reset();

    const auto localStart = LocalPoint(invertedTransform, overPoint);
    if (!localStart)
        return;

    try {
        const TVector3 center = transform.MultPoint(TVector3{});
        FGrab = {invertedTransform, *localStart, center, (overPoint - center).Length()};
    } catch (const ETransformedResultInvalid&) {
        LogInvalidDirections();
    }
}

void TSphereSensorNode::Drag(const TX3DTime& time, const TRay& ray)
{
    const auto hit = FGrab ? TrySphereRayIntersection(FGrab->Center, FGrab->Radius, ray) : std::nullopt;
    const auto point = hit ? LocalPoint(FGrab->InvertedTransform, hit->Point) : std::nullopt;
    if (!point)
        return;
    const TQuaternion turn = RotationBetween(FGrab->LocalStart, *point);
    EventTrackPoint_changed.Send(*point, time);

    FRotation = (turn * QuatFromAxisAngle(Offset())).ToAxisAngle();
    EventRotation_changed.Send(*FRotation, time);
}

void TSphereSensorNode::Deactivate(const TX3DTime& time)
{
    if (AutoOffset() && FRotation)
        SetOffset(*FRotation);
    TSphereSensorNodeFields::Deactivate(time);
}

} // namespace tarn
