/*
 * Checks what sequencers and triggers send in answer to their inputs. Answer feeds values to one
 * input and returns the log of the node's events as text, so the order of events is checked along
 * with their values. A sequencer remembers its current key between calls, which makes the order of
 * the calls within a test matter.
 */
#include "support/Warnings.h"
#include "x3d/nodes/eventutilities/Sequencers.h"
#include "x3d/nodes/eventutilities/Triggers.h"
#include "x3d/support/EventLog.h"
#include "x3d/support/RecordingScene.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

/// What the node sends when one of its inputs gets these values in turn.
template <class TField>
std::string Answer(TTypedEvent<TField>& input, std::initializer_list<typename TField::TArgument> values)
{
    // The log must exist before the first value is sent. All values carry time 7, which a time
    // trigger passes on.
    TEventLog log(input.ParentNode());
    for (const auto& value : values)
        input.Send(value, {7, 0});
    return log.Take();
}

TNodePtr<TIntegerSequencerNode> Sequencer()
{
    auto node = MakeNode<TIntegerSequencerNode>();
    node->SetKey({0, 0.5, 1});
    node->SetKeyValue({10, 20, 30});
    return node;
}

TEST(Sequencers, SendWhenAFractionSelectsAnotherKey)
{
    const auto node = Sequencer();
    // 0.2 selects key 0 and sends 10, 0.5 sends 20, 0.7 stays on the same key and is silent, 1
    // sends 30, and -3 is held at the first key.
    EXPECT_EQ(Answer(node->EventSet_fraction, {0.2, 0.5, 0.7, 1, -3}),
              "value_changed 10, value_changed 20, value_changed 30, value_changed 10");
    node->SetForceContinuousValue_changed(true);
    // The key is still the first, but a forced sequencer sends its value again.
    EXPECT_EQ(Answer(node->EventSet_fraction, {0.1}), "value_changed 10");
}

TEST(Sequencers, StepsWrapAroundEvenAfterTheKeysShrank)
{
    // FALSE does not step. The first step of a new sequencer lands on the first key, and a step
    // back from there lands on the last.
    EXPECT_EQ(Answer(Sequencer()->EventNext, {false, true, true}), "value_changed 10, value_changed 20");

    const auto node = Sequencer();
    EXPECT_EQ(Answer(node->EventPrevious, {true}), "value_changed 30");
    EXPECT_EQ(Answer(node->EventNext, {true}), "value_changed 10");
    EXPECT_EQ(Answer(node->EventPrevious, {true}), "value_changed 30");
    // The current key is index 2, which no longer exists once two keys are left. The next step has
    // to start over at index 0 and not read past the end.
    node->SetKey({0, 1});
    node->SetKeyValue({1, 2});
    EXPECT_EQ(Answer(node->EventNext, {true}), "value_changed 1");
}

TEST(Sequencers, AKeyWithoutAValueSendsNothing)
{
    TCapturedWarnings warnings;
    const auto node = MakeNode<TBooleanSequencerNode>();
    node->SetKey({0, 1});
    node->SetKeyValue({true});

    // Fraction 1 selects index 1, which has no value, so nothing is sent. The sizes are compared
    // for each fraction, hence two warnings.
    EXPECT_EQ(Answer(node->EventSet_fraction, {0, 1}), "value_changed TRUE");
    const auto warning = "VRML/X3D: BooleanSequencer node: key and keyValue fields should have the same size";
    EXPECT_THAT(warnings.Take(), testing::ElementsAre(warning, warning));
}

TEST(Triggers, AnswerTheirInputs)
{
    EXPECT_EQ(Answer(MakeNode<TBooleanFilterNode>()->EventSet_boolean, {false, true}),
              "inputFalse FALSE, inputNegate TRUE, inputTrue TRUE, inputNegate FALSE");
    EXPECT_EQ(Answer(MakeNode<TBooleanTriggerNode>()->EventSet_triggerTime, {0}), "triggerTrue TRUE");
    // FALSE triggers as well: the arrival of the event counts here, not its value.
    EXPECT_EQ(Answer(MakeNode<TIntegerTriggerNode>()->EventSet_boolean, {false}), "triggerValue -1");
    EXPECT_EQ(Answer(MakeNode<TTimeTriggerNode>()->EventSet_boolean, {false}), "triggerTime 7");

    TRecordingScene scene;
    const auto toggle = scene.Make<TBooleanToggleNode>();
    TEventLog log(toggle);
    // The change of toggle goes out through the event of the field, so that event is watched
    // separately. FALSE leaves the toggle alone, and each TRUE flips it.
    log.Watch(toggle->FdToggle.EventOut());
    Answer(toggle->EventSet_boolean, {true, false, true});
    EXPECT_EQ(log.Take(), "toggle_changed TRUE, toggle_changed FALSE");
}

TEST(Triggers, AValueTriggerSendsItsDeclaredExposedFields)
{
    const auto node = MakeNode<TValueTriggerNode>();
    // This field is not exposed, so it has no output to send through and must not show up in the
    // log.
    node->AddCustomField(CreateField<TSFInt32>("hidden", false, 1));
    TEventLog log(node);
    log.Watch(node->AddCustomField(CreateField<TSFString>("text", true, "hello")).EventOut());
    // The node's own enabled field is exposed too, and is watched to show that a trigger does not
    // send it.
    log.Watch(node->FdEnabled.EventOut());

    Answer(node->EventTrigger, {false, true});
    node->SetEnabled(false);
    Answer(node->EventTrigger, {true});
    EXPECT_EQ(log.Take(), "text_changed hello");
}

} // namespace
} // namespace tarn
