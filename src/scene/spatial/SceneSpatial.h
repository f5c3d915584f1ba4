#pragma once

#include "transform/Collisions.h"

#include <memory>

namespace tarn {

class TShapeOctree;
class TTarnSceneCore;

/// The octrees of a scene's shapes, and the collisions with its own geometry, in its local coordinates. Without
/// octrees the scene is a solid box: one cannot enter it, can always leave it, and inside cannot near its middle.
class TSceneSpatial {
public:
    explicit TSceneSpatial(TTarnSceneCore& scene);
    ~TSceneSpatial();

    bool PreciseCollisions() const { return FPreciseCollisions; }
    void SetPreciseCollisions(bool precise);
    /// With precise collisions, and always in design mode.
    bool UsesOctrees() const { return FUsesOctrees; }

    /// Built on first use; null unless `UsesOctrees`.
    TShapeOctree* OctreeRendering();
    TShapeOctree* OctreeDynamicCollisions();
    /// The rendering octree, but null while the scene is animated: testing each shape is then cheaper than building it.
    TShapeOctree* OctreeForCulling();
    /// Both, and those of the triangles of all collidable shapes.
    void PrepareOctrees();

    /// Must come before shapes are freed, and after they move or change.
    void FreeOctrees();
    void FreeOctreeRendering();

    std::optional<THeightCollision> HeightCollision(const TVector3& position, const TVector3& gravityUp,
                                                    TTriangleIgnoreFunc ignore);
    /// True when the move is allowed.
    bool MoveCollision(const TMove& move, TTriangleIgnoreFunc ignore);
    std::optional<TVector3> SlidingMoveCollision(const TMove& move, TTriangleIgnoreFunc ignore);
    bool SegmentCollision(const TVector3& pos1, const TVector3& pos2, TTriangleIgnoreFunc ignore);
    bool SphereCollision(const TVector3& center, float radius, TTriangleIgnoreFunc ignore);
    bool SphereCollision2D(const TVector2& center, float radius, TTriangleIgnoreFunc ignore);
    bool PointCollision2D(const TVector2& point, TTriangleIgnoreFunc ignore);
    bool BoxCollision(const TBox3D& box, TTriangleIgnoreFunc ignore);
    /// Of the shapes that are drawn, as a pointing device picks.
    std::optional<TRayCollision> RayCollision(const TRay& ray, TTriangleIgnoreFunc ignore);

private:
    bool SolidBoxAllows(const TMove& move) const;

    TTarnSceneCore& FScene;
    bool FPreciseCollisions = false;
    bool FUsesOctrees;
    std::optional<int64_t> FLastChangeFrameId;
    std::unique_ptr<TShapeOctree> FOctreeRendering;
    std::unique_ptr<TShapeOctree> FOctreeDynamicCollisions;
};

} // namespace tarn
