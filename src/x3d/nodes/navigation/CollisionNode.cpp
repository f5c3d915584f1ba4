#include "x3d/nodes/navigation/CollisionNode.h"

#include "math/Box.h"
#include "x3d/nodes/geometry3d/BoxNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/shape/ShapeNode.h"

namespace tarn {

void TCollisionNode::CollideAsBox(const TBox3D& box)
{
    const auto proxy = MakeNode<TTransformNode>("", BaseUrl());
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

} // namespace tarn
