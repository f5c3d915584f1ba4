#include "x3d/graph/traverse/Traverse.h"

#include "base/Guards.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/nodes/networking/InlineNode.h"
#include "x3d/nodes/vrml1/Groups_1.h"

#include <algorithm>
#include <unordered_map>

namespace tarn {

namespace {

/// An Inline that has loaded holds its model as any group holds its children; one still to load makes them when it is
/// walked.
const TInlineNode* LoadedInline(TX3DNode& node)
{
    const auto* inlineNode = NodeCast<TInlineNode>(&node);
    return inlineNode && inlineNode->InlinedLoaded() ? inlineNode : nullptr;
}

bool MakesItsChildren(TX3DNode& node, const TNodeClass& nodeClass)
{
    return nodeClass.VRML1Children == TVRML1Children::Hidden && !LoadedInline(node);
}

struct TTraverser {
    TX3DGraphTraverseStateStack& Stack;
    const TNodeClass& NodeClass;
    TTraversingFunc Visitor;
    const TChildVisitor* AddsNothingAgain;
    const TPassOver* PassOver;
    /// Whether the walk passes over subtrees that hold no node of the class, which are then not told of it.
    bool OnlyWhereWanted = false;
    /// What MayHoldWanted said of each node; false while it is asked below the node.
    std::unordered_map<const TX3DNode*, bool> Holding = {};
    /// What HoldsWanted said of each node.
    std::unordered_map<const TX3DNode*, bool> SeparatorHolding = {};

    /// Whether a node of the class may be met below the node, itself included, where the walk is to know.
    bool MayHoldWanted(TX3DNode& node)
    {
        const TNodeClass& nodeClass = node.Class();
        if (!OnlyWhereWanted || &NodeClass == &TX3DNode::ClassInfo || nodeClass.InheritsFrom(NodeClass) ||
            MakesItsChildren(node, nodeClass))
            return true;
        // A VRML 1.0 separator takes back all that its children change, so that only what they hold matters; so does
        // an Inline of its model, unless told not to.
        const TInlineNode* inlineNode = LoadedInline(node);
        const bool separator = node.Is<TAbstractSeparatorNode_1>() || (inlineNode && inlineNode->SeparatesModel());
        // Any other VRML 1.0 node may change the state of its later siblings.
        if (!separator && (nodeClass.VRML1Children != TVRML1Children::None || VRML1StateNode(nodeClass)))
            return true;
        return Holds(node, separator ? SeparatorHolding : Holding, [this, separator](TX3DNode& child) {
            return separator ? HoldsWanted(child) : MayHoldWanted(child);
        });
    }

    /// Whether a node of the class, or one that makes its own children, may be met below the node, itself included,
    /// whatever the state that the nodes on the way change.
    bool HoldsWanted(TX3DNode& node)
    {
        const TNodeClass& nodeClass = node.Class();
        if (nodeClass.InheritsFrom(NodeClass) || MakesItsChildren(node, nodeClass))
            return true;
        return Holds(node, SeparatorHolding, [this](TX3DNode& child) { return HoldsWanted(child); });
    }

    template <typename TChildHolds>
    bool Holds(TX3DNode& node, std::unordered_map<const TX3DNode*, bool>& known, TChildHolds childHolds)
    {
        const auto [found, added] = known.try_emplace(&node, true);
        if (!added)
            return found->second;
        const TWalkLevel level;
        const auto holds = [&](TX3DNode& child) { return childHolds(child); };
        // The active children may be weak items, which no other list gives.
        const bool holding = node.DirectEnumerateAll(holds) || node.DirectEnumerateActive(holds);
        known[&node] = holding;
        return holding;
    }

