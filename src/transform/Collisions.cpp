/*
 * Searches the path of nodes that a ray collision recorded, from its front, by item, by class or
 * for the first item that is not transient. The searches share one helper and report a missing
 * match as an empty optional or null.
 */
#include "transform/Collisions.h"

#include "base/component/ComponentClass.h"
#include "transform/Transform.h"

namespace tarn {
namespace {

std::optional<size_t> FindNode(const std::vector<TRayCollisionNode>& nodes, auto isWanted)
{
    for (size_t i = 0; i < nodes.size(); ++i)
        if (isWanted(*nodes[i].Item))
            return i;
    return std::nullopt;
}

} // namespace

std::optional<size_t> TRayCollision::IndexOfItem(const TTarnTransform& item) const
{
    return FindNode(Nodes, [&](const TTarnTransform& candidate) { return &candidate == &item; });
}

std::optional<size_t> TRayCollision::IndexOfItem(const TComponentClass& itemClass) const
{
    // Items of derived classes match too.
    return FindNode(Nodes, [&](const TTarnTransform& item) { return item.Class().InheritsFrom(itemClass); });
}

const TRayCollisionNode* TRayCollision::Info() const
{
    const auto index = FindNode(Nodes, [](const TTarnTransform& item) { return !item.IsTransient(); });
    // Points into Nodes, so it is valid only while that vector is unchanged.
    return index ? &Nodes[*index] : nullptr;
}

TTarnTransform* TRayCollision::Transform() const
{
    const TRayCollisionNode* node = Info();
    return node ? node->Item : nullptr;
}

} // namespace tarn
