/*
 * Derives triangle indices for a quad set from its point count and keeps them in the node until
 * that count asks for another length.
 */
#include "x3d/nodes/cadgeometry/QuadSets.h"

namespace tarn {

TMFLong& TQuadSetNode::InternalTrianglesCoordIndex()
{
    constexpr size_t Corners[] = {0, 1, 2, 0, 2, 3};
    // Dividing first drops an incomplete last quad: 9 points give 9 / 4 * 6 = 12 indices.
    const size_t wanted = TCoordinates::Of(CoordinatePoints(FdCoord)).Points.size() / 4 * 6;
    const size_t known = FTrianglesCoordIndex.Count();

    if (known != wanted) {
        TInt32List& index = FTrianglesCoordIndex.EditItems();
        index.resize(wanted);
        // An entry depends on its position alone, so old ones stay valid and only the new tail is
        // filled. The second quad gives 4, 5, 6, 4, 6, 7.
        for (size_t i = known; i < wanted; ++i)
            index[i] = int32_t(i / 6 * 4 + Corners[i % 6]);
    }
    return FTrianglesCoordIndex;
}

} // namespace tarn
