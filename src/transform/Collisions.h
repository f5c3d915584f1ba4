#pragma once

#include "base/Delegate.h"
#include "math/Box.h"
#include "math/ShapeTriangle.h"

#include <functional>
#include <optional>
#include <vector>

// The questions and answers of collision queries.

namespace tarn {

class TComponentClass;
class TTarnTransform;

/// True for the triangles that a query is to pass through.
using TTriangleIgnoreFunc = TDelegate<bool(const TTriangle&)>;

using TTriangleEvent = std::function<void(TShape* shape, const TTriangle3& position, const TTriangle3& normal,
                                          const TTriangle4& texCoord, const TFaceIndex& face)>;

/// One level of a ray's hit. The vectors are in the space of Item's parent.
struct TRayCollisionNode {
    TTarnTransform* Item = nullptr;
    TVector3 Point;
    /// Set only at the level that found the hit.
    std::optional<TTriangle> Triangle;
    TVector3 RayOrigin;
    /// Not normalized.
    TVector3 RayDirection;
};

/// Where a ray hit. It points into the world, so it is good only until that changes.
struct TRayCollision {
    /// From the deepest transform that was hit up to the one that was asked.
    std::vector<TRayCollisionNode> Nodes;
    /// In units of the ray's direction, and thus the same at every level.
    float Distance = 0;

    std::optional<size_t> IndexOfItem(const TTarnTransform& item) const;
    std::optional<size_t> IndexOfItem(const TComponentClass& itemClass) const;

    /// The deepest node whose item is not transient, and that item; null when there is none.
    const TRayCollisionNode* Info() const;
    TTarnTransform* Transform() const;
};

/// The deepest transform that a ray hit, transient or not.
struct TRayCastHit {
    TTarnTransform* Item = nullptr;
    float Distance = 0;
};

/// What lies below a point.
struct THeightCollision {
    float AboveHeight = 0;
    std::optional<TTriangle> AboveGround;
};

/// An object that wants to move: a sphere if it has a radius, else a box.
struct TMove {
    TVector3 OldPos;
    TVector3 NewPos;
    std::optional<float> Radius;
    TBox3D OldBox;
    TBox3D NewBox;
};

/// The chain of transforms that collided, the deepest first.
using TCollisionDetails = std::vector<TTarnTransform*>;

} // namespace tarn
