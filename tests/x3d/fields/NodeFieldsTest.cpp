#include "support/Errors.h"
#include "support/Warnings.h"
#include "x3d/Errors.h"
#include "x3d/fields/GrowingGraph.h"
#include "x3d/graph/NodeObserver.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/core/CoreNodes.h"
#include "x3d/nodes/grouping/GroupingNodes.h"
#include "x3d/nodes/navigation/LODNode.h"
#include "x3d/nodes/networking/NetworkingNodes.h"
#include "x3d/support/ModelText.h"
#include "x3d/support/RecordingScene.h"

#include <algorithm>
#include <chrono>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

TNodeRef Named(std::string_view name)
{
    return MakeNode<TGroupNode>(name);
}

/// Each item's name and position, as "a0 b-1".
std::string Describe(const TMFNode& list)
{
    std::string text;
    for (size_t i = 0; i < list.Count(); ++i)
        text += FormatDot("{}{}{}", i ? " " : "", list.Item(i)->X3DName(), list.ItemPosition(i));
    return text;
}

TEST(NodeFields, EveryHoldingKeepsTheNodeAndIsAParent)
{
    const auto first = MakeNode<TGroupNode>();
    auto second = MakeNode<TGroupNode>();
    first->FdChildren.Add(Named("child"));
    const TNodeObserver child(first->FdChildren.Item(0));
    first->FdChildren.Add(child.Get());
    second->FdChildren.Add(child.Get());
    EXPECT_THAT(child->ParentFields(), ElementsAre(&first->FdChildren, &first->FdChildren, &second->FdChildren));

    second = nullptr;
    EXPECT_EQ(first->FdChildren.Remove(child.Get()), 0);
    EXPECT_THAT(child->ParentFields(), ElementsAre(&first->FdChildren));

    TNodeRef extracted = first->FdChildren.Extract(0);
    EXPECT_THAT(child->ParentFields(), IsEmpty());
    extracted = nullptr;
    EXPECT_FALSE(child);
}

TEST(NodeFields, ANewValueThatOnlyTheOldOneHeldSurvives)
{
    auto outer = MakeNode<TGroupNode>();
    outer->FdChildren.Add(Named("inner"));
    const TNodeSpan grandchildren = outer->Children();

    TMFNode list;
    list.Add(std::move(outer));
    list.AssignItems(grandchildren);
    list.AssignValue(list);
    EXPECT_EQ(Describe(list), "inner-1");
}

TEST(NodeFields, PositionsBelongToOccurrences)
{
    const TNodeRef a = Named("a");
    const TNodeRef b = Named("b");
    TMFNode list;
    list.Add(b);
    list.Add(a, 3);
    list.Add(a, 7);
    list.Add(a, 9);
    list.Insert(1, b);
    EXPECT_EQ(Describe(list), "b-1 b-1 a3 a7 a9");

    list.Delete(0);
    list.Replace(3, Named("c"));
    list.RemoveEach(TX3DNodeList{a.Get(), b.Get(), b.Get()});
    EXPECT_EQ(Describe(list), "a7 c9");
    EXPECT_EQ(b->UseCount(), 1);

    EXPECT_THROW(list.Delete(2), EListError);
    EXPECT_ERROR(list.SetValue({a, nullptr}), EX3DError, "Cannot add nil node to an MFNode field <not named field>");
    EXPECT_EQ(Describe(list), "a7 c9");
}

TEST(NodeFields, AWeakLinkNeitherHoldsNorDangles)
{
    const auto parent = MakeNode<TGroupNode>();
    TSFNode& link = parent->AddCustomField(CreateField<TSFNode>("link", true, nullptr));
    link.SetWeakLink(true);

    TNodeRef target = Named("target");
    link.SetValue(target);
    link.AssignDefaultValueFromValue();
    const auto twin = link.Clone();
    EXPECT_EQ(target->UseCount(), 1);
    EXPECT_FALSE(parent->DirectEnumerateAll([](TX3DNode&) { return true; }));
    EXPECT_THROW(link.SetWeakLink(false), EInternalError);

    target = nullptr;
    EXPECT_EQ(link.Value(), nullptr);
    EXPECT_TRUE(link.EqualsDefaultValue());
}

