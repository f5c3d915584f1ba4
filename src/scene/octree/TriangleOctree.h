#pragma once

#include "scene/octree/BaseTrianglesOctree.h"

namespace tarn {

/// Owns a list of triangles and finds collisions with them. Its answers have `SceneSpace` equal to `Local`.
/// Threads may query it at the same time.
class TTriangleOctree final : public TBaseTrianglesOctree {
public:
    static constexpr TOctreeLimits DefaultLimits = {.MaxDepth = 10, .LeafCapacity = 20};

    TTriangleOctree(const TOctreeLimits& limits, const TBox3D& rootBox);
    explicit TTriangleOctree(const TBox3D& rootBox) : TTriangleOctree(DefaultLimits, rootBox) {}

    void Reserve(size_t trianglesCount);
    /// A degenerate triangle is dropped. Raises EOctreeMaxDuplicationError.
    void AddItemTriangle(TShape* shape, const TTriangle3& triangle, const TTriangle3& normal,
                         const TTriangle4& texCoord, const TFaceIndex& face);

    /// `index` counts the triangles that were kept, and is the `Index` of the result.
    TTriangle Triangle(uint32_t index) const;
    std::span<const TTriangleGeometry> Geometries() const { return FGeometries; }

    void EnumerateTriangles(TEnumerateTriangleFunc visit) const override;
    size_t TrianglesCount() const override { return FGeometries.size(); }
    size_t TotalItemsInOctree() const override { return FGeometries.size(); }

    std::optional<TTriangle> SphereCollision(const TVector3& center, float radius,
                                             const TIgnoredTriangles& ignored = {}) const override;
    std::optional<TTriangle> SphereCollision2D(const TVector2& center, float radius,
                                               const TIgnoredTriangles& ignored = {}) const override;
    std::optional<TTriangle> PointCollision2D(const TVector2& point,
                                              const TIgnoredTriangles& ignored = {}) const override;
    std::optional<TTriangle> BoxCollision(const TBox3D& box, const TIgnoredTriangles& ignored = {}) const override;
    std::optional<TTriangleHit> LineCollision(const TLineQuery& query) const override;

private:
    /// What is read only once a triangle is hit.
    struct TDetails {
        TShape* Shape = nullptr;
        TTriangle3 Normal;
        TFaceIndex Face;
    };

    TBox3D ItemBoundingBox(uint32_t item) const override;
    bool ItemTouches(uint32_t item, const TBox3D& box) const override;
    std::string StatisticsBonus() const override;

    bool IsIgnored(uint32_t index, const TIgnoredTriangles& ignored) const;
    std::optional<TTriangle> FindTouching(const TBox3D& box, const TIgnoredTriangles& ignored, auto touches) const;

    std::vector<TTriangleGeometry> FGeometries;
    std::vector<TDetails> FDetails;
    /// Ends with the last triangle that has texture coordinates, so it is empty for a shape without any.
    std::vector<TTriangle4> FTexCoords;
};

} // namespace tarn
