#pragma once

#include <memory>

namespace tarn {

class TTarnCollider;

/// What a design tool shows of a collider: a wireframe of its shape, under the collider's parent. A layer that can
/// draw sets ColliderVisualizationFactory.
class TColliderVisualization {
public:
    virtual ~TColliderVisualization() = default;

    /// Follows the collider's shape, its sizes times TotalScale, its Translation and its Rotation.
    virtual void Update(TTarnCollider& collider) = 0;
};

inline std::unique_ptr<TColliderVisualization> (*ColliderVisualizationFactory)(TTarnCollider& collider) = nullptr;

} // namespace tarn
