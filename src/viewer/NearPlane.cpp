#include "viewer/NearPlane.h"

#include "scene/SceneCore.h"
#include "scene/bindables/BindableStack.h"
#include "scene/bindables/CameraSetup.h"
#include "scene/octree/TriangleOctree.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "transform/camera/Camera.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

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

/// Whether a triangle of the shape comes within the radius of the point, both in the scene's coordinates.
bool TriangleWithin(TShape& shape, const TVector3& point, float radius)
{
    const TTriangleOctree& triangles = shape.RequireOctreeTriangles();
    const TTransformation& transformation = shape.Transformation();
    try {
        if (!transformation.UniformScale)
            return triangles
                .BoxCollision(BoundingBox3DFromSphere(point, radius).Transform(transformation.InverseTransform))
                .has_value();
        return triangles
            .SphereCollision(transformation.InverseTransform.MultPoint(point), radius / std::abs(transformation.Scale))
            .has_value();
    } catch (const ETransformedResultInvalid&) {
        return false;
    }
}

/// How far from the point the shape's triangles stay, told between `from` and `to`: never farther than they are, and
/// within a few percent of it. The search is bounded by `to`, so a vast mesh around the eye costs only the few
/// triangles near it.
float TriangleDistance(TShape& shape, const TVector3& point, float from, float to)
{
    if (TriangleWithin(shape, point, from))
        return from;
    if (!TriangleWithin(shape, point, to))
        return to;
    // Halving the ratio of the bounds six times leaves them within 8 % of each other over the widest span.
    for (int step = 0; step < 6; ++step) {
        const float middle = std::sqrt(from * to);
        (TriangleWithin(shape, point, middle) ? to : from) = middle;
    }
    return from;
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
    const float ratio = CornerDepthRatio(camera);
    const float fitting = NearestShapeDistance(scene, eye, nearest / ratio, farthest / ratio) * ratio;
    return std::isnan(fitting) ? nearest : std::clamp(fitting, nearest, farthest);
}

float TNearPlane::NearestShapeDistance(TTarnSceneCore& scene, const TVector3& eye, float from, float to)
{
    if (eye == FEye && from == FFrom && to == FTo && scene.InternalGeometryStateId() == FGeometryStateId &&
        scene.InternalShapesHash() == FShapesHash)
        return FNearestShape;

    const bool transformed = scene.HasWorldTransform();
    const TVector3 eyeInScene = transformed ? scene.WorldToLocal(eye) : eye;
    const float fromInScene = transformed ? scene.WorldToLocalDistance(from) : from;
    float nearest = transformed ? scene.WorldToLocalDistance(to) : to;
    // A box tells only how near the shape may be: the eye stands inside the box of a terrain that it looks along. The
    // triangles of a shape are asked only when its box comes nearer than what was found so far.
    for (TShape* shape : scene.Shapes().TraverseList(ActiveVisibleShapes)) {
        if (nearest <= fromInScene)
            break;
        if (const TBox3D& box = shape->BoundingBox(); !box.IsEmpty()) {
            const float boxDistance = std::sqrt(box.PointDistanceSqr(eyeInScene));
            // A geometry that changes all the time would have its triangles sorted anew at each frame.
            if (boxDistance < nearest)
                nearest = shape->DynamicGeometry()
                              ? boxDistance
                              : TriangleDistance(*shape, eyeInScene, std::max(boxDistance, fromInScene), nearest);
        }
    }
    if (transformed)
        nearest = scene.LocalToWorldDistance(nearest);

    FEye = eye;
    FFrom = from;
    FTo = to;
    FGeometryStateId = scene.InternalGeometryStateId();
    FShapesHash = scene.InternalShapesHash();
    FNearestShape = nearest;
    return nearest;
}

} // namespace tarn
