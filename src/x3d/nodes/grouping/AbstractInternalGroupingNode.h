#pragma once

#include "x3d/nodes/grouping/AbstractInternalGroupingNodeFields.h"

namespace tarn {

/// How groups and Inline are traversed: in a state of their own, which their transformation and then their active
/// children add to. A descendant says which children are active by `DirectEnumerateActive`.
class TAbstractInternalGroupingNode : public TAbstractInternalGroupingNodeFields {
public:
    void BeforeTraverse(TX3DGraphTraverseStateStack& stack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stack) override;

protected:
    /// Whether what the children do to the state ends with the group.
    virtual bool SeparateGroup(TX3DGraphTraverseStateStack&) { return true; }
    /// Lets the group add itself to the state of its children, before they do so in `GroupBeforeTraverse`.
    virtual void AddOwnState(TX3DGraphTraverseState&, bool& /*wasPointingDeviceSensor*/) {}

private:
    void PrepareChildrenState(TX3DGraphTraverseState& state);

    bool FPushedState = false;
};

} // namespace tarn
