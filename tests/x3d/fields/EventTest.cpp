/*
 * Sends values through fields and events and checks who hears them, in what order, and what the
 * scene is told. A value passes the node's IgnoresInput, is stored, reaches the node's received
 * hooks and then the listeners, while the recording scene notes real changes. Further tests cover
 * sends made from within a receiver: nested values, a node dropped midway and an endless echo. The
 * Blending tests send weighted partial values, which a field gathers until EndFrame settles them
 * into one value.
 */
#include "support/Warnings.h"
#include "x3d/fields/PartialSend.h"
#include "x3d/graph/NodeObserver.h"
#include "x3d/nodes/core/WorldInfoNode.h"
#include "x3d/nodes/grouping/GroupingNodes.h"
#include "x3d/nodes/time/TimeSensorNode.h"
#include "x3d/support/Listener.h"
#include "x3d/support/RecordingScene.h"

#include <gmock/gmock.h>

#include <deque>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;
using enum TX3DChange;

TEST(Events, SendOutsideASceneOnlyAssigns)
{
    const auto node = MakeNode<TTimeSensorNode>();
    // Both listeners fail the test when called, so the sends below must pass silently.
    const TListener loop(node->FdLoop.EventOut(), [](auto&, auto&) { ADD_FAILURE(); });
    const TListener time(node->EventTime, [](auto&, auto&) { ADD_FAILURE(); });

    node->SetLoop(true);
    node->EventTime.Send(1);
    EXPECT_TRUE(node->Loop());
}

TEST(Events, SendInASceneGoesOutAndReportsRealChanges)
{
    TRecordingScene scene;
    const auto node = scene.Make<TTransformNode>("Car");

    node->SetScale({2, 2, 2});
    node->FdBboxSize.Send({1, 1, 1});
    // The repeated value adds no second entry: bboxSize appears once in the changes below.
    node->FdBboxSize.Send({1, 1, 1});
    EXPECT_THAT(scene.TakeChanges(), ElementsAre(Pair("scale", chTransform), Pair("bboxSize", chVisibleNonGeometry)));

    std::vector<std::string> heard;
    // Attached after the sends above, so it hears just the one that follows.
    const TListener listener(node->FdScale.EventOut(), [&](const TX3DField& value, const TX3DTime& time) {
        heard.push_back(FormatDot("{} {} at {}", value.NiceName(), value.As<TSFVec3f>()->Value().X, time.PlusTicks));
    });
    // The scale is already 2, so listeners still get the event but the scene records no change.
    node->SetScale({2, 2, 2});
    EXPECT_THAT(heard, ElementsAre("Transform(Car).scale 2 at 2"));
    EXPECT_THAT(scene.TakeChanges(), IsEmpty());
}

TEST(Events, AnUnlinkedFieldLeavesItsInputToListeners)
{
    TRecordingScene scene;
    const auto node = scene.Make<TSwitchNode>();
    node->FdWhichChoice.SetExposedEventsLinked(false);

    int inputs = 0;
    const TListener listener(node->FdWhichChoice.EventIn(), [&](auto&, auto&) { ++inputs; });
    // With the link off, the input reaches EventIn listeners, but the value stays at -1 instead of
    // becoming 3.
    node->SetWhichChoice(3);
    EXPECT_EQ(inputs, 1);
    EXPECT_EQ(node->WhichChoice(), -1);
}

// Records the order of hook calls: a send to a field lands in FieldReceived, a send to a plain
// event in EventReceived. The test's listener writes to the same Calls, so one list shows the
// whole order.
class THookedNode : public TWorldInfoNode {
public:
    std::vector<std::string> Calls;

protected:
    void EventReceived(TX3DEvent& event, const TX3DField&, const TX3DTime&) override
    {
        Calls.emplace_back(event.X3DName());
    }
    void FieldReceived(TX3DField& field, const TX3DField&, const TX3DTime&) override
    {
        Calls.emplace_back(field.X3DName());
    }

