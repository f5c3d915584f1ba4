/*
 * Builds line segments for boxes as pairs of points, either whole edges or short marks at the
 * corners, and draws the marks. DrawCornerMarkers takes its points from CornerMarkerPoints and
 * renders them as separate lines, so the points must stay paired.
 */
#include "viewer/BoxLines.h"

#include "glbase/RenderUnlitMesh.h"

#include <array>

namespace tarn {

void AppendBoxEdges(std::vector<TVector4>& points, const TBox3D& box)
{
    const TVector3 min = box.Min();
    const TVector3 max = box.Max();
    const std::array<TVector2, 4> corners = {{{min.X, min.Y}, {max.X, min.Y}, {max.X, max.Y}, {min.X, max.Y}}};
    for (const float z : {min.Z, max.Z})
        for (size_t i = 0; i < corners.size(); ++i) {
            // The remainder closes the rectangle: for i = 3 the segment runs from corner 3 back to
            // corner 0. Two rectangles of four edges give 16 points, and the upright edges below
            // add 8.
            points.push_back(Vector4(corners[i], z, 1));
            points.push_back(Vector4(corners[(i + 1) % corners.size()], z, 1));
        }
    for (const TVector2& corner : corners) {
        points.push_back(Vector4(corner, min.Z, 1));
        points.push_back(Vector4(corner, max.Z, 1));
    }
}

std::vector<TVector4> CornerMarkerPoints(const TBox3D& box)
{
    std::vector<TVector4> points;
    if (box.IsEmpty())
        return points;
    const TVector3 step = box.Size() / 10;
    // 8 corners with 3 segments of 2 points each make 48.
    points.reserve(48);
    for (const float x : {box.Data[0].X, box.Data[1].X})
        for (const float y : {box.Data[0].Y, box.Data[1].Y})
            for (const float z : {box.Data[0].Z, box.Data[1].Z}) {
                const TVector3 corner{x, y, z};
                // Towards the middle: forwards from the low side of an axis, backwards from the high side.
                const TVector3 inwards{x == box.Data[0].X ? step.X : -step.X, y == box.Data[0].Y ? step.Y : -step.Y,
                                       z == box.Data[0].Z ? step.Z : -step.Z};
                // On an axis from 0 to 10 the step is 1, so the mark at 0 ends at 1 and the mark
                // at 10 ends at 9. Where the box is flat the step is 0, and the segments along
                // that axis have no length.
                for (int axis = 0; axis < 3; ++axis) {
                    TVector3 end = corner;
                    end[axis] += inwards[axis];
                    points.push_back(Vector4(corner, 1));
                    points.push_back(Vector4(end, 1));
                }
            }
    return points;
}

void DrawCornerMarkers(const TBox3D& box, const TTarnColor& color, const TMatrix4& modelViewProjection)
{
    const std::vector<TVector4> points = CornerMarkerPoints(box);
    // An empty box ends here, before a mesh is made for it.
    if (points.empty())
        return;
    TTarnRenderUnlitMesh mesh(true);
    mesh.Color = color;
    mesh.ModelViewProjection = modelViewProjection;
    mesh.SetVertexes(points, false);
    mesh.Render(TPrimitiveMode::pmLines);
}

} // namespace tarn
