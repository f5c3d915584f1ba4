/*
 * Computes the matrices through which a rendered texture sees the scene, either from a viewpoint
 * node or from a shape that acts as a mirror. For a viewpoint, the node's own field is read first,
 * then fitted to the picture's proportions, then turned into a projection. For a mirror, a plane
 * is fitted to the shape's points, taken to world space, and the camera is reflected in it. The
 * mirror path also writes to the shape, whose uniforms must describe the same plane, axes and
 * rectangle as the returned camera.
 */
#include "renderer/textures/TextureCamera.h"

#include "math/Directions.h"
#include "math/FieldOfView.h"
#include "math/Plane.h"
#include "math/Projection.h"
#include "math/Triangle.h"
#include "renderer/pipeline/GLShape.h"
#include "scene/SceneCore.h"
#include "x3d/nodes/navigation/OrthoViewpointNode.h"
#include "x3d/nodes/navigation/ViewpointNode.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/vrml1/Cameras_1.h"

#include <numbers>

namespace tarn {

namespace {

TFloatRectangle OrthographicField(const TAbstractViewpointNode& viewpoint)
{
    if (const auto* ortho = NodeCast<TOrthoViewpointNode>(&viewpoint))
        return ortho->FieldOfViewRectangle();

    const auto* camera = NodeCast<TOrthographicCameraNode_1>(&viewpoint);
    // A viewpoint of neither kind gets a height of 2, so the rectangle runs from -1 to 1 on both
    // axes.
    const float size = camera ? camera->Height() : 2;
    return {-size / 2, -size / 2, size, size};
}

std::pair<float, TFieldOfViewAxis> PerspectiveField(const TAbstractViewpointNode* viewpoint)
{
    using enum TFieldOfViewAxis;
    if (const auto* perspective = NodeCast<TViewpointNode>(viewpoint))
        return {perspective->FieldOfView(), perspective->FieldOfViewForceVertical() ? faVertical : faSmallest};

    // Reached with a null viewpoint too, which ends up with 45 degrees across the smaller side of
    // the picture.
    const auto* camera = NodeCast<TPerspectiveCameraNode_1>(viewpoint);
    return {camera ? camera->HeightAngle() : std::numbers::pi_v<float> / 4, faSmallest};
}

/// Averages the triangles of a fan over the points.
std::optional<TVector4> PlaneOfPoints(std::span<const TVector3> points)
{
    // The sum of unit normals, so each triangle counts the same whatever its area. It is not
    // normalized: a flat square of four points facing +Z has two triangles and gives (0, 0, 2).
    TVector3 normal = {};
    for (size_t i = 2; i < points.size(); ++i) {
        const TVector3 direction = CrossProduct(points[i - 1] - points[0], points[i] - points[0]);
        // Repeated or collinear points give a zero cross product, and dividing by its length would
        // spoil the whole sum.
        if (direction.LengthSqr() > 0)
            normal += direction / direction.Length();
    }
    // Fewer than three points also end here, which keeps an empty span away from the division
    // below.
    if (normal == TVector3{})
        return std::nullopt;

    // The offset is the mean over the points, on the same scale as the normal. For the square
    // above at z = 3 each point adds -6, and the plane becomes (0, 0, 2, -6).
    double offset = 0;
    for (const TVector3& point : points)
        offset -= DotProduct(normal, point);
    return Vector4(normal, float(offset / points.size()));
}

// The return type converts to any empty optional, so a caller can warn and give up in one
// statement.
std::nullopt_t NoMirror(std::string_view warning)
{
    WritelnWarning(warning);
    return std::nullopt;
}

} // namespace

TMatrix4 ViewpointProjection(const TAbstractViewpointNode* viewpoint, float width, float height, float projectionNear,
                             float projectionFar)
{
    // Without a viewpoint the projection is a perspective one.
    if (viewpoint && viewpoint->ProjectionType() == TProjectionType::ptOrthographic)
        return OrthoProjectionMatrix(InternalFieldOfView(OrthographicField(*viewpoint), width, height), projectionNear,
                                     projectionFar);

    const auto [angle, axis] = PerspectiveField(viewpoint);
    // The matrix takes the vertical angle, so the angle is first converted from the axis the node
    // gave it for. The height must not be zero.
    return PerspectiveProjectionMatrixRad(InternalFieldOfView(angle, axis, width, height).Y, width / height,
                                          projectionNear, projectionFar);
}

std::optional<TTextureCamera> MirrorCamera(TX3DRendererShape& shape, const std::optional<TViewVectors>& cameraView,
                                           float distanceFromShape, float projectionFar)
{
    const TTarnSceneCore* scene = shape.ParentScene();
    // Plane, box and camera are all compared in world space, so the scene needs one definite world
    // transform.
    if (!scene || !scene->HasWorldTransform())
        return NoMirror("ViewpointMirror can only work in TTarnScene that is part of viewport exactly once (without "
                        "TTarnTransformReference)");
    if (!cameraView)
        return NoMirror("ViewpointMirror will not work correctly until camera vectors are known");

    const std::optional<TCoordinates> coordinates = shape.Geometry().InternalCoord(shape.State());
    if (!coordinates || !coordinates->Field)
        return NoMirror("ViewpointMirror can only be used on node with coordinates");

    const std::optional<TVector4> localPlane = PlaneOfPoints(coordinates->Points);
    if (!localPlane || shape.BoundingBox().IsEmpty())
        return NoMirror("ViewpointMirror plane cannot be determined, the shape does not define a plane");

    // The points are in the shape's own space: the shape's transformation takes them to the scene,
    // and the scene's to the world.
    const TVector4 plane = PlaneTransform(*localPlane, scene->WorldTransform() * shape.Transformation().Transform);
    const TVector3 onPlane = PointOnPlaneClosestToPoint(plane, cameraView->Translation);
    const TVector3 towardsCamera = cameraView->Translation - onPlane;

    // The reflected eye is as far behind the plane as the camera is in front, and looks straight
    // along the perpendicular. With the plane z = 0 and the camera at (0, 0, 5), it stands at (0,
    // 0, -5) and looks along (0, 0, 1).
    TViewVectors view = {onPlane - towardsCamera, towardsCamera.Normalize(), cameraView->Up};
    // Up has to be perpendicular to the direction before the cross product, so that it and the
    // side vector span the mirror plane.
    MakeVectorsOrthoOnTheirPlane(view.Up, view.Direction);
    const TVector3 side = CrossProduct(view.Direction, view.Up);

    // Bounds of the shape on the plane, measured from the foot of the perpendicular. They are
    // lopsided when the camera is not opposite the middle, which is why a frustum matrix is used
    // and not a symmetric perspective.
    auto dimensions = TFloatRectangle::Empty();
    for (const TVector3& corner : shape.BoundingBox().Transform(scene->WorldTransform()).Corners()) {
        const TVector3 offset = PointOnPlaneClosestToPoint(plane, corner) - onPlane;
        dimensions = dimensions.Include({DotProduct(offset, side), DotProduct(offset, view.Up)});
    }

    // Written only after the last check, so a call that gives a warning leaves the uniforms of an
    // earlier call as they were.
    if (!shape.MirrorPlaneUniforms)
        shape.MirrorPlaneUniforms = std::make_unique<TMirrorPlaneUniforms>();
    *shape.MirrorPlaneUniforms = {NormalizePlane(plane), onPlane, side, view.Up, dimensions};

    // The near plane lies beyond the mirror, which cuts away what stands between the reflected eye
    // and the shape. At 5 units from the plane and a distance of 0.1 it is at 5.1.
    return TTextureCamera{
        view, FrustumProjectionMatrix(dimensions, towardsCamera.Length() + distanceFromShape, projectionFar)};
}

} // namespace tarn