TEST(NodeFields, AWeakItemNeitherHoldsNorDangles)
{
    const auto parent = MakeNode<TGroupNode>();
    TMFNode& list = parent->AddCustomField(CreateField<TMFNode>("list", true, {}));
    TNodeRef target = Named("target");
    list.Add(Named("held"));
    list.AddWeak(*target, 4);
    list.AddWeak(*target);
    list.Add(Named("later"));

    EXPECT_EQ(target->UseCount(), 1);
    EXPECT_THAT(target->ParentFields(), IsEmpty());
    std::vector<std::string> visited;
    parent->DirectEnumerateAll([&](TX3DNode& child) {
        visited.emplace_back(child.X3DName());
        return false;
    });
    EXPECT_THAT(visited, ElementsAre("held", "later"));
    // A loop over the list meets what it holds; all that it names is asked for by name.
    visited.clear();
    for (const TX3DNode* child : list)
        visited.emplace_back(child->X3DName());
    EXPECT_THAT(visited, ElementsAre("held", "later"));
    EXPECT_FALSE(std::ranges::any_of(list, [&](const TX3DNode* child) { return child == target.Get(); }));
    EXPECT_EQ(std::ranges::count(list.Items(), target.Get()), 2);

    TMFNode copy;
    copy.AssignValueOf(list);
    EXPECT_TRUE(copy.WeakItem(1));
    EXPECT_EQ(target->UseCount(), 1);
    copy.Delete(2);
    EXPECT_EQ(Describe(copy), "held-1 target-1 later-1");

    target = nullptr;
    EXPECT_EQ(Describe(list), "held-1 later-1");
    EXPECT_EQ(Describe(copy), "held-1 later-1");
}

TEST(NodeFields, ANewValueKeepsWeakWhatEnclosesTheListAndNothingElse)
{
    const auto root = ModelFromText(ClassicFile("DEF T Transform { children [ DEF S Script { "
                                                "field MFNode around [ USE T ] } ] } DEF G Group { }"));
    TX3DNode* transform = root->FdChildren.Item(0);
    TX3DNode* script = transform->Field("children").As<TMFNode>()->Item(0);
    auto& group = *NodeCast<TGroupNode>(root->FdChildren.Item(1));
    TMFNode& around = *script->Field("around").As<TMFNode>();
    ASSERT_TRUE(around.WeakItem(0));

    // A script that writes the field back, and then a route from it.
    const TNodeRef other = Named("Other");
    around.SetValue({transform, script, other});
    EXPECT_EQ(Describe(around), "T-1 S-1 Other-1");
    EXPECT_TRUE(around.WeakItem(0));
    EXPECT_TRUE(around.WeakItem(1));
    EXPECT_FALSE(around.WeakItem(2));
    EXPECT_EQ(transform->UseCount(), 1);

    group.FdChildren.AssignValue(around);
    EXPECT_FALSE(group.FdChildren.HasWeakItems());
    EXPECT_THAT(transform->ParentFields(), ElementsAre(&root->FdChildren, &group.FdChildren));
    group.FdChildren.Clear();

    // An event carries the value as the list holds it, and adds or removes what it names weakly as the rest.
    TMFNode carried;
    carried.AssignValueOf(around);
    ASSERT_TRUE(carried.WeakItem(0));
    group.EventAddChildren.Send(carried, TX3DTime{});
    EXPECT_EQ(Describe(group.FdChildren), "T-1 S-1 Other-1");
    group.EventRemoveChildren.Send(carried, TX3DTime{});
    EXPECT_EQ(group.FdChildren.Count(), 0u);

    // Nothing holds itself, so the whole model is freed.
    const TNodeRef kept = transform;
    root->FdChildren.Clear();
    EXPECT_EQ(kept->UseCount(), 1);
}

TEST(NodeFields, ALevelOfDetailShowsAFirstLevelThatItNamesWeakly)
{
    const auto root = ModelFromText(ClassicFile("DEF T Transform { children DEF L LOD { } }"));
    TX3DNode* transform = root->FdChildren.Item(0);
    auto& levels = FindNodeByName<TLODNode>(*root, "L");
    levels.FdChildren.Add(transform);
    ASSERT_TRUE(levels.FdChildren.WeakItem(0));

    TX3DNode* shown = nullptr;
    levels.DirectEnumerateActive([&](TX3DNode& child) {
        shown = &child;
        return false;
    });
    EXPECT_EQ(shown, transform);
    EXPECT_EQ(NodesCount(*root, TLODNode::ClassInfo, TChildren::Active), 1u);
}

