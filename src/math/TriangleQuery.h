#pragma once

#include "math/Ray.h"
#include "math/ShapeTriangle.h"
#include "math/TriangleCollision.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

namespace tarn {

/// How many triangle tests this thread has computed. Statistics take the difference over a piece of work.
inline thread_local constinit uint64_t TriangleCollisionTestsCounter = 0;

/// One ray or segment on its way through one list of triangles.
///
/// A spatial index offers a triangle once for each cell that holds it, so the query remembers its recent misses and
/// does not test them again. As nothing is written to the triangles, queries may run in parallel.
class TTriangleQuery {
public:
    static TTriangleQuery ForRay(const TRay& ray) { return {ray, std::numeric_limits<float>::infinity()}; }

    /// The segment runs from `start` to `start + vector`.
    static TTriangleQuery ForSegment(const TVector3& start, const TVector3& vector) { return {{start, vector}, 1}; }

    /// `index` is the triangle's place in the list.
    std::optional<TRayHit> Collision(uint32_t index, const TTriangleGeometry& geometry)
    {
        uint32_t& missed = FMissed[index % FMissed.size()];
        if (missed == index)
            return std::nullopt;

        ++TriangleCollisionTestsCounter;
        const auto hit = TryTriangleRayCollision(geometry.Triangle, geometry.Plane, FRay);
        if (hit && hit->Distance <= FMaxDistance)
            return hit;

        missed = index;
        return std::nullopt;
    }

private:
    TTriangleQuery(const TRay& ray, float maxDistance) : FRay(ray), FMaxDistance(maxDistance)
    {
        FMissed.fill(std::numeric_limits<uint32_t>::max());
    }

    TRay FRay;
    float FMaxDistance;
    std::array<uint32_t, 64> FMissed;
};

} // namespace tarn
