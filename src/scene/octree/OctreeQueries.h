#pragma once

#include "math/Ray.h"
#include "math/ShapeTriangle.h"
#include "transform/Collisions.h"

// The questions and answers of the octrees that hold triangles.

namespace tarn {

/// The triangles that a query passes through.
struct TIgnoredTriangles {
    /// Asked only about triangles that were hit.
    TTriangleIgnoreFunc TrianglesToIgnoreFunc = {};
    /// May be null.
    const TTriangle* TriangleToIgnore = nullptr;
};

struct TLineOptions {
    /// Without it, the first hit that is found will do.
    bool ReturnClosestIntersection = true;
    /// Passes over hits at the very start, for a line that leaves a surface.
    bool IgnoreMarginAtStart = false;
    TIgnoredTriangles Ignored = {};
};

/// A ray, or the segment from its origin to the tip of its direction.
struct TLineQuery {
    TRay Ray;
    bool IsSegment = false;
    TLineOptions Options = {};
};

struct TTriangleHit {
    TTriangle Triangle;
    TVector3 Point;
    /// In units of the ray's direction, so 0..1 along a segment.
    float Distance = 0;
};

} // namespace tarn
