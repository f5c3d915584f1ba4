/*
 * Checks how grouping nodes change the traversal state seen below them, and how a group edits its
 * own children. Named probe nodes mark places in small graphs; a traversal copies the state at
 * each probe it reaches, and the tests look these copies up by name. A probe without an entry was
 * not reached. The last test works on a recording scene instead, whose list of changes starts
 * afresh each time it is taken.
 */
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/nodes/core/CoreNodes.h"
#include "x3d/nodes/grouping/GroupingNodes.h"
#include "x3d/nodes/networking/AnchorNode.h"
#include "x3d/nodes/pointingdevicesensor/TouchSensorNode.h"
#include "x3d/support/RecordingScene.h"

#include <map>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

template <class T = TGroupNode>
TNodePtr<T> Group(const TNodeRefs& children)
{
    auto group = MakeNode<T>();
    group->FdChildren.SetValue(children);
    return group;
}

TNodeRef Probe(std::string_view name)
{
    return MakeNode<TWorldInfoNode>(name);
}

// Copies the state, because the top of the stack changes as the traversal goes on. Probes in one
// graph need different names, or the later one overwrites the earlier.
std::map<std::string, TX3DGraphTraverseState> StatesAtProbes(TX3DNode& root)
{
    std::map<std::string, TX3DGraphTraverseState> states;
    Traverse(root, TWorldInfoNode::ClassInfo, [&](TX3DNode& node, auto& stack, auto) {
        states[node.X3DName()] = stack.Top();
        return TTraversal::Continue;
    });
    return states;
}

TEST(Grouping, ATransformMovesItsChildrenAndNotItsSiblings)
{
    const auto transform = Group<TTransformNode>({Group<TStaticGroupNode>({Probe("inside")})});
    transform->SetTranslation({10, 0, 0});
    transform->SetCenter({1, 0, 0});
    transform->SetScale({2, 2, 2});

    auto states = StatesAtProbes(*Group({transform, Probe("after")}));
    // Scaling works about the centre: (2, 1, 0) - (1, 0, 0) = (1, 1, 0), doubled to (2, 2, 0),
    // then centre and translation are added back: (13, 2, 0).
    EXPECT_THAT(states.at("inside").Transform().MultPoint(Vector3(2, 1, 0)), IsNear(Vector3(13, 2, 0)));
    EXPECT_THAT(states.at("after").Transform(), IsNear(TMatrix4::Identity()));
}

TEST(Grouping, ASwitchShowsOnlyAChoiceThatExists)
{
    const auto choice = Group<TSwitchNode>({Probe("0"), Probe("1")});
    for (const int index : {-1, 0, 1, 2}) {
        choice->SetWhichChoice(index);
        const auto states = StatesAtProbes(*choice);
        // The bool counts as 0 or 1, so -1 and 2 must reach no probe. The next check makes sure
        // that the single probe reached is the chosen one.
        EXPECT_EQ(states.size(), index == 0 || index == 1) << index;
        EXPECT_EQ(states.count(std::to_string(index)), states.size()) << index;
    }
}

TEST(Grouping, TheSensorsOfTheNearestGroupReachAllTheirSiblings)
{
    const TNodeRef first = MakeNode<TTouchSensorNode>(), last = MakeNode<TTouchSensorNode>();
    const TNodeRef own = MakeNode<TTouchSensorNode>();
    const auto anchor = Group<TAnchorNode>({Probe("linked"), own});
    const auto moved = Group<TTransformNode>({Probe("moved")});
    moved->SetTranslation({1, 2, 3});
    const auto root = Group({first, anchor, moved, last});

    auto states = StatesAtProbes(*root);
    // The anchor is itself a sensor for its content, and its list replaces the outer one: neither
    // first nor last is in it.
    EXPECT_THAT(states.at("linked").PointingDeviceSensors.Items(), ElementsAre(anchor.Get(), own.Get()));
    const TPointingDeviceSensorList& outer = states.at("moved").PointingDeviceSensors;
    // A group without sensors passes on the outer list. It already holds last, which stands after
    // this transform, so sensors are gathered before any child is entered.
    EXPECT_THAT(outer.Items(), ElementsAre(first.Get(), last.Get()));
    // The list keeps the transformation of the group that holds the sensors, without the (1, 2, 3)
    // of the transform below it.
    EXPECT_THAT(outer.Transformation().Transform, IsNear(TMatrix4::Identity()));
}

TEST(Grouping, EventsAddAndRemoveChildren)
{
    using TChange = TRecordingScene::TChange;
    TRecordingScene scene;
    const auto group = scene.Make<TGroupNode>();
    const TNodeRef a = Probe("a"), b = Probe("b");
    group->FdChildren.Add(a);

    group->EventAddChildren.Send({b, a, b});
    // Of b, a, b only one b is added: a is a child already and the second b is a duplicate. The
    // three nodes make a single change.
    EXPECT_THAT(group->FdChildren.Items(), ElementsAre(a.Get(), b.Get()));
    EXPECT_THAT(scene.TakeChanges(), ElementsAre(TChange("children", TX3DChange::chGroupChildrenAdd)));

    TCapturedWarnings warnings;
    group->EventRemoveChildren.Send({a, MakeNode<TMetadataSetNode>()});
    EXPECT_EQ(warnings.Take().size(), 1u);
    // The metadata node spoils the whole request: no change is reported, though a is a child that
    // could be removed.
    EXPECT_THAT(scene.TakeChanges(), IsEmpty());

    // As by a route from the group's own "children_changed".
    group->EventRemoveChildren.Send(group->FdChildren);
    // The value sent is the very list that is being emptied, so removal has to cope with its input
    // shrinking.
    EXPECT_EQ(group->FdChildren.Count(), 0u);
    EXPECT_EQ(scene.BeforeNodesFreeCount, 1);
    EXPECT_THAT(scene.TakeChanges(), ElementsAre(TChange("children", TX3DChange::chGroupChildren)));
}

} // namespace
} // namespace tarn
