#pragma once

#include "scene/octree/Octree.h"
#include "scene/octree/OctreeQueries.h"

#include <limits>
#include <optional>

namespace tarn {

using TEnumerateTriangleFunc = TFunctionRef<void(const TTriangle&)>;

/// An octree whose answers are triangles, whether its items are triangles or whole shapes.
///
/// A derived class answers each kind of query by handing its test for one item to `FindInBox` or `FindAlongLine`.
class TBaseTrianglesOctree : public TOctree {
public:
    virtual void EnumerateTriangles(TEnumerateTriangleFunc visit) const = 0;
    virtual size_t TrianglesCount() const = 0;

    // Any triangle that touches the figure. The 2D forms look along Z.

    virtual std::optional<TTriangle> SphereCollision(const TVector3& center, float radius,
                                                     const TIgnoredTriangles& ignored = {}) const = 0;
    virtual std::optional<TTriangle> SphereCollision2D(const TVector2& center, float radius,
                                                       const TIgnoredTriangles& ignored = {}) const = 0;
    virtual std::optional<TTriangle> PointCollision2D(const TVector2& point,
                                                      const TIgnoredTriangles& ignored = {}) const = 0;
    virtual std::optional<TTriangle> BoxCollision(const TBox3D& box, const TIgnoredTriangles& ignored = {}) const = 0;

    /// Of hits at the same distance, the closest is that of the item that was added first.
    virtual std::optional<TTriangleHit> LineCollision(const TLineQuery& query) const = 0;

    std::optional<TTriangleHit> RayCollision(const TRay& ray, const TLineOptions& options = {}) const;
    std::optional<TTriangleHit> SegmentCollision(const TVector3& pos1, const TVector3& pos2,
                                                 const TLineOptions& options = {}) const;

    /// These stop at the first hit, whatever the options say.
    bool IsRayCollision(const TRay& ray, TLineOptions options = {}) const;
    bool IsSegmentCollision(const TVector3& pos1, const TVector3& pos2, TLineOptions options = {}) const;

    /// Whether the move is allowed.
    bool MoveCollision(const TMove& move, const TIgnoredTriangles& ignored = {}) const;
    /// Where the move ends, or nothing when it is refused. A sphere slides along what blocks it; a box does not.
    std::optional<TVector3> SlidingMoveCollision(const TMove& move, const TIgnoredTriangles& ignored = {}) const;

    /// Nothing when there is no ground below the position.
    std::optional<THeightCollision> HeightCollision(const TVector3& position, const TVector3& gravityUp,
                                                    const TIgnoredTriangles& ignored = {}) const;

protected:
    using TOctree::TOctree;

    /// The box of a 2D query: around the circle, and endless along Z.
    static TBox3D ColumnAround(const TVector2& center, float radius);

    /// The first answer of `test(item)`, an optional, among the items near the box.
    template <class TTest>
    auto FindInBox(const TBox3D& box, TTest test) const;

    /// The wanted one among the answers of `test(item)`, an optional with a `Distance`, for the items near the line.
    /// An item that lies in several leaves may be offered again.
    template <class TTest>
    auto FindAlongLine(const TLineQuery& query, TTest test) const;
};

template <class TTest>
auto TBaseTrianglesOctree::FindInBox(const TBox3D& box, TTest test) const
{
    std::invoke_result_t<TTest, uint32_t> found;
    VisitLeavesInBox(box, [&](TItems items) {
        for (const uint32_t item : items) {
            if (auto answer = test(item)) {
                found = answer;
                return true;
            }
        }
        return false;
    });
    return found;
}

template <class TTest>
auto TBaseTrianglesOctree::FindAlongLine(const TLineQuery& query, TTest test) const
{
    std::invoke_result_t<TTest, uint32_t> best;
    uint32_t bestItem = 0;
    float reach = query.IsSegment ? 1 : std::numeric_limits<float>::infinity();

    VisitLeavesAlongRay(query.Ray, reach, [&](TItems items) {
        for (const uint32_t item : items) {
            const auto hit = test(item);
            if (!hit || (best && (hit->Distance > reach || (hit->Distance == reach && item >= bestItem))))
                continue;

            best = hit;
            bestItem = item;
            reach = hit->Distance;
            if (!query.Options.ReturnClosestIntersection)
                return -1.0f;
        }
        return reach;
    });
    return best;
}

} // namespace tarn
