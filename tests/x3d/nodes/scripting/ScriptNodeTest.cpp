/*
 * Runs small scripts inside a script node and reads the output events they cause from a log. The
 * fixture declares one input and two outputs on a new node; a test sets the url, feeds the input
 * with a value and a time, and compares the text that comes back. Loading problems and failed runs
 * are checked as captured warnings.
 */
#include "x3d/nodes/scripting/ScriptNode.h"

#include "support/Warnings.h"
#include "x3d/Register.h"
#include "x3d/support/EventLog.h"
#include "x3d/support/RecordingScene.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct ScriptNode : testing::Test {
    ScriptNode() { RegisterX3D(); }

    TX3DEvent& Declare(TFieldType type, std::string_view name, bool input)
    {
        return *Script->AddCustomFieldOrEvent(CreateEvent(type, name, input)).AsEvent();
    }

    /// What the script sends when "in" gets a value at that time.
    std::string Feed(float value, double seconds)
    {
        In.Send(TSFFloat(value), {seconds});
        return Log.Take();
    }

    // The order of these members matters: the scene makes the node, the events are declared on
    // that node, and the log comes after them. Events that a test declares later are handed to the
    // log with Watch.
    TRecordingScene Scene;
    TCapturedWarnings Warnings;
    TNodePtr<TScriptNode> Script = Scene.Make<TScriptNode>();
    TX3DEvent& In = Declare(TFieldType::SFFloat, "in", true);
    TX3DEvent& First = Declare(TFieldType::SFFloat, "first", false);
    TX3DEvent& Second = Declare(TFieldType::SFString, "second", false);
    TEventLog Log{Script};
};

TEST_F(ScriptNode, IsInertUntilItsUrlGetsAnEventAndShutsDownBeforeTheNext)
{
    // SetValue stores the url without an event, so nothing is loaded until SetUrl sends the same
    // value again.
    Script->FdUrl.SetValue({"tarnscript:function in(v, t) first := v function shutdown(t) second := 'bye'"});
    EXPECT_EQ(Feed(1, 1), "");

    Script->SetUrl(Script->Url());
    // The old script's shutdown speaks first, then the entries are tried in turn. Three fail with
    // a warning each, and the fourth runs with its text unchanged by any url decoding.
    Script->SetUrl({"javascript:x", "tarnscript:function (", "data:image/png,x",
                    "tarnscript:\nfunction initialize(t) second := 'a#b %20 ../c?'"});
    EXPECT_EQ(Log.Take(), "second bye, second a#b %20 ../c?");
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("ECMAScript is not yet"),
                                             HasSubstr("Cannot load Script \"tarnscript:function (\": "),
                                             HasSubstr("MIME type not recognized")));

    Script->SetUrl({});
    EXPECT_FALSE(Script->Initialized());
    EXPECT_THAT(Warnings.Take(), ElementsAre("X3D: Script node ignored: no supported protocol found"));
}

TEST_F(ScriptNode, SendsOnlyAssignedVariablesAndEachOnceForATimeStamp)
{
    Script->SetUrl({"tarnscript:function in(v, t) first := v * 2"});
    EXPECT_EQ(Feed(1, 5), "first 2");
    EXPECT_EQ(Feed(2, 5), "");
    EXPECT_EQ(Feed(3, 6), "first 6");
    Script->ResetLastEventTimes();
    EXPECT_EQ(Feed(4, 1), "first 8");
}

TEST_F(ScriptNode, ALoopThroughTheScriptEnds)
{
    Script->SetUrl({"tarnscript:function in(v, t) first := v + 1; second := 'x'"});
    // Both outputs feed the input again at the same time. The 2 that comes back would give 3, but
    // an output sends once for a time stamp, so the loop stops.
    const TListener back(First, [&](const TX3DField& value, const TX3DTime& time) { In.Send(value, time); });
    const TListener again(Second, [&](const TX3DField&, const TX3DTime& time) { In.Send(TSFFloat(9), time); });
    EXPECT_EQ(Feed(1, 5), "first 2, second x");
}

TEST_F(ScriptNode, FieldsAreVariablesAndExposedOnesCallTheirFunction)
{
    auto& count = Script->AddCustomField(CreateField<TSFInt32>("count", false, 10));
    auto& flag = Script->AddCustomField(CreateField<TSFBool>("flag", true, false));
    Log.Watch(flag.EventOut());
    Log.Watch(Declare(TFieldType::SFVec3f, "vector", false));
    // Assigning flag calls its function once, which raises count from 10 to 11. The vector is
    // refused as soon as the url is set, and its assignment sends nothing.
    Script->SetUrl({"tarnscript:function in(v, t) flag := true; vector := 1 function flag(v, t) count := count + 1"});
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("not yet suitable to process values of type SFVec3f")));

    EXPECT_EQ(Feed(0, 1), "flag_changed TRUE");
    EXPECT_EQ(count.Value(), 11);
}

TEST_F(ScriptNode, AFailedRunSendsNothing)
{
    // Outputs leave only after a run succeeds, so the valid first assignment is lost with the
    // failing one.
    Script->SetUrl({"tarnscript:function in(v, t) first := 1; first := 'text'"});
    EXPECT_EQ(Feed(0, 1), "");
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Error when executing TarnScript: ")));
}

TEST_F(ScriptNode, ALoopThatNeverEndsStopsTheCallAndNotTheScene)
{
    // Doubling 0 gives 0 and never reaches 3, so the step limit ends the call. From 1 the loop
    // ends at 4, which shows that the same script still works afterwards.
    Script->SetUrl({"tarnscript:function in(v, t) first := 1; while(v < 3, v := v + v)  "
                    "function initialize(t) second := 'ready'"});
    EXPECT_EQ(Log.Take(), "second ready");
    EXPECT_EQ(Feed(0, 1), "");
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Error when executing TarnScript: TarnScript function \"in\" "
                                                       "was stopped after 20000000 steps")));
    EXPECT_EQ(Feed(1, 2), "first 1");
}

TEST_F(ScriptNode, MayBeReplacedByItsOwnOutput)
{
    Script->SetUrl({"tarnscript:function in(v, t) first := 1; second := 'old'"});
    // The script is replaced while the outputs of its finished run are still being sent, and
    // second must go out all the same.
    const TListener replace(First, [&](const TX3DField&, const TX3DTime&) { Script->SetUrl({"compiled:initialize"}); });
    EXPECT_EQ(Feed(0, 1), "first 1, second old");
    EXPECT_THAT(Scene.Handlers, ElementsAre("initialize"));
}

TEST_F(ScriptNode, ACompiledScriptNamesTheScenesHandlers)
{
    // A line with = maps a function to a handler of another name, and one without uses its own
    // name. No shutdown is listed, so ending the script adds no handler.
    Script->SetUrl({"compiled:\r\ninitialize=setUp\r\nin\r\n"});
    Feed(0, 1);
    Script->SetInitialized(false);
    EXPECT_THAT(Scene.Handlers, ElementsAre("setUp", "in"));
}

} // namespace
} // namespace tarn
