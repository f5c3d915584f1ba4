/*
 * Exercises the node base through concrete node classes: finding and listing members, state held
 * per member, parents, scene registration and destruction. Several tests watch a node through an
 * observer, which does not keep it alive, and so can tell when the last owner has let go. Others
 * compare two nodes of one class to show that a change made to one member does not reach its
 * counterpart in the other.
 */
#include "math/Box.h"
#include "support/Errors.h"
#include "x3d/Errors.h"
#include "x3d/graph/NodeObserver.h"
#include "x3d/nodes/core/CoreNodes.h"
#include "x3d/nodes/grouping/GroupingNodes.h"
#include "x3d/nodes/networking/NetworkingNodes.h"
#include "x3d/nodes/time/TimeSensorNode.h"
#include "x3d/support/Listener.h"
#include "x3d/support/RecordingScene.h"

namespace tarn {
namespace {

using testing::ElementsAre;

template <class TRange>
std::string NamesOf(const TRange& members)
{
    std::string names;
    for (const TX3DFieldOrEvent& member : members)
        names.append(member.X3DName()).append(" ");
    return names;
}

TEST(Node, ListsInheritedMembersFirstAndAddedOnesLast)
{
    const auto node = MakeNode<TSwitchNode>();
    // Both calls append a member, but the custom one also marks it as an interface declaration,
    // which the checks on "extra" and "done" tell apart.
    node->AddCustomFieldOrEvent(CreateField(TFieldType::MFNode, "extra"));
    node->AddFieldOrEvent(CreateEvent(TFieldType::MFNode, "done", false));

    EXPECT_EQ(NamesOf(node->Fields()), "metadata children bboxCenter bboxSize visible bboxDisplay whichChoice extra ");
    // Events belonging to exposed fields, such as set_children, are not in this list, though they
    // can be found by name.
    EXPECT_EQ(NamesOf(node->Events()), "addChildren removeChildren done ");
    EXPECT_EQ(NamesOf(node->MFNodeFields()), "children extra ");
    EXPECT_TRUE(node->Field("extra").IsInterfaceDeclaration());
    EXPECT_FALSE(node->AnyEvent("done").IsInterfaceDeclaration());
    for (const TX3DField& field : node->Fields())
        EXPECT_EQ(field.ParentNode(), node.Get());
}

TEST(Node, FindsMembersByAnyOfTheirNames)
{
    const auto node = MakeNode<TSwitchNode>("S");
    // Switch accepts "choice" as another name for its children, and version 2.0 uses it. Group has
    // the same field without that name.
    EXPECT_EQ(node->FindField("choice"), &node->FdChildren);
    EXPECT_EQ(MakeNode<TGroupNode>()->FindField("choice"), nullptr);
    EXPECT_EQ(node->FdChildren.NameForVersion({2, 0}), "choice");
    EXPECT_EQ(node->FdChildren.NameForVersion({3, 0}), "children");

    // The older name leads to the input event of the children field, which still reports itself
    // under its main name.
    TX3DEvent& input = node->AnyEvent("set_choice");
    EXPECT_EQ(input.NiceName(), "Switch(S).set_children");
    EXPECT_EQ(input.NameForVersion({2, 0}), "set_choice");
    EXPECT_TRUE(node->FieldOrEvent("children_changed").IsName("choice_changed"));
    EXPECT_EQ(node->FieldSetByEvent(input), &node->FdChildren);
    EXPECT_EQ(node->FieldSendingEvent(input), nullptr);

    // A bare prefix matches nothing, bboxSize has no events of its own to find, and case matters.
    for (const std::string_view missing : {"", "set_", "set_bboxSize", "bboxSize_changed", "Children"})
        EXPECT_EQ(node->FindFieldOrEvent(missing), nullptr) << missing;
    EXPECT_ERROR(node->Field("set_choice"), EX3DNotFound, "Cannot find field \"set_choice\" on node \"Switch(S)\"");
}

TEST(Node, FindsTheFirstOfManyAddedMembers)
{
    const auto node = MakeNode<TGroupNode>();
    // Each name is added twice, so f3 holds 3 and then 53, and the lookup must return the earlier
    // field. A hundred members also make the lookup work on more than a handful.
    for (int i = 0; i < 100; ++i)
        node->AddCustomField(CreateField<TSFInt32>(FormatDot("f{}", i % 50), false, i));

    EXPECT_EQ(node->Field("f3").As<TSFInt32>()->Value(), 3);
    EXPECT_EQ(node->Field("f49").As<TSFInt32>()->Value(), 49);
}

TEST(Node, WhatOneNodeChangesInAMemberStaysItsOwn)
{
    const auto source = MakeNode<TTransformNode>();
    source->FdScale.IsClauseNamesAdd("size");
    EXPECT_TRUE(source->FdScale.EqualsDefaultValue());
    source->FdScale.EventIn().IsClauseNamesAdd("resize");
    source->FdScale.SetPositionInParent(4);
    source->FdScale.SetValue({2, 2, 2});
    // The value 2 becomes this field's own default, so it equals its default here while a new node
    // still starts from 1.
    source->FdScale.AssignDefaultValueFromValue();
    source->FdScale.SetChangeAlways(TX3DChange::chEverything);

    const auto copy = MakeNode<TTransformNode>();
    EXPECT_EQ(copy->Scale(), TVector3(1, 1, 1));
    EXPECT_EQ(copy->FdScale.ChangeAlways(), TX3DChange::chTransform);

    // Assign brings over the default, position and IS names, including those on the input event,
    // but the event must belong to the copy and not to the source.
    copy->FdScale.Assign(source->FdScale);
    EXPECT_TRUE(copy->FdScale.EqualsDefaultValue());
    EXPECT_EQ(copy->FdScale.PositionInParent(), 4);
    EXPECT_EQ(copy->FdScale.IsClauseNames()[0], "size");
    EXPECT_EQ(copy->FdScale.EventIn().IsClauseNames()[0], "resize");
    EXPECT_EQ(copy->FdScale.EventIn().ParentNode(), copy.Get());
}

TEST(Node, TakingItsIsClausesKeepsWhatAMemberHoldsOfItsOwn)
{
    // Give puts one kind of state on a fresh node, and Kept tells whether it survived the taking
    // of the IS names.
    struct TCase {
        std::string_view Name;
        std::function<void(TTransformNode&)> Give;
        std::function<bool(TTransformNode&)> Kept;
    };
    int heard = 0;
    // Declared outside the cases because one lambda creates the listener and another drops it,
    // before the node it listens to is freed at the end of the round.
    std::unique_ptr<TListener> listener;
    const std::vector<TCase> cases = {
        {"nothing else", [](auto&) {}, [](TTransformNode& node) { return !node.FdScale.EqualsDefaultValue(); }},
        {"own default", [](TTransformNode& node) { node.FdScale.AssignDefaultValueFromValue(); },
         [](TTransformNode& node) { return node.FdScale.EqualsDefaultValue(); }},
        {"no default", [](TTransformNode& node) { node.FdScale.UnassignDefaultValue(); },
         [](TTransformNode& node) { return !node.FdScale.DefaultValue(); }},
        {"change", [](TTransformNode& node) { node.FdScale.SetChangeAlways(TX3DChange::chEverything); },
         [](TTransformNode& node) { return node.FdScale.ChangeAlways() == TX3DChange::chEverything; }},
        {"unlinked events", [](TTransformNode& node) { node.FdScale.SetExposedEventsLinked(false); },
         [](TTransformNode& node) { return !node.FdScale.ExposedEventsLinked(); }},
        {"event", [](TTransformNode& node) { node.FdScale.EventOut(); },
         [](TTransformNode& node) { return node.FdScale.ExistingExposedEvent(false) != nullptr; }},
        {"weak link", [](TTransformNode& node) { node.FdMetadata.SetWeakLink(true); },
         [](TTransformNode& node) { return node.FdMetadata.WeakLink(); }},
        {"listener",
         [&](TTransformNode& node) {
             listener = std::make_unique<TListener>(node.EventAddChildren, [&](auto&, auto&) { ++heard; });
         },
         [&](TTransformNode& node) {
             node.EventAddChildren.Send(TMFNode(), TX3DTime{1, 0});
             listener.reset();
             return heard == 1;
         }},
    };
    for (const TCase& each : cases) {
        const auto node = MakeNode<TTransformNode>("T");
        node->SetScale({2, 2, 2});
        each.Give(*node);
        // Every case goes through a plain value field, a node field and an event, so the names are
        // added and taken on members that hold the given state and on members that do not.
        for (TX3DFieldOrEvent* member :
             std::initializer_list<TX3DFieldOrEvent*>{&node->FdScale, &node->FdMetadata, &node->EventAddChildren}) {
            member->IsClauseNamesAdd("outer");
            // Taking returns the names and leaves the member with none, without detaching it from
            // its node.
            EXPECT_THAT(member->TakeIsClauseNames(), ElementsAre("outer")) << each.Name;
            EXPECT_TRUE(member->IsClauseNames().empty()) << each.Name;
            EXPECT_EQ(member->ParentNode(), node.Get()) << each.Name;
        }
        EXPECT_TRUE(each.Kept(*node)) << each.Name;
        EXPECT_EQ(node->Scale(), TVector3(2, 2, 2)) << each.Name;
        EXPECT_EQ(node->FdScale.NiceName(), "Transform(T).scale") << each.Name;
    }
}

TEST(Node, DeclaresItsBoxByCenterAndSize)
{
    const auto group = MakeNode<TGroupNode>();
    EXPECT_TRUE(group->BBox().IsEmpty());

    group->SetBBox(TBox3D::FromCenterSize({1, 2, 3}, {2, 4, 6}));
    EXPECT_EQ(group->BboxCenter(), TVector3(1, 2, 3));
    EXPECT_EQ(group->BBox().Size(), TVector3(2, 4, 6));
}

TEST(Node, ListsExtensionFieldsThatAreInUse)
{
    const auto sensor = MakeNode<TTimeSensorNode>();
    // The loop field is changed as well but is not an extension, so it must stay out of the list.
    sensor->SetLoop(true);
    sensor->SetFractionIncreasing(false);

    std::vector<std::string> names;
    sensor->GetExtensions(names);
    EXPECT_THAT(names, ElementsAre("TimeSensor.fractionIncreasing"));
}

TEST(Node, ResolvesPathsAgainstItsBaseUrl)
{
    const auto node = MakeNode<TGroupNode>("", "file:///models/car.x3d");
    EXPECT_EQ(MakeNode<TGroupNode>("", "file:///other.x3d")->BaseUrl(), "file:///other.x3d");
    // The path replaces car.x3d in the base, and its leading slashes lead neither to the root nor
    // to another host.
    EXPECT_EQ(node->PathFromBaseUrl("//paint.png"), "file:///models/paint.png");
}

TEST(Node, IsRemovedFromEveryKindOfParent)
{
    const auto group = MakeNode<TGroupNode>();
    const auto inlined = MakeNode<TInlineNode>();
    inlined->VRML1ChildAdd(MakeNode<TMetadataSetNode>());
    // The inline is the sole owner at this point, and the observer adds no ownership.
    const TNodeObserver child(inlined->VRML1Children()[0]);
    // The child is held twice here and once as metadata. Parent fields are counted per reference,
    // hence 3, and the VRML 1 parent is kept in a separate list.
    group->FdChildren.SetValue({child.Get(), child.Get()});
    group->FdMetadata.SetValue(child.Get());

    EXPECT_THAT(child->VRML1Parents(), ElementsAre(inlined.Get()));
    EXPECT_EQ(child->ParentFields().size(), 3);
    EXPECT_ERROR(group->VRML1ChildAdd(child.Get()), ECheckFailed,
                 "Node \"Group\" is not allowed to have child node of type MetadataSet");

    // This drops the last owners too, so the child is freed and the observer turns empty.
    child->RemoveFromAllParents();
    EXPECT_FALSE(child);
    // The callback stops at the first node it meets by returning true, so false means the group
    // has no nodes left.
    EXPECT_FALSE(group->DirectEnumerateAll([](TX3DNode&) { return true; }));
    EXPECT_TRUE(inlined->VRML1Children().empty());
}

TEST(Node, IsWholeDuringItsDestructionNotifications)
{
    // Static storage lets the lambda write here without capturing.
    static std::string seen;
    auto node = MakeNode<TSwitchNode>("S");
    node->AddDestructionNotification([](TX3DNode& dying) {
        // Taking and releasing a reference during the notification must not start a second
        // destruction. A new observer is refused, since it would outlast the node it watches.
        const TNodeRef brieflyHeld = &dying;
        seen = brieflyHeld->NiceName();
        EXPECT_ERROR(TNodeObserver<TX3DNode>{&dying}, EError, "it is too late now");
    });

    node = nullptr;
    EXPECT_EQ(seen, "Switch(S)");
}

TEST(Node, DeepAndMuchSharedGraphsAreUnregisteredAndFreed)
{
    TRecordingScene scene;
    auto top = scene.Make<TGroupNode>();
    const TNodeObserver bottom(top.Get());
    // Each level holds the one below twice, so the paths to the bottom double with every level.
    // Unregistering must visit a node once and not once per path, and a call nested per level
    // could exhaust the stack at this depth.
    for (int i = 0; i < 100'000; ++i) {
        const auto parent = scene.Make<TGroupNode>();
        parent->FdChildren.SetValue({top, top});
        top = parent;
    }

    top->UnregisterScene();
    // Checked before the top is released, because that frees the whole chain, bottom included.
    EXPECT_EQ(bottom->Scene(), nullptr);
    top = nullptr;
    EXPECT_FALSE(bottom);
}

} // namespace
} // namespace tarn
