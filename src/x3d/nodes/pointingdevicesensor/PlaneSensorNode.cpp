#include "x3d/nodes/pointingdevicesensor/PlaneSensorNode.h"

#include "base/Errors.h"
#include "math/Plane.h"

namespace tarn {

void TPlaneSensorNode::Activate(const TX3DTime& time, const TMatrix4& transform, const TMatrix4& invertedTransform,
                                const TVector3& overPoint)
{
    TPlaneSensorNodeFields::Activate(time, transform, invertedTransform, overPoint);
    FOrigin = overPoint;
    FTranslation.reset();

    try {
        const auto [toWorld, toLocal] = RotatedSpace(transform, invertedTransform, AxisRotation());
        SetPlane(toWorld, toLocal);
    } catch (const ETransformedResultInvalid&) {
        LogInvalidDirections();
        SetPlane(TMatrix4::Identity(), TMatrix4::Identity());
    }
}

void TPlaneSensorNode::SetPlane(const TMatrix4& transform, const TMatrix4& invertedTransform)
{
    FInvertedTransform = invertedTransform;
    FAxisX = transform.MultDirection(Vector3(1, 0, 0)).Normalize();
    FAxisY = transform.MultDirection(Vector3(0, 1, 0)).Normalize();
    FNormal = transform.MultDirection(Vector3(0, 0, 1));
}

void TPlaneSensorNode::Drag(const TX3DTime& time, const TRay& ray)
{
    const auto hit = TryPlaneRayIntersection(Vector4(FNormal, -DotProduct(FNormal, FOrigin)), ray);
    if (!hit)
        return;
    EventTrackPoint_changed.Send(LocalPoint(FInvertedTransform, hit->Point).value_or(hit->Point), time);

    const TVector3 moved = hit->Point - FOrigin;
    TVector3 translation = Vector3(DotProduct(moved, FAxisX), DotProduct(moved, FAxisY), 0) + Offset();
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
