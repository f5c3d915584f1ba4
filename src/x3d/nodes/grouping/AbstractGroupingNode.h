#pragma once

#include "x3d/nodes/grouping/AbstractGroupingNodeFields.h"
#include "x3d/nodes/grouping/BoundedNode.h"

namespace tarn {

/// A node with a "children" field. They are traversed only if a descendant makes them active.
class TAbstractGroupingNode : public TBoundedNode<TAbstractGroupingNodeFields> {
public:
    /// These tell the scene, and send no "children_changed".
    void AddChildren(TNodeSpan children, bool allowDuplicates = true);
    void AddChildren(const TNodeRef& child, bool allowDuplicates = true);
    /// Of a node that is a child many times, the first occurrence goes.
    void RemoveChildren(TNodeSpan children);
    void RemoveChildren(TX3DNode* child);
    void ClearChildren();

protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;
};

} // namespace tarn