    // Reads the value as a TSFFloat without a check, so this node must be sent single floats.
    bool IgnoresInput(TX3DField&, const TX3DField& value, const TX3DTime&) override
    {
        return value.As<TSFFloat>()->Value() < 0;
    }
};

TEST(Events, TheNodeHearsItsMembersBeforeTheListeners)
{
    TRecordingScene scene;
    const auto node = scene.Make<THookedNode>();
    TSFFloat& size = node->AddCustomField(CreateField<TSFFloat>("size", true, 1));
    TX3DEvent& go = *node->AddCustomFieldOrEvent(CreateEvent(TFieldType::SFFloat, "go", true)).AsEvent();

    size.Send(2);
    const TListener listener(size.EventOut(), [&](auto&, auto&) { node->Calls.push_back("listener"); });
    size.Send(3);
    // IgnoresInput refuses the negative value, so nothing is stored and neither the hook nor the
    // listener runs: size stays 3 and Calls gains no entry.
    size.Send(-1);
    go.Send(size);

    EXPECT_EQ(size.Value(), 3);
    EXPECT_THAT(node->Calls, ElementsAre("size", "size", "listener", "go"));
}

TEST(Events, NestedSendsKeepTheirOwnValues)
{
    const auto node = MakeNode<TTimeSensorNode>();
    std::vector<double> heard;
    // The send of 1 triggers a nested send of 2, which is heard in full before the outer call goes
    // on. The test for 1 stops the recursion, and reading the value after the nested send shows
    // that it is still 1, hence the order 2, 1.
    const TListener listener(node->EventTime, [&](const TX3DField& value, const TX3DTime& time) {
        if (value.As<TSFTime>()->Value() == 1)
            node->EventTime.Send(2, time);
        heard.push_back(value.As<TSFTime>()->Value());
    });

    // An explicit time lets the event go out although the node is in no scene; without one the
    // send would be silent.
    node->EventTime.Send(1, {});
    EXPECT_THAT(heard, ElementsAre(2, 1));
}

TEST(Events, AReceiverMayDropTheSendingNode)
{
    // The notifications capture nothing, so what they share with the test has to be static.
    static TNodePtr<TTimeSensorNode> holder;
    static bool aliveForTheSecond;
    holder = MakeNode<TTimeSensorNode>();
    const TNodeObserver<TTimeSensorNode> node(holder.Get());

    // Drops the one holding reference in the middle of the send. The node must still last until
    // the second notification has read its name through the value, and be freed once the send is
    // over, which the observer shows as it holds nothing.
    node->EventTime.AddNotification([](TX3DEvent&, const TX3DField&, const TX3DTime&) { holder = nullptr; });
    node->EventTime.AddNotification([](TX3DEvent&, const TX3DField& value, const TX3DTime&) {
        aliveForTheSecond = value.NiceName() == "TimeSensor.time";
    });
    node->EventTime.Send(1, {});

    EXPECT_TRUE(aliveForTheSecond);
    EXPECT_FALSE(node);
}

TEST(Events, AnEndlessCascadeIsCutOff)
{
    TCapturedWarnings warnings;
    const auto node = MakeNode<TTimeSensorNode>();
    // Answers every event with another send of the same value and time, so the recursion ends only
    // where the event code cuts it off, with a single warning.
    const TListener echo(node->EventTime, [&](auto& value, auto& time) { node->EventTime.Send(value, time); });

    node->EventTime.Send(1, {});
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("nested too deeply")));
}

// Plays the part of an animation player: partial sends collect in Sends during a frame, and
// EndFrame has the affected fields work out their blended value.
class Blending : public testing::Test {
protected:
    template <class TField>
    void SendPartial(TField& field, typename TField::TArgument value, float weight, bool ignore = false)
    {
        TField carrier(value);
        // The carrier dies with this call, while the TPartialSend lives on in Sends, since
        // EndFrame reads its AffectedFields.
        field.EventIn().SendTemporary(carrier, Scene.NextEventTime(),
                                      &Sends.emplace_back(TPartialSend{weight, ignore}));
    }