    bool Visit(TX3DNode& node, const TTraversingInfo* parentInfo)
    {
        // A weak item leads back to a node that encloses it: it is shown once more only where that closes no cycle.
        // The nodes that enclose it are those that the walks over the stack are in, which are searched together.
        if (std::ranges::find(Stack.InternalPath(), &node) != Stack.InternalPath().end())
            return false;
        if (PassOver && (*PassOver)(node, parentInfo))
            return false;

        if (!MayHoldWanted(node))
            return false;
        const TNodeClass& nodeClass = node.Class();
        if (Enter(node, nodeClass.InheritsFrom(NodeClass), parentInfo))
            return true;

        // Only now, when the node has left the stack as it found it, does the change reach its later siblings.
        if (const auto kind = VRML1StateNode(nodeClass))
            Stack.Top().VRML1State.SetNode(*kind, node);
        return false;
    }

    bool Enter(TX3DNode& node, bool wanted, const TTraversingInfo* parentInfo)
    {
        if (!Stack.CountVisit())
            return true;
        const TWalkLevel level;
        std::vector<const TX3DNode*>& path = Stack.InternalPath();
        path.push_back(&node);
        const TScopeExit left([&] { path.pop_back(); });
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

    bool VisitChildren(TX3DNode& node, const TTraversingInfo* parentInfo)
    {
        const TTraversingInfo info = {&node, parentInfo};
        // The children of a VRML 1.0 node change the state of those that follow them.
        if (!AddsNothingAgain || node.Class().VRML1Children != TVRML1Children::None)
            return node.DirectEnumerateActiveForTraverse([&](TX3DNode& child) { return Visit(child, &info); }, Stack);
        TX3DNodeList shared;
        return node.DirectEnumerateActiveForTraverse(
            [&](TX3DNode& child) {
                if (child.UseCount() > 1) {
                    if (std::ranges::find(shared, &child) != shared.end() && (*AddsNothingAgain)(child))
                        return false;
                    shared.push_back(&child);
                }
                return Visit(child, &info);
            },
            Stack);
    }
};

} // namespace

namespace {

/// A stack for the walks from the node, which are as many as its size allows. The walks over one model warn of that
/// once for the model.
void BeginWalksFrom(TX3DNode& root, TX3DGraphTraverseStateStack& stack)
{
    stack.PushClear();
    stack.SetMaxVisitsBy(root);
    if (auto* model = NodeCast<TX3DRootNode>(&root))
        stack.ShareVisitsWarning(model->PathsCapSaid, ModelCategory(*model));
}

} // namespace

bool Traverse(TX3DNode& root, const TNodeClass& nodeClass, TTraversingFunc visit)
{
    TX3DGraphTraverseStateStack stack;
    BeginWalksFrom(root, stack);
    return TraverseInternal(root, stack, nodeClass, visit, nullptr);
}

bool TraverseWhereFound(TX3DNode& root, const TNodeClass& nodeClass, TTraversingFunc visit)
{
    TX3DGraphTraverseStateStack stack;
    BeginWalksFrom(root, stack);
    // A search finds in a node held again what it found there before.
    const auto again = [](TX3DNode&) { return true; };
    const TChildVisitor addsNothingAgain(again);
    return TTraverser{stack, nodeClass, visit, &addsNothingAgain, nullptr, true}.Visit(root, nullptr);
}

bool TraverseInternal(TX3DNode& node, TX3DGraphTraverseStateStack& stack, const TNodeClass& nodeClass,
                      TTraversingFunc visit, const TTraversingInfo* parentInfo, const TChildVisitor* addsNothingAgain,
                      const TPassOver* passOver)
{
    return TTraverser{stack, nodeClass, visit, addsNothingAgain, passOver}.Visit(node, parentInfo);
}

bool TraverseIntoChildren(TX3DNode& node, TX3DGraphTraverseStateStack& stack, const TNodeClass& nodeClass,
                          TTraversingFunc visit, const TTraversingInfo* parentInfo,
                          const TChildVisitor* addsNothingAgain, const TPassOver* passOver)
{
    return TTraverser{stack, nodeClass, visit, addsNothingAgain, passOver}.VisitChildren(node, parentInfo);
}

} // namespace tarn
