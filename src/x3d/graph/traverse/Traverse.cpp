#include "x3d/graph/traverse/Traverse.h"

#include "base/Guards.h"
#include "x3d/graph/WalkDepth.h"

namespace tarn {

namespace {

struct TTraverser {
    TX3DGraphTraverseStateStack& Stack;
    const TNodeClass& NodeClass;
    TTraversingFunc Visitor;

    bool Visit(TX3DNode& node, const TTraversingInfo* parentInfo) const
    {
        // A weak item leads back to a node that encloses it: it is shown once more only where that closes no cycle.
        for (const TTraversingInfo* outer = parentInfo; outer; outer = outer->ParentInfo)
            if (outer->Node == &node)
                return false;

        const TNodeClass& nodeClass = node.Class();
        if (Enter(node, nodeClass.InheritsFrom(NodeClass), parentInfo))
            return true;

        // Only now, when the node has left the stack as it found it, does the change reach its later siblings.
        if (const auto kind = VRML1StateNode(nodeClass))
            Stack.Top().VRML1State.SetNode(*kind, node);
        return false;
    }

    bool Enter(TX3DNode& node, bool wanted, const TTraversingInfo* parentInfo) const
    {
        if (!Stack.CountVisit())
            return true;
        const TWalkLevel level;
        unsigned& prototypes = Stack.Top().InsidePrototype;
        const TScopedValue inside(prototypes, prototypes + node.PrototypeInstance());

        node.BeforeTraverse(Stack);
        const TScopeExit leave([&] { node.AfterTraverse(Stack); });

        const TTraversal next = wanted ? Visitor(node, Stack, parentInfo) : TTraversal::Continue;
        if (next == TTraversal::Stop)
            return true;

        node.MiddleTraverse(Stack);
        return next == TTraversal::Continue && VisitChildren(node, parentInfo);
    }

    bool VisitChildren(TX3DNode& node, const TTraversingInfo* parentInfo) const
    {
        const TTraversingInfo info = {&node, parentInfo};
        return node.DirectEnumerateActiveForTraverse([&](TX3DNode& child) { return Visit(child, &info); }, Stack);
    }
};

} // namespace

bool Traverse(TX3DNode& root, const TNodeClass& nodeClass, TTraversingFunc visit)
{
    TX3DGraphTraverseStateStack stack;
    stack.PushClear();
    return TraverseInternal(root, stack, nodeClass, visit, nullptr);
}

bool TraverseInternal(TX3DNode& node, TX3DGraphTraverseStateStack& stack, const TNodeClass& nodeClass,
                      TTraversingFunc visit, const TTraversingInfo* parentInfo)
{
    return TTraverser{stack, nodeClass, visit}.Visit(node, parentInfo);
}

bool TraverseIntoChildren(TX3DNode& node, TX3DGraphTraverseStateStack& stack, const TNodeClass& nodeClass,
                          TTraversingFunc visit, const TTraversingInfo* parentInfo)
{
    return TTraverser{stack, nodeClass, visit}.VisitChildren(node, parentInfo);
}

} // namespace tarn
