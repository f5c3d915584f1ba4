#pragma once

#include "scene/octree/BaseTrianglesOctree.h"

namespace tarn {

struct TLightInstance;

/// Passes a shadow ray through what light passes through, and through one triangle more (a light's own triangle).
class TOctreeIgnoreForShadowRaysAndOneItem {
public:
    explicit TOctreeIgnoreForShadowRaysAndOneItem(const TTriangle& oneItem) : FOneItem(oneItem) {}

    bool Ignore(const TTriangle& triangle) const;
    /// Valid while this object lives.
    TTriangleIgnoreFunc Func() const { return Bind<&TOctreeIgnoreForShadowRaysAndOneItem::Ignore>(this); }

private:
    const TTriangle& FOneItem;
};

/// Whether the light reaches `lightedPoint` on the side of its surface (of normal `lightedPointPlane`) that
/// `renderDir` points to. A directional light is tested from three times the size of the octree away, so anything
/// between blocks it.
bool OctreeLightNotBlocked(const TBaseTrianglesOctree& octree, const TLightInstance& light,
                           const TVector3& lightedPoint, const TVector3& lightedPointPlane, const TVector3& renderDir,
                           const TTriangle* triangleToIgnore, bool ignoreMarginAtStart);

} // namespace tarn