TEST(NodeFields, AWeakItemIsHeldOnceItNoLongerEnclosesTheList)
{
    const auto root = ModelFromText(ClassicFile("DEF T Transform { children DEF G Group { } }"));
    TX3DNode* transform = root->FdChildren.Item(0);
    TMFNode& inner = *transform->Field("children").As<TMFNode>();
    TNodeRef group = inner.Item(0);
    TMFNode& groupChildren = NodeCast<TGroupNode>(group.Get())->FdChildren;
    groupChildren.Add(transform);
    ASSERT_TRUE(groupChildren.WeakItem(0));

    // A script moves the group out of the transform, which then stands inside the group; moved back, the group stands
    // inside the transform again, which holds it weakly.
    root->FdChildren.Add(group);
    inner.Clear();
    EXPECT_FALSE(groupChildren.HasWeakItems());
    EXPECT_THAT(transform->ParentFields(), ElementsAre(&root->FdChildren, &groupChildren));
    inner.Add(group);
    EXPECT_TRUE(inner.WeakItem(0));
    EXPECT_EQ(transform->UseCount(), 2);

    // Nothing holds itself, so the whole model is freed.
    const TNodeObserver kept(transform);
    group = nullptr;
    root->FdChildren.Clear();
    EXPECT_FALSE(kept);
}

TEST(NodeFields, AWeakItemBelowGroupsUsedTwiceIsHeldOnceItNoLongerEnclosesTheList)
{
    // Sixteen groups, each used twice by the one before, make more paths than nodes a move may look at.
    const auto root = MakeNode<TGroupNode>();
    auto transform = MakeNode<TTransformNode>();
    root->FdChildren.Add(transform);
    auto first = MakeNode<TGroupNode>();
    transform->FdChildren.Add(first);
    TGroupNode* last = first.Get();
    for (int i = 0; i < 15; ++i) {
        const auto next = MakeNode<TGroupNode>();
        last->FdChildren.Add(next);
        last->FdChildren.Add(next);
        last = next.Get();
    }
    last->FdChildren.Add(transform);
    ASSERT_TRUE(last->FdChildren.WeakItem(0));

    // A script moves the groups out of the transform, which then stands inside the last of them.
    root->FdChildren.Add(first);
    transform->FdChildren.Clear();
    EXPECT_FALSE(last->FdChildren.HasWeakItems());
    EXPECT_EQ(transform->UseCount(), 3);

    // Nothing holds itself, so all is freed with the root's children.
    const TNodeObserver kept(transform.Get());
    transform = nullptr;
    first = nullptr;
    root->FdChildren.Clear();
    EXPECT_FALSE(kept);
}

TEST(NodeFields, TakingOutALargeSubtreeThatLivesOnSearchesNothingWhereNoListBelowItHasWeakItems)
{
    // Weak items elsewhere: in another graph, beside the subtree in the same one, or below it once and gone since.
    enum class TWeakItems { None, OtherGraph, SameGraph, GoneFromBelow };
    for (const TWeakItems where :
         {TWeakItems::None, TWeakItems::OtherGraph, TWeakItems::SameGraph, TWeakItems::GoneFromBelow}) {
        SCOPED_TRACE(static_cast<int>(where));
        auto group = MakeNode<TGroupNode>();
        for (int i = 0; i < 100'000; ++i)
            group->FdChildren.Add(MakeNode<TGroupNode>());
        const auto holder = MakeNode<TGroupNode>();
        const auto other = MakeNode<TGroupNode>();
        // A group that names the one around it weakly, as a script does.
        const auto nameAround = [](TGroupNode& around, TGroupNode& inner) {
            around.FdChildren.Add(&inner);
            inner.FdChildren.Add(&around);
            ASSERT_TRUE(inner.FdChildren.WeakItem(0));
        };
        auto& seventh = *NodeCast<TGroupNode>(group->FdChildren.Item(7));
        switch (where) {
        case TWeakItems::None: break;
        case TWeakItems::OtherGraph: nameAround(*other, *MakeNode<TGroupNode>()); break;
        case TWeakItems::SameGraph: nameAround(*holder, *MakeNode<TGroupNode>()); break;
        case TWeakItems::GoneFromBelow:
            seventh.FdChildren.Add(group);
            ASSERT_TRUE(seventh.FdChildren.WeakItem(0));
            seventh.FdChildren.Clear();
            break;
        }

        // A script swaps the children of a switch every frame, keeping those it took out.
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 200; ++frame) {
            holder->FdChildren.Add(group);
            holder->FdChildren.Remove(group.Get());
        }
        // Searching the subtree each time takes seconds; unlinking it alone, well under a millisecond.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        EXPECT_EQ(group->UseCount(), 1);
    }

    // Once weak items come and go, a list still holds again what no longer encloses it.
    {
        auto cycle = MakeNode<TGroupNode>();
        cycle->FdChildren.Add(Named("inner"));
        NodeCast<TGroupNode>(cycle->FdChildren.Item(0))->FdChildren.Add(cycle);
        const TNodeObserver freed(cycle.Get());
        cycle = nullptr;
        EXPECT_FALSE(freed);
    }
    const auto root = ModelFromText(ClassicFile("DEF T Transform { children DEF G Group { } }"));
    TX3DNode* transform = root->FdChildren.Item(0);
    TNodeRef inner = transform->Field("children").As<TMFNode>()->Item(0);
    TMFNode& innerChildren = NodeCast<TGroupNode>(inner.Get())->FdChildren;
    innerChildren.Add(transform);
    ASSERT_TRUE(innerChildren.WeakItem(0));
    root->FdChildren.Add(inner);
    transform->Field("children").As<TMFNode>()->Clear();
    EXPECT_FALSE(innerChildren.HasWeakItems());
}

