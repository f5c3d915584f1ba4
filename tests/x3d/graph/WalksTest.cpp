#include "support/Errors.h"
#include "support/Warnings.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/ReplaceChildren.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/UniqueNames.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/nodes/core/WorldInfoNode.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/vrml1/GroupNode_1.h"
#include "x3d/nodes/vrml1/MaterialNode_1.h"
#include "x3d/support/ModelText.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

template <class T = TGroupNode_1>
TNodePtr<T> Group(std::string_view name, const TNodeRefs& children = {})
{
    auto group = MakeNode<T>(name);
    for (const TNodeRef& child : children)
        group->VRML1ChildAdd(child);
    return group;
}

std::string NamesOf(TX3DNode& root)
{
    std::string names;
    EnumerateNodes(root, [&](TX3DNode& node) { names += node.X3DName() + " "; });
    return names;
}

struct TSeparator : TGroupNode_1 {
    void BeforeTraverse(TX3DGraphTraverseStateStack& stack) override { stack.Push(); }
    void AfterTraverse(TX3DGraphTraverseStateStack& stack) override { stack.Pop(); }
};

TTraversal KeepGoing(TX3DNode&, TX3DGraphTraverseStateStack&, const TTraversingInfo*)
{
    return TTraversal::Continue;
}

TEST(Walks, EnumerateEveryPathAndSearchInPreOrder)
{
    const auto shared = Group("A");
    const auto material = MakeNode<TMaterialNode_1>("A");
    const auto root = Group("Root", {Group("Left", {shared}), material, shared});

    EXPECT_EQ(NamesOf(*root), "Root Left A A A ");
    EXPECT_EQ(NodesCount(*root, TGroupNode_1::ClassInfo), 4);
    EXPECT_EQ(TryFindNode<TGroupNode_1>(*root), root.Get());
    EXPECT_EQ(&FindNodeByName(*root, "A"), shared.Get());
    EXPECT_EQ(TryFindNodeByName<TMaterialNode_1>(*root, "A"), material.Get());
    EXPECT_EQ(CreateNodeNamesMap(*root).at("A"), shared.Get());
    EXPECT_ERROR(FindNode<TGroupNode>(*root), EX3DNotFound, "Node class \"TGroupNode\" not found");

    EXPECT_EQ(TryFindDirectParentByName(*shared, "Root"), root.Get());
    EXPECT_TRUE(HasParentNode(*shared, FindParentByName(*shared, "Left")));
    EXPECT_ERROR(FindParentByName(*material, "Left"), EX3DNotFound, "not found in parents");
}

TEST(Walks, SearchesAreNotExponentialUnderSharing)
{
    const auto leaf = Group("Leaf");
    TNodeRef top = leaf;
    for (int i = 0; i < 100; ++i)
        top = Group("", {top, top});

    EXPECT_FALSE(IsNodePresent(*top, *Group("")));
    EXPECT_EQ(TryFindParentByName(*leaf, "None"), nullptr);
    EXPECT_EQ(CreateNodeNamesMap(*DeepCopy(*top)).size(), 1);
    MakeNamesUnique(*top);
}

TEST(Walks, ASearchWhereTheClassIsFindsItAmongThousandsOfNodes)
{
    // Deep enough and wide enough that what the search learns of each node outgrows any first guess.
    const auto root = MakeNode<TGroupNode>("Root");
    for (int i = 0; i < 3000; ++i) {
        auto inner = MakeNode<TGroupNode>();
        if (i % 1000 == 999)
            inner->FdChildren.Add(MakeNode<TWorldInfoNode>(FormatDot("I{}", i / 1000)));
        auto middle = MakeNode<TGroupNode>();
        middle->FdChildren.Add(inner);
        root->FdChildren.Add(middle);
    }

    std::string found;
    TraverseWhereFound(*root, TWorldInfoNode::ClassInfo, [&](TX3DNode& node, auto&, auto*) {
        found += node.X3DName() + " ";
        return TTraversal::Continue;
    });
    EXPECT_EQ(found, "I0 I1 I2 ");
}

