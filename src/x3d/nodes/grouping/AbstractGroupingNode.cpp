/*
 * Changes a group's list of children, from code or from the add and remove events, and reports to
 * the scene if there is one. Removals warn the scene before the list changes and tell it again
 * afterwards, while additions tell it only afterwards. Events go through the same methods, with
 * duplicates refused.
 */
#include "x3d/nodes/grouping/AbstractGroupingNode.h"

#include "base/Log.h"
#include "x3d/graph/EventsEngine.h"

#include <algorithm>
#include <unordered_set>

namespace tarn {

namespace {

/// A copy, because the value may be the very list that is about to change. An event is a value, not a part of the
/// graph: the nodes that its list names weakly are added or removed as the others are.
TX3DNodeList ReceivedChildren(const TX3DField& value)
{
    const TNodeSpan nodes = value.As<TMFNode>()->Items();
    // One unsuitable node gives an empty list, for which adding and removing return at once.
    if (std::ranges::all_of(nodes, &TX3DNode::Is<TAbstractChildNode>))
        return {nodes.begin(), nodes.end()};

    WritelnWarning("X3D", "Node on addChildren or removeChildren list is not a TAbstractChildNode, ignoring event");
    return {};
}

} // namespace

void TAbstractGroupingNode::AddChildren(TNodeSpan children, bool allowDuplicates)
{
    if (children.empty())
        return;

    std::unordered_set<const TX3DNode*> absent;
    if (!allowDuplicates) {
        absent.insert(children.begin(), children.end());
        for (const TX3DNode* present : FdChildren.Items())
            absent.erase(present);
    }
    // Erasing succeeds only once for a node, so repeats within the request go too: with A present,
    // adding A, B, B appends one B.
    for (TX3DNode* child : children)
        if (allowDuplicates || absent.erase(child))
            FdChildren.Add(child);

    // Told once for the whole batch, even if every node was already present.
    if (Scene())
        Scene()->InternalChangedField(FdChildren, TX3DChange::chGroupChildrenAdd);
}

void TAbstractGroupingNode::AddChildren(const TNodeRef& child, bool allowDuplicates)
{
    TX3DNode* const node = child.Get();
    AddChildren(TNodeSpan(&node, 1), allowDuplicates);
}

void TAbstractGroupingNode::RemoveChildren(TNodeSpan children)
{
    if (children.empty())
        return;

    TX3DEventsEngine* scene = Scene();
    // This must come before the removal, which may drop the last reference to a node.
    if (scene)
        scene->BeforeNodesFree();
    FdChildren.RemoveEach(children);
    if (scene)
        scene->InternalChangedField(FdChildren, FdChildren.ChangeAlways());
}

void TAbstractGroupingNode::RemoveChildren(TX3DNode* child)
{
    RemoveChildren(TNodeSpan(&child, 1));
}

void TAbstractGroupingNode::ClearChildren()
{
    if (FdChildren.Count() == 0)
        return;

    TX3DEventsEngine* scene = Scene();
    if (scene)
        scene->BeforeNodesFree();
    FdChildren.Clear();
    if (scene)
        scene->ChangedAll();
}

void TAbstractGroupingNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TBoundedNode::EventReceived(event, value, time);
    // The temporary list lives until the call returns, so the span over it stays valid.
    if (&event == &EventAddChildren)
        AddChildren(ReceivedChildren(value), false);
    else if (&event == &EventRemoveChildren)
        RemoveChildren(ReceivedChildren(value));
}

} // namespace tarn
