/*
 * Reduces an indexed face to one unit normal, either by adding up the normals of a triangle fan or
 * by measuring a single corner. Both ways test for a degenerate result before they normalize, and
 * return the caller's fallback instead.
 */
#include "math/PolygonNormal.h"

#include "math/FaceOutline.h"
#include "math/Triangle.h"

namespace tarn {

TVector3 IndexedConvexPolygonNormal(std::span<const int32_t> indices, std::span<const TVector3> vertices,
                                    const TVector3& fallback)
{
    // Most faces are triangles, which need no averaging.
    if (indices.size() == 3 && IsVertexIndex(indices[0], vertices) && IsVertexIndex(indices[1], vertices) &&
        IsVertexIndex(indices[2], vertices)) {
        const TVector3 direction = TriangleDirection(vertices[indices[0]], vertices[indices[1]], vertices[indices[2]]);
        return direction.LengthSqr() > 0 ? direction.Normalize() : fallback;
    }

    const TVector3* first = nullptr;
    const TVector3* previous = nullptr;
    TVector3 sum;
    for (const int32_t index : indices) {
        if (!IsVertexIndex(index, vertices))
            continue;

        const TVector3* vertex = &vertices[index];
        // A triangle needs two earlier vertices, so the first valid one only sets the fixed corner
        // and the second only sets previous. Vertices 0, 1, 2, 3 give the triangles 0 1 2 and 0 2
        // 3.
        if (previous) {
            if (const TTriangle3 triangle(*first, *previous, *vertex); triangle.IsValid())
                sum += triangle.Normal();
        }
        (first ? previous : first) = vertex;
    }
    return sum.IsZero() ? fallback : sum.Normalize();
}

TVector3 IndexedConcavePolygonNormal(std::span<const int32_t> indices, std::span<const TVector3> vertices,
                                     const TVector3& fallback)
{
    if (indices.size() < 3)
        return fallback;

    thread_local TFaceOutline outline;
    outline.Assign(GatherFace(indices, vertices));

    // The point farthest from the centroid is a corner of the convex hull, so the polygon cannot
    // turn inwards there.
    const TFaceOutline::TEar ear = outline.EarAround(FarthestFromCentroid(outline.Points()), 0);
    return ear.Shape == TFaceOutline::TEarShape::Proper ? Vector3(ear.Direction.Normalize()) : fallback;
}

} // namespace tarn
