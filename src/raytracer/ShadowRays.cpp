/*
 * Decides what a shadow ray may pass through and whether a light reaches a point, by testing the
 * segment between them against the octree.
 */
#include "raytracer/ShadowRays.h"

#include "math/Plane.h"
#include "scene/shapes/ShapeTriangles.h"
#include "x3d/graph/traverse/Instances.h"
#include "x3d/nodes/lighting/AbstractLightNode.h"

namespace tarn {

bool TOctreeIgnoreForShadowRaysAndOneItem::Ignore(const TTriangle& triangle) const
{
    return triangle == FOneItem || IgnoreForShadowRays(triangle);
}

bool OctreeLightNotBlocked(const TBaseTrianglesOctree& octree, const TLightInstance& light,
                           const TVector3& lightedPoint, const TVector3& lightedPointPlane, const TVector3& renderDir,
                           const TTriangle* triangleToIgnore, bool ignoreMarginAtStart)
{
    if (!light.Node->On())
        return false;

    const TVector4 position = light.Position();
    // A W of 0 marks a direction towards the light, which is turned into a far point; otherwise
    // (2, 4, 6, 2) means the point (1, 2, 3).
    const TVector3 lightPosition =
        position.W == 0 ? lightedPoint + position.XYZ().AdjustToLength(3 * octree.TreeRoot().Box().MaxSize())
                        : position.XYZ() / position.W;

    // A light on the other side of the surface is rejected before the costlier octree query.
    if (!VectorsSamePlaneDirections(lightPosition - lightedPoint, renderDir, lightedPointPlane))
        return false;

    const TLineOptions options = {
        .ReturnClosestIntersection = false,
        .IgnoreMarginAtStart = ignoreMarginAtStart,
        .Ignored = {.TrianglesToIgnoreFunc = &IgnoreForShadowRays, .TriangleToIgnore = triangleToIgnore}};
    return !octree.IsSegmentCollision(lightedPoint, lightPosition, options);
}

} // namespace tarn
