/*
 * Turns pointer movement into a rotation about the local origin. Activate stores the inverse
 * matrix and the pressed point, Drag sends the hit on the sphere and the rotation that leads
 * there, and Deactivate may keep the last rotation as the next offset. Without a grab, or when the
 * ray misses, Drag sends nothing.
 */
#include "x3d/nodes/pointingdevicesensor/SphereSensorNode.h"

#include "base/Errors.h"
#include "math/Directions.h"
#include "math/Quaternion.h"

namespace tarn {

namespace {

TQuaternion RotationBetween(const TVector3& from, const TVector3& to)
{
    // With the pointer back at the pressed point the cross product is zero and gives no axis to
    // turn around, so the result is no rotation.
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

    FGrab = {invertedTransform, *localStart};
}

void TSphereSensorNode::Drag(const TX3DTime& time, const TRay& ray)
{
    const auto localRay = FGrab ? LocalRay(FGrab->InvertedTransform, ray) : std::nullopt;
    const auto hit = localRay ? TrySphereRayIntersection({}, FGrab->LocalStart.Length(), *localRay) : std::nullopt;
    if (!hit)
        return;
    const TQuaternion turn = RotationBetween(FGrab->LocalStart, hit->Point);
    EventTrackPoint_changed.Send(hit->Point, time);

    // The offset stands on the right, so it is applied first and the turn of this drag follows it.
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