TEST(Walks, AnActiveSearchEndsWhereAWeakItemLeadsBackToANodeHeldOnce)
{
    // Only the root holds the outer group, and only the outer group the inner one, whose list names the outer weakly.
    const auto root = MakeNode<TGroupNode>("Root");
    TX3DNode* inner = nullptr;
    {
        const auto outer = MakeNode<TGroupNode>("Outer");
        const auto innerRef = MakeNode<TGroupNode>("Inner");
        inner = innerRef.Get();
        root->FdChildren.Add(outer);
        outer->FdChildren.Add(innerRef);
        innerRef->FdChildren.Add(outer);
        ASSERT_TRUE(innerRef->FdChildren.WeakItem(0));
    }
    ASSERT_EQ(inner->UseCount(), 1);

    EXPECT_EQ(TryFindNode<TMaterialNode_1>(*root, TChildren::Active), nullptr);
    EXPECT_EQ(TryFindNodeByName<TGroupNode>(*root, "Inner", TChildren::Active), inner);
    EXPECT_EQ(CreateNodeNamesMap(*root, TChildren::Active).size(), 3);
}

TEST(Walks, AGraphIsRefusedExactlyWhenItIsTooDeepToWalk)
{
    // Every link is a child of the root too, so the first meeting with each is shallow.
    const auto root = Group("");
    TNodeRef top = Group("");
    for (int depth = 2; depth < MaxGraphDepth; ++depth) {
        top = Group("", {top});
        root->VRML1ChildAdd(top);
    }
    MakeNamesUnique(*root);
    EXPECT_FALSE(Traverse(*Group("", {top}), TX3DNode::ClassInfo, &KeepGoing));

    root->VRML1ChildAdd(Group("", {top}));
    EXPECT_THROW(MakeNamesUnique(*root), EGraphTooDeep);

    for (int i = 0; i < 50'000; ++i)
        top = Group("", {top});
    EXPECT_THROW(NamesOf(*top), EGraphTooDeep);
    EXPECT_THROW(Traverse(*top, TX3DNode::ClassInfo, &KeepGoing), EGraphTooDeep);
    EXPECT_EQ(TryFindNode<TGroupNode>(*DeepCopy(*top)), nullptr);
}

TEST(Walks, ReplaceAndRemoveChildren)
{
    const auto root = MakeNode<TGroupNode>("Root");
    root->FdMetadata.SetValue(Group("old"));
    root->FdChildren.SetValue({Group("Old1"), Group("Old2"), Group("Kept", {Group("Old3"), Group("Swap")})});

    EXPECT_EQ(RemoveChildrenWithMatchingName(*root, "old*", TCase::Ignore), 4);
    const auto swap = [](TX3DNode&, TX3DNode& child) -> TNodeRef {
        return child.X3DName() == "Swap" ? TNodeRef(Group("New", {&child})) : &child;
    };
    EXPECT_EQ(EnumerateReplaceChildren(*root, swap), 1);
    EXPECT_EQ(NamesOf(*root), "Root Kept New Swap ");
}

TEST(Walks, ReplacingOffersTheChildrenOfASharedNodeOnceHoweverManyPathsLeadToIt)
{
    // Each level holds the one below twice: 2^60 paths lead to the leaf, which two items of one list hold.
    const auto leaf = Group("Leaf");
    TNodeRef top = Group("Shared", {leaf});
    for (int i = 0; i < 60; ++i)
        top = Group("", {top, top});
    const auto root = Group("Root", {top, Group("Other", {leaf})});

    size_t offers = 0;
    const auto keep = [&](TX3DNode&, TX3DNode& child) {
        ++offers;
        return TNodeRef(&child);
    };
    EXPECT_EQ(EnumerateReplaceChildren(*root, keep), 0);
    // Two for the root, two for each level, one for each holder of the leaf.
    EXPECT_EQ(offers, 2 + 2 * 60 + 2);

    // The leaf goes from both of its places.
    EXPECT_EQ(RemoveChildrenWithMatchingName(*root, "Leaf", TCase::Sensitive), 2);
    EXPECT_FALSE(IsNodePresent(*root, *leaf));
    EXPECT_EQ(leaf->UseCount(), 1);
}

TEST(Walks, ReplacingPassesOverAListItemThatNamesAnEnclosingNode)
{
    const auto root = ModelFromText(ClassicFile("DEF T Transform { children [ DEF S Script { "
                                                "field MFNode around [ USE T DEF Inner Group { } ] } ] }"));
    EXPECT_EQ(RemoveChildrenWithMatchingName(*root, "Nothing", TCase::Sensitive), 0);
    EXPECT_EQ(RemoveChildrenWithMatchingName(*root, "Inner", TCase::Sensitive), 1);
    EXPECT_EQ(NamesOf(*root), " T S ");
}

TEST(Traverse, StateReachesLaterSiblingsUpToTheSeparator)
{
    const auto instance = Group("c");
    instance->SetPrototypeInstance(Group(""), nullptr);
    const auto root = Group("r", {Group("a"), MakeNode<TMaterialNode_1>("Red"),
                                  Group<TSeparator>("s", {MakeNode<TMaterialNode_1>("Blue"), Group("b")}), instance,
                                  Group("skip", {Group("hidden")}), Group("stop"), Group("never")});

    std::string seen;
    const auto visit = [&](TX3DNode& node, TX3DGraphTraverseStateStack& stack, const TTraversingInfo* parent) {
        seen += FormatDot("{}/{}:{}{} ", parent ? parent->Node->X3DName() : "", node.X3DName(),
                          stack.Top().VRML1State.Material().X3DName(), stack.Top().InsidePrototype);
        if (node.X3DName() == "stop")
            return TTraversal::Stop;
        return node.X3DName() == "skip" ? TTraversal::SkipChildren : TTraversal::Continue;
    };
    EXPECT_TRUE(Traverse(*root, TGroupNode_1::ClassInfo, visit));
    EXPECT_EQ(seen, "/r:0 r/a:0 r/s:Red0 s/b:Blue0 r/c:Red1 r/skip:Red0 r/stop:Red0 ");
    EXPECT_EQ(TryFindNodeState<TMaterialNode_1>(*root)->Node->X3DName(), "Red");
}

TEST(Traverse, StopsWithAWarningWhereSharingMultipliesThePathsPastWhatTheModelsSizeAllows)
{
    // 41 nodes, each level holding the one below twice, beside as many other nodes again: a few nodes may be walked
    // along the fewest paths, and more nodes along more.
    for (const int others : {0, 300, 10'000}) {
        TNodeRef top = Group("");
        for (int i = 0; i < 40; ++i)
            top = Group("", {top, top});
        TNodeRefs many;
        for (int i = 0; i < others; ++i)
            many.push_back(Group(""));
        const auto root = Group("", {Group("", many), top});

        const TCapturedWarnings warnings;
        size_t visits = 0;
        const auto count = [&](auto&, auto&, auto*) {
            ++visits;
            return TTraversal::Continue;
        };
        EXPECT_TRUE(Traverse(*root, TX3DNode::ClassInfo, count));
        const size_t allowed = std::clamp<size_t>((43 + others) * 2'000, 200'000, 5'000'000);
        EXPECT_EQ(visits, allowed) << others;
        ASSERT_EQ(warnings.Texts().size(), 1);
        EXPECT_THAT(warnings.Texts()[0], testing::HasSubstr(FormatDot("along more than {} paths", allowed)));
    }
}

TEST(Traverse, PassesOverAWeakItemThatLeadsBackToAnEnclosingNodeAtAnyDepth)
{
    // The root holds the outer group, which holds a chain of groups down to the inner one, whose list names the outer
    // weakly; a chain of hundreds is deeper than the path is searched item by item.
    for (const int chain : {0, 10, 300}) {
        const auto root = MakeNode<TGroupNode>("Root");
        {
            const auto outer = MakeNode<TGroupNode>("Outer");
            root->FdChildren.Add(outer);
            TNodePtr<TGroupNode> bottom = outer;
            for (int i = 0; i < chain; ++i) {
                const auto link = MakeNode<TGroupNode>();
                bottom->FdChildren.Add(link);
                bottom = link;
            }
            const auto inner = MakeNode<TGroupNode>("Inner");
            bottom->FdChildren.Add(inner);
            inner->FdChildren.Add(outer);
            ASSERT_TRUE(inner->FdChildren.WeakItem(0));
        }
        // A second walk over the same stack finds the path as the first left it.
        TX3DGraphTraverseStateStack stack;
        stack.PushClear();
        for (int walk = 0; walk < 2; ++walk) {
            std::string names;
            const auto visit = [&](TX3DNode& node, auto&, auto*) {
                if (!node.X3DName().empty())
                    names += node.X3DName() + " ";
                return TTraversal::Continue;
            };
            EXPECT_FALSE(TraverseInternal(*root, stack, TGroupNode::ClassInfo, visit, nullptr));
            EXPECT_EQ(names, "Root Outer Inner ") << chain;
        }
    }
}

TEST(Traverse, AnExceptionLeavesTheStackAsItWas)
{
    const auto root = Group<TSeparator>("", {Group<TSeparator>("", {MakeNode<TMaterialNode_1>()})});
    TX3DGraphTraverseStateStack stack;
    stack.PushClear();

    const auto fail = [](auto&, auto&, auto*) -> TTraversal { throw EError("failed"); };
    EXPECT_THROW(TraverseInternal(*root, stack, TMaterialNode_1::ClassInfo, fail, nullptr), EError);
    EXPECT_EQ(stack.Count(), 1);
}

} // namespace
} // namespace tarn
