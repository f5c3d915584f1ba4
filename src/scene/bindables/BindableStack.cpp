/*
 * Keeps the stacks of bindable nodes and tells nodes and handlers when the top of one changes.
 * `BindNode`, `UnbindNode` and `CheckForDeletedNodes` alter a stack, send events through
 * `SendIsBound` and report to `BoundChanged`, which waits while a schedule is open.
 * `TBindableStacks` picks the stack for a node by its type and opens and closes the four schedules
 * together. Events may lead back here through routes, so the top is read again after sending.
 */
#include "scene/bindables/BindableStack.h"

#include "base/Lists.h"
#include "x3d/nodes/environmentaleffects/AbstractBackgroundNode.h"
#include "x3d/nodes/environmentaleffects/FogNode.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"

namespace tarn {

TAbstractBindableNode* TX3DBindableStack::TopNode() const
{
    return FNodes.empty() ? nullptr : FNodes.back().Get();
}

void TX3DBindableStack::Set_Bind(TAbstractBindableNode& node, bool value)
{
    FScene.InChangesSchedule([&] { value ? BindNode(node) : UnbindNode(node); });
}

void TX3DBindableStack::PushIfEmpty(TAbstractBindableNode& node)
{
    if (FNodes.empty())
        BindNode(node);
}

// In these two the stack changes before any event is sent, as routes may lead from "isBound" back to "set_bind".

void TX3DBindableStack::BindNode(TAbstractBindableNode& node)
{
    TAbstractBindableNode* oldTop = TopNode();
    if (oldTop == &node)
        return;

    // A node that is in the stack already is not pushed again, so it occurs there at most once.
    if (const auto index = IndexOf(FNodes, &node))
        std::swap(FNodes[*index], FNodes.back());
    else
        FNodes.push_back(&node);

    SendIsBound(oldTop, false);
    // The event just sent may have bound another node through a route. That call has told its own
    // nodes, and a late true for this one would contradict it.
    if (TopNode() == &node)
        SendIsBound(&node, true);
    BoundChanged();
}

void TX3DBindableStack::UnbindNode(TAbstractBindableNode& node)
{
    // The stack may hold the last reference, and the node still gets its events after it is
    // erased.
    const TNodeRef keepAlive = &node;
    const bool wasTop = TopNode() == &node;
    std::erase(FNodes, &node);
    // A node below the top, or not in the stack, was not bound, so it goes without events.
    if (!wasTop)
        return;

    TAbstractBindableNode* newTop = TopNode();
    SendIsBound(&node, false);
    if (TopNode() == newTop)
        SendIsBound(newTop, true);
    BoundChanged();
}

void TX3DBindableStack::CheckForDeletedNodes()
{
    if (!FScene.RootNode()) {
        FNodes.clear();
        return;
    }

    // A strong reference, so that the old top outlives the erasing and its address still means the
    // same node in the comparison.
    const TNodePtr<TAbstractBindableNode> oldTop = TopNode();
    std::erase_if(FNodes, [&](const auto& node) { return node->Scene() != &FScene; });
    if (oldTop != TopNode()) {
        SendIsBound(TopNode(), true);
        BoundChanged();
    }
}

void TX3DBindableStack::SendIsBound(TAbstractBindableNode* node, bool value)
{
    if (!node)
        return;

    // A route from the first event may drop the last reference before the second is sent.
    const TNodeRef keepAlive = node;
    node->EventIsBound.Send(value, FScene.NextEventTime());
    node->EventBindTime.Send(FScene.Time(), FScene.NextEventTime());
}

void TX3DBindableStack::BoundChanged()
{
    // Inside a schedule only the flag is left behind. Outside, it is cleared before the handlers
    // run, so that a schedule they open does not announce this change again.
    FBoundChangedScheduled = FScheduleDepth > 0;
    if (FBoundChangedScheduled)
        return;

    if (FBeforeBoundChanged)
        FBeforeBoundChanged();
    if (OnBoundChanged)
        OnBoundChanged(FScene);
}

void TX3DBindableStack::EndChangesSchedule()
{
    // Schedules nest: at depth 2 the first call leaves 1 and stays silent, and the second reaches
    // 0 and reports once, however many changes there were.
    if (--FScheduleDepth == 0 && FBoundChangedScheduled)
        BoundChanged();
}

TBindableStacks::TBindableStacks(TTarnSceneCore& scene)
    : Background(scene), Fog(scene),
      NavigationInfo(scene, Bind<&TTarnSceneCore::UpdateHeadlightOnFromNavigationInfo>(&scene)), Viewpoint(scene)
{}

TX3DBindableStack* TBindableStacks::StackFor(const TAbstractBindableNode& node)
{
    if (node.Is<TAbstractBackgroundNode>())
        return &Background;
    if (node.Is<TFogNode>())
        return &Fog;
    if (node.Is<TNavigationInfoNode>())
        return &NavigationInfo;
    return node.Is<TAbstractViewpointNode>() ? &Viewpoint : nullptr;
}

void TBindableStacks::DropDeleted()
{
    for (TX3DBindableStack* stack : All())
        stack->CheckForDeletedNodes();
}

void TBindableStacks::BindFirst(std::span<TAbstractBindableNode* const> candidates)
{
    // The first candidate of a kind wins. With empty stacks, two viewpoints and a fog leave the
    // first viewpoint and the fog bound, as the second viewpoint finds its stack filled.
    for (TAbstractBindableNode* node : candidates)
        if (TX3DBindableStack* stack = StackFor(*node))
            stack->PushIfEmpty(*node);
}

const TNavigationInfoNode*
TBindableStacks::NavigationInfoAfterBinding(std::span<TAbstractBindableNode* const> candidates) const
{
    // Follows the rule of `BindFirst` without binding: a bound node stays, else the first
    // candidate of this type is taken. The two must change together.
    if (const TNavigationInfoNode* top = NavigationInfo.Top())
        return top;
    for (const TAbstractBindableNode* node : candidates)
        if (const auto* info = NodeCast<TNavigationInfoNode>(node))
            return info;
    return nullptr;
}

void TBindableStacks::InChangesSchedule(TFunctionRef<void()> changes)
{
    for (TX3DBindableStack* stack : All())
        stack->BeginChangesSchedule();

    // Closing a schedule calls handlers, which may throw too. Every one is closed, and the first error goes on.
    std::exception_ptr error;
    const auto attempt = [&](TFunctionRef<void()> action) {
        try {
            action();
        } catch (...) {
            error = error ? error : std::current_exception();
        }
    };

    attempt(changes);
    // A stack left open would keep its depth above zero and hold back `OnBoundChanged` for good,
    // so each is closed in its own attempt, even after `changes` has thrown.
    for (TX3DBindableStack* stack : All())
        attempt([&] { stack->EndChangesSchedule(); });
    if (error)
        std::rethrow_exception(error);
}

} // namespace tarn