TEST(NodeFields, AListBelowAFreedChildThatLivesOnDecidesAgain)
{
    // The group stands inside the transform only through the freed child, and is held by the root as well.
    const auto root = MakeNode<TGroupNode>();
    auto transform = MakeNode<TTransformNode>();
    root->FdChildren.Add(transform);
    auto child = MakeNode<TGroupNode>();
    transform->FdChildren.Add(child);
    const auto group = MakeNode<TGroupNode>();
    child->FdChildren.Add(group);
    root->FdChildren.Add(group);
    group->FdChildren.Add(transform);
    ASSERT_TRUE(group->FdChildren.WeakItem(0));

    const TNodeObserver freed(child.Get());
    child = nullptr;
    transform->FdChildren.Clear();
    EXPECT_FALSE(freed);
    EXPECT_FALSE(group->FdChildren.HasWeakItems());
    EXPECT_EQ(transform->UseCount(), 3);
}

TEST(NodeFields, AWeakItemDeepBelowAGroupUsedTwiceIsFoundFromEitherUse)
{
    // The transform holds two groups that both use the shared one, whose inner group names the transform weakly:
    // named while the shared group had both holders, or before the second one took it.
    for (const bool usedTwiceFirst : {true, false}) {
        SCOPED_TRACE(usedTwiceFirst);
        const auto root = MakeNode<TGroupNode>();
        const auto transform = MakeNode<TTransformNode>();
        root->FdChildren.Add(transform);
        const auto first = MakeNode<TGroupNode>();
        const auto second = MakeNode<TGroupNode>();
        transform->FdChildren.Add(first);
        transform->FdChildren.Add(second);
        const auto shared = MakeNode<TGroupNode>();
        const auto inner = MakeNode<TGroupNode>();
        shared->FdChildren.Add(inner);
        first->FdChildren.Add(shared);
        if (usedTwiceFirst)
            second->FdChildren.Add(shared);
        inner->FdChildren.Add(transform);
        ASSERT_TRUE(inner->FdChildren.WeakItem(0));
        if (!usedTwiceFirst)
            second->FdChildren.Add(shared);

        // A script moves both groups out of the transform, one after the other: the inner group stands inside it
        // through the second until that one goes too.
        for (const auto& moved : {first, second}) {
            root->FdChildren.Add(moved);
            transform->FdChildren.Remove(moved.Get());
        }
        EXPECT_FALSE(inner->FdChildren.WeakItem(0));
        EXPECT_EQ(transform->UseCount(), 3);
    }
}

TEST(NodeFields, AWeakItemOfAnInstancesSourceIsFoundBelowTheInstance)
{
    // The node of the file names the transform around the instance weakly: as it is read, or once it stands there.
    for (const bool read : {true, false}) {
        SCOPED_TRACE(read);
        const auto root =
            ModelFromText(ClassicFile(FormatDot("PROTO Ball [ inputOutput MFNode refs [] ] {{ Shape {{ }} }} "
                                                "DEF T Transform {{ children DEF B Ball {{ {} }} }}",
                                                read ? "refs USE T" : "")));
        auto& transform = FindNodeByName<TTransformNode>(*root, "T");
        TNodeRef ball = transform.FdChildren.Item(0);
        TMFNode& refs = *ball->PrototypeInstanceSourceNode()->Field("refs").As<TMFNode>();
        if (!read)
            refs.Add(&transform);
        ASSERT_TRUE(refs.WeakItem(0));

        // A script moves the ball out of the transform, which the ball's node then holds.
        root->FdChildren.Add(ball);
        transform.FdChildren.Clear();
        EXPECT_FALSE(refs.WeakItem(0));
        EXPECT_EQ(transform.UseCount(), 2);

        // Nothing holds itself, so the whole model is freed.
        const TNodeObserver kept(&transform);
        ball = nullptr;
        root->FdChildren.Clear();
        EXPECT_FALSE(kept);
    }
}

