#pragma once

#include "math/Ray.h"
#include "math/Triangle.h"

#include <optional>

// Borders count as inside, and points may lie 1e-4 of the triangle's size beyond them, so that nothing slips between
// neighbouring triangles. `plane` is always the triangle's own plane, which callers keep rather than compute anew.

namespace tarn {

/// For a point known to lie on the triangle's plane; `direction` is that of the plane.
bool IsPointOnTrianglePlaneWithinTriangle(const TVector3& point, const TTriangle3& triangle, const TVector3& direction);

/// False for every point when the triangle has no area.
bool IsPointWithinTriangle2D(const TVector2& point, const TTriangle2& triangle);

bool IsTriangleSegmentCollision(const TTriangle3& triangle, const TVector4& plane, const TVector3& start,
                                const TVector3& end);

/// The segment runs from `start` to `start + vector`.
std::optional<TRayHit> TryTriangleSegmentDirCollision(const TTriangle3& triangle, const TVector4& plane,
                                                      const TVector3& start, const TVector3& vector);

std::optional<TRayHit> TryTriangleRayCollision(const TTriangle3& triangle, const TVector4& plane, const TRay& ray);

bool IsTriangleSphereCollision(const TTriangle3& triangle, const TVector4& plane, const TVector3& center, float radius);
bool IsTriangleSphereCollision2D(const TTriangle2& triangle, const TVector2& center, float radius);

} // namespace tarn
