#include "scene/shapes/NodeLink.h"

#include "x3d/graph/Node.h"

namespace tarn {

TNodeLink::TNodeLink(TX3DNode& node, TShapeTree& item) : FNode(&node), FItem(&item)
{
    if (auto* head = static_cast<TNodeLink*>(node.InternalSceneShape())) {
        FNext = head;
        FPrevious = std::exchange(head->FPrevious, this);
        FPrevious->FNext = this;
    } else {
        node.SetInternalSceneShape(this);
    }
}

TNodeLink& TNodeLink::operator=(TNodeLink&& other) noexcept
{
    if (this != &other) {
        Leave();
        TakePlaceOf(other);
    }
    return *this;
}

void TNodeLink::TakePlaceOf(TNodeLink& other)
{
    FNode = std::move(other.FNode);
    FItem = other.FItem;
    if (!FNode)
        return;

    const bool alone = other.FNext == &other;
    FNext = alone ? this : other.FNext;
    FPrevious = alone ? this : other.FPrevious;
    FNext->FPrevious = this;
    FPrevious->FNext = this;

    if (FNode->InternalSceneShape() == &other)
        FNode->SetInternalSceneShape(this);
}

void TNodeLink::Leave()
{
    if (!FNode)
        return;

    FNext->FPrevious = FPrevious;
    FPrevious->FNext = FNext;
    if (FNode->InternalSceneShape() == this)
        FNode->SetInternalSceneShape(FNext == this ? nullptr : FNext);
    FNode = nullptr;
}

} // namespace tarn
