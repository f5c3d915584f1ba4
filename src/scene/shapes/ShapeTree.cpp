/*
 * Answers two questions about the shape tree: which shapes lie at or below an item, and which
 * items were built from a node. Lists are cached per filter and compared on each request with the
 * scene's shapes hash, so raising that hash is enough to have them refilled. Their contents and
 * the shape counts come from the virtual `AppendShapes` and `MaxShapesCountCore` of the derived
 * items. The second question is answered through the links that an item holds to its nodes.
 */
#include "scene/shapes/ShapeTree.h"

#include "base/Log.h"
#include "base/TypeName.h"
#include "scene/SceneCore.h"
#include "scene/shapes/Shape.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"

namespace tarn {

namespace {

TShape* FirstShape(const TShapeList& shapes, auto matches)
{
    const auto found = std::ranges::find_if(shapes, matches);
    return found == shapes.end() ? nullptr : *found;
}

// Copies the items out first, because a caller that adds or removes links during the walk would
// change the ring being walked.
std::vector<TShapeTree*> ItemsOf(const TInternalSceneShape* ring)
{
    std::vector<TShapeTree*> items;
    TNodeLink::ForEachItem(ring, [&](TShapeTree& item) { items.push_back(&item); });
    return items;
}

} // namespace

TShapeTree::~TShapeTree() = default;

const TShapeList& TShapeTree::TraverseList(TShapeFilter filter)
{
    if (!FCachedLists)
        FCachedLists = std::make_unique<std::array<TCachedList, 8>>();

    // The three flags form a number from 0 to 7: active and collidable gives 4 + 0 + 1 = 5.
    TCachedList& cached = (*FCachedLists)[filter.OnlyActive * 4 + filter.OnlyVisible * 2 + filter.OnlyCollidable];
    const uint64_t hash = FParentScene ? FParentScene->InternalShapesHash() : 0;
    // A list that was never filled has no hash, which differs from every number, even 0, so the
    // first request always fills it.
    if (cached.Hash != hash) {
        cached.Shapes.clear();
        cached.Shapes.reserve(MaxShapesCount());
        AppendShapes(cached.Shapes, filter);
        // Stored last, so a fill that throws leaves the old hash and the next request starts
        // again.
        cached.Hash = hash;
    }
    return cached.Shapes;
}

void TShapeTree::Traverse(TShapeTraverseFunc visit, TShapeFilter filter)
{
    // By index, as the visitor may cause the list to be refilled.
    const TShapeList& shapes = TraverseList(filter);
    for (size_t i = 0; i < shapes.size(); ++i)
        visit(*shapes[i]);
}

size_t TShapeTree::MaxShapesCount()
{
    // A fresh count is capped one below the marker, so a huge tree is never taken for one not yet
    // counted.
    if (FMaxShapesCount == UnknownCount)
        FMaxShapesCount = uint32_t(std::min<size_t>(MaxShapesCountCore(), UnknownCount - 1));
    return FMaxShapesCount;
}

void TShapeTree::InvalidateMaxShapesCount()
{
    // A count is made from those below it, so above one that is missing there are none.
    for (TShapeTree* item = this; item && item->FMaxShapesCount != UnknownCount; item = item->FParent)
        item->FMaxShapesCount = UnknownCount;
}

TShape* TShapeTree::FindGeometryNodeName(std::string_view geometryNodeName, bool onlyActive)
{
    return FirstShape(TraverseList({.OnlyActive = onlyActive}),
                      [&](const TShape* shape) { return shape->OriginalGeometry().X3DName() == geometryNodeName; });
}

TShape* TShapeTree::FindShapeWithParentNamed(std::string_view parentNodeName, bool onlyActive)
{
    return FirstShape(TraverseList({.OnlyActive = onlyActive}), [&](const TShape* shape) {
        return TryFindParentByName(shape->OriginalGeometry(), parentNodeName) != nullptr;
    });
}

bool TShapeTree::IsAssociatedWith(const TX3DNode& node) const
{
    return FLinks.Contains(node);
}

bool TShapeTree::TryUnAssociateNode(const TX3DNode& node)
{
    return FLinks.Remove(node);
}

void TShapeTree::UnAssociateNode(TX3DNode& node)
{
    if (!TryUnAssociateNode(node))
        WritelnWarning("",
                       "Calling {}.UnAssociateNode on X3D node that is already not associated with anything: {}. "
                       "This can happen when you manually change nodes.",
                       TypeName(typeid(*this)), node.NiceName());
}

std::vector<TShapeTree*> TShapeTree::AssociatedShapes(const TX3DNode& node)
{
    return ItemsOf(node.InternalSceneShape());
}

size_t TShapeTree::AssociatedShapesCount(const TX3DNode& node)
{
    size_t count = 0;
    TNodeLink::ForEachItem(node.InternalSceneShape(), [&](TShapeTree&) { ++count; });
    return count;
}

// Without an old node the items only gain the new one; without a new node they only lose the old
// one.
void TShapeTree::MoveAssociations(TX3DNode* oldNode, TX3DNode* newNode, TInternalSceneShape* shapes)
{
    if (oldNode == newNode)
        return;

    for (TShapeTree* item : ItemsOf(shapes)) {
        // Not every part is associated: a MultiTextureCoordinate is not, nor is a node of the wrong class.
        if (oldNode)
            item->TryUnAssociateNode(*oldNode);
        if (newNode)
            item->AssociateNode(*newNode);
    }
}

std::string TShapeTree::DebugInfo(const std::string& indent) const
{
    return indent + DebugInfoWithoutChildren() + '\n';
}

std::string TShapeTree::DebugInfoWithoutChildren() const
{
    return TypeName(typeid(*this));
}

} // namespace tarn
