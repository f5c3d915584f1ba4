/*
 * Keeps a single precision copy of double precision points, converting them only when the field no
 * longer shares its value with the one last converted.
 */
#include "x3d/nodes/nurbs/CoordinateDoubleNode.h"

namespace tarn {

TMFVec3f* TCoordinateDoubleNode::GeometryPoints()
{
    if (!FConverted.SharesValueWith(FdPoint)) {
        const auto& points = FdPoint.Items();
        std::vector<TVector3> single;
        single.reserve(points.size());
        for (const TVector3Double& point : points)
            single.push_back(Vector3(point));
        FSinglePoints.SetValue(std::move(single));
        FConverted.ShareValue(FdPoint);
    }
    return &FSinglePoints;
}

} // namespace tarn