    void EndFrame()
    {
        // The exchange empties Sends before the loop, so the next frame starts with no old sends.
        for (const TPartialSend& send : std::exchange(Sends, {}))
            for (TX3DField* field : send.AffectedFields)
                field->InternalAffectedPartial();
    }

    TCapturedWarnings Warnings;
    TRecordingScene Scene;
    // A deque leaves earlier elements where they are when it grows, so references handed to
    // SendTemporary stay valid.
    std::deque<TPartialSend> Sends;
    // Members are built in this order: Node needs Scene, and Number refers to a field of Node.
    TNodePtr<TWorldInfoNode> Node = Scene.Make<TWorldInfoNode>();
    TSFFloat& Number = Node->AddCustomField(CreateField<TSFFloat>("number", true, 100));
};

TEST_F(Blending, WeightsMixTheValuesAndTheRestStaysWithTheResetValue)
{
    Number.InternalSaveResetValue();
    // Weights of 0.25 and 0.75 fill the whole: 8 * 0.25 + 4 * 0.75 = 5. Nothing is reported until
    // EndFrame, and then just one change.
    SendPartial(Number, 8, 0.25);
    SendPartial(Number, 4, 0.75);
    EXPECT_THAT(Scene.TakeChanges(), IsEmpty());
    EndFrame();
    EXPECT_FLOAT_EQ(Number.Value(), 5);
    EXPECT_EQ(Scene.TakeChanges().size(), 1);

    // Half the weight is left over and goes to the saved 100, not to the current 5: 0 * 0.5 + 100
    // * 0.5 = 50.
    SendPartial(Number, 0, 0.5);
    EndFrame();
    EXPECT_FLOAT_EQ(Number.Value(), 50);

    Number.InternalRestoreSaveValue();
    EXPECT_EQ(Number.Value(), 100);
    EXPECT_THAT(Warnings.Take(), IsEmpty());
}

TEST_F(Blending, WarnsOfAMissingResetValueAndOfTooMuchWeight)
{
    // The weights sum to 1.2, so the reset value gets 1 - 1.2 = -0.2 of 100, which is -20. No
    // reset value was saved, so the field takes its current one and warns.
    SendPartial(Number, 0, 0.6f);
    SendPartial(Number, 0, 0.6f);
    EndFrame();
    EXPECT_NEAR(Number.Value(), -20, 0.001);
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Initializing field \"WorldInfo.number\" reset value"),
                                             HasSubstr("the partials sum in > 1: 1.20 on field")));
}

TEST_F(Blending, APlainValueEndsIt)
{
    SendPartial(Number, 0, 0.5);
    // A plain send discards the pending blend, so EndFrame leaves 7 rather than mixing to 50.
    Number.Send(7);
    EndFrame();
    EXPECT_EQ(Number.Value(), 7);
}

TEST_F(Blending, AFieldThatCannotBlendTakesOrIgnoresTheValue)
{
    TSFBool& flag = Node->AddCustomField(CreateField<TSFBool>("flag", true, false));
    // A bool has no values in between. With the ignore flag set the partial is dropped; without it
    // the value is taken whole at once, with no EndFrame needed.
    SendPartial(flag, true, 0.5, true);
    EXPECT_FALSE(flag.Value());

    SendPartial(flag, true, 0.5);
    EXPECT_TRUE(flag.Value());
    EXPECT_EQ(Scene.TakeChanges().size(), 1);
}

TEST_F(Blending, ZeroWeightsAndListsOfTwoLengthsAreNotMixed)
{
    // Weights that sum to zero leave the field at 100.
    SendPartial(Number, 1, 0);
    SendPartial(Number, 2, 0);
    TMFFloat& list = Node->AddCustomField(CreateField<TMFFloat>("list", true, {1}));
    // Lists of two and three items cannot be mixed item by item, so the later list is taken whole,
    // without its weight.
    SendPartial(list, {1, 2}, 0.5);
    SendPartial(list, {3, 4, 5}, 0.5);
    EndFrame();

    EXPECT_EQ(Number.Value(), 100);
    EXPECT_THAT(list.Items(), ElementsAre(3, 4, 5));
}

} // namespace
} // namespace tarn
