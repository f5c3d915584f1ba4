#include "viewer/NearPlane.h"

#include "scene/SceneCore.h"
#include "scene/bindables/BindableStack.h"
#include "scene/bindables/CameraSetup.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "transform/camera/Camera.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarn {

namespace {

constexpr float RadiusToProjectionNear = 0.6f;
/// A small avatar in a vast model, such as the default one on a globe, would leave the depth buffer too coarse to
/// keep the far surfaces at all: the plane comes no nearer than this part of where the model's size puts it.
constexpr float MostNearPlaneDrawnIn = 100;

/// What part of the distance to the nearest point that may be seen the near plane may stand at, for it to cut
/// nothing: a point seen at the corner of the view lies that much less deep than far.
float CornerDepthRatio(const TTarnCamera& camera)
{
    const TVector2 angles = camera.Perspective().EffectiveFieldOfView();
    if (angles.X <= 0 || angles.Y <= 0)
        return RadiusToProjectionNear;
    const float x = std::tan(angles.X / 2);
    const float y = std::tan(angles.Y / 2);
    return 1 / std::sqrt(1 + x * x + y * y);
}

} // namespace

void TNearPlane::MeasureModel(const TTarnSceneCore& scene)
{
    FAutomaticRadius = scene.LocalBoundingBox().AverageSize(false, 1.0f) * 0.005f;
}

float TNearPlane::AvatarRadius(const TTarnSceneCore& scene) const
{
    return tarn::AvatarRadius(scene.ViewpointStack().Top(), scene.NavigationInfoStack().Top())
        .value_or(FAutomaticRadius);
}

float TNearPlane::Distance(TTarnSceneCore& scene, const TTarnCamera& camera)
{
    const float automatic = FAutomaticRadius;
    const float farthest = automatic * RadiusToProjectionNear;
    const float nearest =
        std::max(std::min(automatic, AvatarRadius(scene)), automatic / MostNearPlaneDrawnIn) * RadiusToProjectionNear;
    // Sideways, an orthographic view sees points far nearer in depth than in distance.
    if (nearest >= farthest || camera.ProjectionType() != TProjectionType::ptPerspective)
        return nearest;

    const TVector3 eye = camera.WorldView().Translation;
    const float fitting = NearestShapeDistance(scene, eye) * CornerDepthRatio(camera);
    return std::isnan(fitting) ? nearest : std::clamp(fitting, nearest, farthest);
}

float TNearPlane::NearestShapeDistance(TTarnSceneCore& scene, const TVector3& eye)
{
    if (eye == FEye && scene.InternalGeometryStateId() == FGeometryStateId && scene.InternalShapesHash() == FShapesHash)
        return FNearestShape;

    const TVector3 eyeInScene = scene.HasWorldTransform() ? scene.WorldToLocal(eye) : eye;
    float nearestSquared = std::numeric_limits<float>::infinity();
    for (TShape* shape : scene.Shapes().TraverseList(ActiveVisibleShapes))
        if (const TBox3D& box = shape->BoundingBox(); !box.IsEmpty())
            nearestSquared = std::min(nearestSquared, box.PointDistanceSqr(eyeInScene));
    float nearest = std::sqrt(nearestSquared);
    if (scene.HasWorldTransform())
        nearest = scene.LocalToWorldDistance(nearest);

    FEye = eye;
    FGeometryStateId = scene.InternalGeometryStateId();
    FShapesHash = scene.InternalShapesHash();
    FNearestShape = nearest;
    return nearest;
}

} // namespace tarn
