#include "x3d/graph/traverse/Traverse.h"

#include "base/Guards.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/nodes/networking/InlineNode.h"
#include "x3d/nodes/vrml1/Groups_1.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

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

/// What a walk has learnt of each node that it asked about. A walk may ask of millions of nodes, for each of which a
/// map of its own nodes would allocate and miss the cache; this is one open-addressed table.
class TNodeAnswers {
public:
    /// The answer known of the node; for a node not met before none, and the node gets `answer`.
    std::optional<bool> FindOrAdd(const TX3DNode& node, bool answer)
    {
        if (2 * (FCount + 1) > FSlots.size())
            Grow();
        TSlot& slot = SlotOf(&node);
        if (slot.Node)
            return slot.Answer;
        slot = {&node, answer};
        ++FCount;
        return std::nullopt;
    }

    /// Of a node that `FindOrAdd` has met.
    void Set(const TX3DNode& node, bool answer) { SlotOf(&node).Answer = answer; }

private:
    struct TSlot {
        const TX3DNode* Node = nullptr;
        bool Answer = false;
    };

    TSlot& SlotOf(const TX3DNode* node)
    {
        // The high bits of a multiplicative hash, since the low ones of an address are alike.
        size_t index =
            static_cast<size_t>((uint64_t{reinterpret_cast<uintptr_t>(node)} * 0x9E3779B97F4A7C15u) >> (64 - FBits));
        const size_t mask = FSlots.size() - 1;
        while (FSlots[index].Node && FSlots[index].Node != node)
            index = (index + 1) & mask;
        return FSlots[index];
    }

    void Grow()
    {
        ++FBits;
        const std::vector<TSlot> old = std::exchange(FSlots, std::vector<TSlot>(size_t{1} << FBits));
        for (const TSlot& slot : old)
            if (slot.Node)
                SlotOf(slot.Node) = slot;
    }

    std::vector<TSlot> FSlots;
    size_t FCount = 0;
    /// The table has 2 to the power of this many slots, once it has any.
    unsigned FBits = 5;
};

struct TTraverser {
    TX3DGraphTraverseStateStack& Stack;
    const TNodeClass& NodeClass;
    TTraversingFunc Visitor;
    const TChildVisitor* AddsNothingAgain;
    const TPassOver* PassOver;
    /// Whether the walk passes over subtrees that hold no node of the class, which are then not told of it.
    bool OnlyWhereWanted = false;
    /// What MayHoldWanted said of each node; true while it is asked below the node.
    TNodeAnswers Holding = {};
    /// What HoldsWanted said of each node.
    TNodeAnswers SeparatorHolding = {};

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
    bool Holds(TX3DNode& node, TNodeAnswers& known, TChildHolds childHolds)
    {
        if (const std::optional<bool> answer = known.FindOrAdd(node, true))
            return *answer;
        const TWalkLevel level;
        const auto holds = [&](TX3DNode& child) { return childHolds(child); };
        // The active children may be weak items, which no other list gives.
        const bool holding = node.DirectEnumerateAll(holds) || node.DirectEnumerateActive(holds);
        known.Set(node, holding);
        return holding;
    }

    bool Visit(TX3DNode& node, const TTraversingInfo* parentInfo)
    {
        // A weak item leads back to a node that encloses it: it is shown once more only where that closes no cycle.
        // The nodes that enclose it are those that the walks over the stack are in, which are searched together.
        if (Stack.InternalPath().Contains(&node))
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
        TWalkPath& path = Stack.InternalPath();
        path.Push(&node);
        const TScopeExit left([&] { path.Pop(); });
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