TEST(NodeFields, AReadDecidesItsOwnWeakItemsAtItsEndAndThoseOfOtherGraphsAtOnce)
{
    // A model that is shown: its group names the transform around it weakly.
    const auto shown = ModelFromText(ClassicFile("DEF T Transform { children DEF G Group { } }"));
    TX3DNode* transform = shown->FdChildren.Item(0);
    TMFNode& inner = *transform->Field("children").As<TMFNode>();
    const TNodeRef group = inner.Item(0);
    TMFNode& shownList = NodeCast<TGroupNode>(group.Get())->FdChildren;
    shownList.Add(transform);
    ASSERT_TRUE(shownList.WeakItem(0));

    const auto outer = MakeNode<TGroupNode>();
    const auto middle = MakeNode<TGroupNode>();
    const auto readInner = MakeNode<TGroupNode>();
    {
        // Another model is read meanwhile: its inner group names the outer one weakly, and then stands in it no more.
        const TGrowingGraph read;
        {
            // A file that the model names is read inside that read, and hands it what it made.
            const TGrowingGraph named;
            readInner->FdChildren.AddWeak(*outer);
        }
        middle->FdChildren.Add(readInner);
        outer->FdChildren.Add(middle);
        outer->FdChildren.Clear();

        // A script of the shown model moves the group out of the transform: that list decides now, and the read's
        // list waits for the read to end.
        shown->FdChildren.Add(group);
        inner.Clear();
        EXPECT_FALSE(shownList.HasWeakItems());
        EXPECT_EQ(transform->UseCount(), 2);
        EXPECT_TRUE(readInner->FdChildren.WeakItem(0));
    }
    EXPECT_FALSE(readInner->FdChildren.HasWeakItems());
    EXPECT_EQ(outer->UseCount(), 2);
}

TEST(NodeFields, AnInstanceEnclosesWhatItsOwnValuesHold)
{
    // The instance keeps the node of the file, whose field holds the transform, which uses the instance.
    auto root = ModelFromText(ClassicFile("PROTO Ball [ inputOutput MFNode refs [] ] { Shape { } } "
                                          "DEF B Ball { refs DEF T Transform { children USE B } } USE T"));
    TX3DNode* ball = root->FdChildren.Item(0);
    auto& transform = *NodeCast<TTransformNode>(root->FdChildren.Item(1));
    ASSERT_EQ(transform.FdChildren.Item(0), ball);
    EXPECT_TRUE(transform.FdChildren.WeakItem(0));

    // That holds whatever changes elsewhere, and a script that gives the transform the ball again makes no cycle.
    root->FdChildren.Add(Named("Other"));
    root->FdChildren.Delete(2);
    EXPECT_TRUE(transform.FdChildren.WeakItem(0));
    transform.AddChildren(TNodeRef(ball), true);
    EXPECT_TRUE(transform.FdChildren.WeakItem(1));
    EXPECT_EQ(ball->UseCount(), 1);

    const TNodeObserver keptBall(ball);
    const TNodeObserver keptTransform(&transform);
    root = nullptr;
    EXPECT_FALSE(keptBall);
    EXPECT_FALSE(keptTransform);
}

TEST(NodeFields, AGroupMovedInTwoStepsKeepsWhatItHolds)
{
    // A script takes the group out, which leaves W inside it, and then puts it into another group inside W, by an
    // addition or by a new value.
    for (const bool added : {true, false}) {
        const auto root = ModelFromText(ClassicFile("DEF W Group { children [ DEF X Group { children DEF C Group { "
                                                    "children DEF P Group { } } } DEF Y Group { } ] }"));
        const auto find = [&](std::string_view name) { return &FindNodeByName<TGroupNode>(*root, name); };
        TMFNode& inner = find("P")->FdChildren;
        inner.Add(find("W"));
        ASSERT_TRUE(inner.WeakItem(0));

        TNodeRef moved = find("C");
        find("X")->FdChildren.Remove(moved.Get());
        EXPECT_FALSE(inner.WeakItem(0));
        TMFNode& target = find("Y")->FdChildren;
        if (added)
            target.Add(moved);
        else
            target.SetValue({moved});
        EXPECT_FALSE(target.WeakItem(0));
        EXPECT_TRUE(inner.WeakItem(0));

        const TNodeObserver kept(moved.Get());
        moved = nullptr;
        EXPECT_TRUE(kept);
        EXPECT_EQ(find("W")->UseCount(), 1);
    }
}

