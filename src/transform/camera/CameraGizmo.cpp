/*
 * Builds the line segments that outline a camera's last projection, in the camera's own space,
 * where it looks along -Z. A perspective camera gives a pyramid from the eye to a near rectangle,
 * an orthographic one a box between its near and far rectangles. The helpers depend on the corner
 * order that CornersAt produces: the top edge runs from corner 3 on the left to corner 2 on the
 * right.
 */
#include "transform/camera/CameraGizmo.h"

#include "transform/camera/Camera.h"

namespace tarn {

std::function<TCameraGizmo()> CameraGizmoFactory;

namespace {

/// Counter-clockwise from the left-bottom one.
using TCorners = std::array<TVector3, 4>;

TCorners CornersAt(const TFloatRectangle& rect, float distance)
{
    return {{{rect.Left, rect.Bottom, -distance},
             {rect.Right(), rect.Bottom, -distance},
             {rect.Right(), rect.Top(), -distance},
             {rect.Left, rect.Top(), -distance}}};
}

void AddOutline(std::vector<TVector3>& lines, const TCorners& corners)
{
    // The modulo closes the loop: the last corner, 3, is joined to corner 0.
    for (size_t i = 0; i < corners.size(); ++i)
        lines.insert(lines.end(), {corners[i], corners[(i + 1) % corners.size()]});
}

void AddConnections(std::vector<TVector3>& lines, const TCorners& from, const TCorners& to)
{
    for (size_t i = 0; i < from.size(); ++i)
        lines.insert(lines.end(), {from[i], to[i]});
}

/// A little roof on the top edge, which tells which way is up.
void AddUpMark(std::vector<TVector3>& lines, const TCorners& corners)
{
    // On a top edge from x = -5 to 5 the roof stands on -1 and 1, and its tip is 1 above the edge.
    const TVector3 left = Lerp(0.4f, corners[3], corners[2]);
    const TVector3 right = Lerp(0.6f, corners[3], corners[2]);
    const TVector3 tip = (left + right) / 2 + Vector3(0, PointsDistance(left, right) / 2, 0);
    lines.insert(lines.end(), {left, tip, tip, right});
}

TCorners PerspectiveNearCorners(const TTarnCamera& camera)
{
    // At the usual near distance the pyramid would be too small to see.
    const float distance = std::max(camera.EffectiveProjectionNear(), 1.0f);
    // These are full angles, hence the halves: 90 degrees at distance 1 gives a rectangle from -1
    // to 1.
    const TVector2 angles = camera.Perspective().EffectiveFieldOfView();
    const TVector2 half = Vector2(std::tan(angles.X / 2), std::tan(angles.Y / 2)) * distance;
    return CornersAt(FloatRectangle(-half, 2 * half.X, 2 * half.Y), distance);
}

} // namespace

std::vector<TVector3> CameraGizmoLines(const TTarnCamera& camera)
{
    std::vector<TVector3> lines;
    if (camera.ProjectionType() != TProjectionType::ptOrthographic) {
        const TCorners nearCorners = PerspectiveNearCorners(camera);
        // The empty corners are four zero vectors, the position of the eye.
        AddConnections(lines, {}, nearCorners);
        AddOutline(lines, nearCorners);
        AddUpMark(lines, nearCorners);
        return lines;
    }

    const TFloatRectangle rect = camera.Orthographic().EffectiveRect();
    const TCorners nearCorners = CornersAt(rect, camera.EffectiveProjectionNear());
    const TCorners farCorners = CornersAt(rect, camera.EffectiveProjectionFar());
    AddOutline(lines, nearCorners);
    AddOutline(lines, farCorners);
    AddConnections(lines, nearCorners, farCorners);
    AddUpMark(lines, nearCorners);
    return lines;
}

} // namespace tarn
