/*
 * Makes 48 line ends, from 8 corners with 3 lines of 2 ends each, and draws them as separate lines
 * with a mesh that the caller lends.
 */
#include "viewer/CornerMarkers.h"

#include "glbase/RenderUnlitMesh.h"

namespace tarn {

std::array<TVector4, 48> CornerMarkerLines(const TBox3D& box)
{
    const TVector3 step = box.Size() / 10;
    std::array<TVector4, 48> lines;
    size_t next = 0;
    for (const int x : {0, 1})
        for (const int y : {0, 1})
            for (const int z : {0, 1}) {
                const TVector3 corner{box.Data[x].X, box.Data[y].Y, box.Data[z].Z};
                const int sides[3] = {x, y, z};
                for (int axis = 0; axis < 3; ++axis) {
                    TVector3 end = corner;
                    end[axis] += sides[axis] == 0 ? step[axis] : -step[axis];
                    lines[next++] = Vector4(corner, 1);
                    lines[next++] = Vector4(end, 1);
                }
            }
    return lines;
}

void DrawCornerMarkers(TTarnRenderUnlitMesh& mesh, const TBox3D& box, const TTarnColor& color)
{
    if (box.IsEmpty())
        return;
    const std::array<TVector4, 48> lines = CornerMarkerLines(box);
    mesh.Color = color;
    mesh.SetVertexes(lines, true);
    mesh.SetIndexes({});
    mesh.Render(TPrimitiveMode::pmLines);
}

} // namespace tarn
