#pragma once

#include "scene/octree/BaseTrianglesOctree.h"
#include "scene/shapes/ShapeTree.h"

namespace tarn {

class TTriangleOctree;

/// An octree of whole shapes in the scene's coordinates, for culling and for collisions. A query goes on in the
/// triangle octree of each shape that it comes near, which is built then; so moving a shape leaves its triangles alone.
///
/// The shapes must outlive it. Its items are indexes into `ShapesList`.
class TShapeOctree final : public TBaseTrianglesOctree {
public:
    /// Shapes with an empty box are listed, but lie in no node. Queries go to the triangles that are drawn, or else
    /// to those that collide, which differ for a shape that collides as its box.
    TShapeOctree(const TOctreeLimits& limits, const TBox3D& rootBox, TShapeList shapes, bool drawnTriangles = false);

    const TShapeList& ShapesList() const { return FShapes; }

    void EnumerateTriangles(TEnumerateTriangleFunc visit) const override;
    size_t TrianglesCount() const override;
    size_t TotalItemsInOctree() const override { return FShapes.size(); }

    /// A shape that is scaled unevenly is tested against the sphere's box, so a near miss may count.
    std::optional<TTriangle> SphereCollision(const TVector3& center, float radius,
                                             const TIgnoredTriangles& ignored = {}) const override;
    std::optional<TTriangle> SphereCollision2D(const TVector2& center, float radius,
                                               const TIgnoredTriangles& ignored = {}) const override;
    std::optional<TTriangle> PointCollision2D(const TVector2& point,
                                              const TIgnoredTriangles& ignored = {}) const override;
    std::optional<TTriangle> BoxCollision(const TBox3D& box, const TIgnoredTriangles& ignored = {}) const override;
    std::optional<TTriangleHit> LineCollision(const TLineQuery& query) const override;

private:
    TBox3D ItemBoundingBox(uint32_t item) const override { return FBoxes[item]; }
    std::string StatisticsBonus() const override;

    /// The first answer of `ask(triangles, transformation)` among the shapes that touch the box.
    std::optional<TTriangle> FindTouching(const TBox3D& box, auto ask) const;
    TTriangleOctree& Triangles(TShape& shape) const;

    TShapeList FShapes;
    /// Those of the shapes, with a margin.
    std::vector<TBox3D> FBoxes;
    bool FDrawnTriangles;
};

} // namespace tarn
