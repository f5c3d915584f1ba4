#pragma once

#include "x3d/nodes/navigation/CollisionNodeFields.h"

namespace tarn {

struct TBox3D;

class TCollisionNode : public TCollisionNodeFields {
public:
    /// Makes the box the proxy; with an empty box nothing collides.
    void CollideAsBox(const TBox3D& box);
    /// The same, and makes the node the only child.
    void CollideAsBox(const TNodeRef& visibleNode, const TBox3D& box);
};

} // namespace tarn
