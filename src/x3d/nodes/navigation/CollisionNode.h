#pragma once

#include "x3d/nodes/navigation/CollisionNodeFields.h"

namespace tarn {

struct TBox3D;

/// A group whose children may be left out of collisions, or be stood in for there by a proxy that is not shown.
class TCollisionNode : public TCollisionNodeFields {
public:
    /// Makes the box the proxy; with an empty box nothing collides.
    void CollideAsBox(const TBox3D& box);
    /// The same, and makes the node the only child.
    void CollideAsBox(const TNodeRef& visibleNode, const TBox3D& box);

    bool DirectEnumerateActive(TChildVisitor visit) override;
    bool DirectEnumerateActiveForTraverse(TChildVisitor visit, TX3DGraphTraverseStateStack& stack) override;
};

} // namespace tarn
