/*
 * Steers what collides and what shows through counters in the traverse state. An enabled node with
 * a proxy has the proxy traversed as invisible and its children as ignored by collisions; without
 * a proxy the children do both. A disabled node skips the proxy and its children never collide.
 */
#include "x3d/nodes/navigation/CollisionNode.h"

#include "base/Guards.h"
#include "math/Box.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/geometry3d/BoxNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/shape/ShapeNode.h"

namespace tarn {

void TCollisionNode::CollideAsBox(const TBox3D& box)
{
    const auto proxy = MakeNode<TTransformNode>("", BaseUrl());
    // An empty box still yields a proxy, a group without children. With no proxy at all, the
    // visible children would collide.
    if (!box.IsEmpty()) {
        const auto geometry = MakeNode<TBoxNode>("", BaseUrl());
        geometry->SetSize(box.Size());
        const auto shape = MakeNode<TShapeNode>("", BaseUrl());
        shape->SetGeometry(geometry);

        proxy->SetTranslation(box.Center());
        proxy->FdChildren.Add(shape);
    }
    SetProxy(proxy);
}

void TCollisionNode::CollideAsBox(const TNodeRef& visibleNode, const TBox3D& box)
{
    CollideAsBox(box);
    SetChildren({visibleNode});
}

bool TCollisionNode::DirectEnumerateActive(TChildVisitor visit)
{
    TX3DNode* proxy = FdProxy.Child();
    return (proxy && visit(*proxy)) || VisitFields(visit, FdChildren);
}

bool TCollisionNode::DirectEnumerateActiveForTraverse(TChildVisitor visit, TX3DGraphTraverseStateStack& stack)
{
    TX3DGraphTraverseState& state = stack.Top();
    TX3DNode* proxy = Enabled() ? FdProxy.Child() : nullptr;
    if (proxy) {
        // A count rather than a flag, so that nested nodes add up; the scope ends before the
        // children are visited.
        const TScopedValue invisible(state.InsideInvisible, state.InsideInvisible + 1);
        if (visit(*proxy))
            return true;
    }

    const bool childrenCollide = Enabled() && !proxy;
    // Adds 1 when the children must not collide, else 0. An outer node's count stays in force
    // either way.
    const TScopedValue ignored(state.InsideIgnoreCollision, state.InsideIgnoreCollision + !childrenCollide);
    return VisitFields(visit, FdChildren);
}

} // namespace tarn