TEST(NodeFields, AnyListHoldsWeaklyWhatEnclosesItAndWalksPassItOver)
{
    const auto root = ModelFromText(ClassicFile("DEF T Transform { children DEF G Group { } }"));
    TX3DNode* transform = root->FdChildren.Item(0);
    auto& group = *NodeCast<TGroupNode>(transform->Field("children").As<TMFNode>()->Item(0));

    // A route or a script gives the group the node around it.
    const TNodeRef other = Named("Other");
    group.FdChildren.AssignItems(std::vector<TX3DNode*>{transform, other.Get()});
    EXPECT_TRUE(group.FdChildren.WeakItem(0));
    EXPECT_EQ(transform->UseCount(), 1);
    const auto names = [](const TFieldNodes& nodes) {
        std::vector<std::string> found;
        for (const TX3DNode* node : nodes)
            found.emplace_back(node->X3DName());
        return found;
    };
    EXPECT_THAT(names(group.FdChildren.Nodes()), ElementsAre("T", "Other"));
    EXPECT_THAT(names(group.FdChildren.Children()), ElementsAre("Other"));
    // The walk of what is shown meets it, and must not go round again; the walks that own pass it over.
    std::vector<std::string> drawn;
    group.DirectEnumerateActive([&](TX3DNode& child) {
        drawn.emplace_back(child.X3DName());
        return false;
    });
    EXPECT_THAT(drawn, ElementsAre("T", "Other"));
    EXPECT_EQ(NodesCount(*root, TGroupNode::ClassInfo, TChildren::Active), 3u);
    EXPECT_EQ(NodesCount(*root, TTransformNode::ClassInfo, TChildren::Active), 1u);

    // So does every other way of putting a node into the list: an addChildren event, a replacement.
    group.FdChildren.Clear();
    group.AddChildren(TNodeRef(transform));
    group.FdChildren.Insert(0, other);
    group.FdChildren.Replace(0, transform);
    EXPECT_EQ(Describe(group.FdChildren), "T-1 T-1");
    EXPECT_TRUE(group.FdChildren.WeakItem(0));
    EXPECT_TRUE(group.FdChildren.WeakItem(1));
    group.FdChildren.Replace(1, other);
    EXPECT_FALSE(group.FdChildren.WeakItem(1));
    EXPECT_EQ(transform->UseCount(), 1);
}

TEST(NodeFields, WrongChildrenAreWarnedOfButKept)
{
    TCapturedWarnings warnings;
    const auto sensor = MakeNode<TLoadSensorNode>();
    EXPECT_TRUE(sensor->FdWatchList.ChildAllowed(MakeNode<TInlineLoadControlNode>().Get()));
    EXPECT_FALSE(sensor->FdWatchList.ChildAllowed(Named("").Get()));
    EXPECT_TRUE(sensor->FdMetadata.ChildAllowed(MakeNode<TMetadataSetNode>().Get()));

    sensor->FdMetadata.SetValue(Named(""));
    sensor->FdMetadata.WarningIfChildNotAllowed(sensor->FdMetadata.Value());
    EXPECT_THAT(warnings.Take(),
                ElementsAre("X3D: Node \"Group\" is not allowed in the field \"metadata\" of the node \"LoadSensor\""));
    EXPECT_NE(sensor->FdMetadata.Value(), nullptr);
    EXPECT_EQ(sensor->Metadata(), nullptr);
}

TEST(NodeFields, TheSceneHearsOfAReplacedShapePart)
{
    static const TFieldInfo info = {.Name = "part", .Type = TFieldType::SFNode, .Flags = {.ShapePart = true}};
    TRecordingScene scene;
    const auto node = scene.Make<TGroupNode>();
    TSFNode& part = node->AddCustomField(std::make_unique<TSFNode>(info));

    const TNodeRef a = Named("a");
    const TNodeRef b = Named("b");
    for (const TNodeRef& value : {a, a, b})
        part.Send(value);
    EXPECT_THAT(scene.MovedAssociations, ElementsAre(Pair(nullptr, a.Get()), Pair(a.Get(), b.Get())));
}

} // namespace
} // namespace tarn
