#include "base/Guards.h"
#include "scene/core/SceneFixture.h"
#include "script/ScriptLoopBudget.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/grouping/SwitchNode.h"

namespace tarn {
namespace {

using testing::HasSubstr;

/// A script that tells by the choice of the Switch "Lamp" which of its functions ran last: 1 for "initialize", 2 when
/// the TimeSensor "Clock" begins a cycle at the time 1, and 3 for "shutdown". The Group "Holder" holds it.
const std::string LampAndScript = R"(
DEF Lamp Switch { whichChoice -1 }
DEF Clock TimeSensor { cycleInterval 1 startTime 1 }
DEF Holder Group { children DEF S Script {
    inputOnly SFTime tick
    outputOnly SFInt32 phase
    url "tarnscript:
function initialize(t) phase := 1
function tick(value, t) phase := 2
function shutdown(t) phase := 3"
} }
ROUTE Clock.cycleTime TO S.tick
ROUTE S.phase TO Lamp.set_whichChoice
)";

struct SceneScriptsTest : TLiveSceneTest {
    int32_t Phase() { return Lamp->WhichChoice(); }

    void LoadLampAndScript()
    {
        Load(LampAndScript);
        Lamp = &Scene.Node<TSwitchNode>("Lamp");
    }

    TNodePtr<TSwitchNode> Lamp;
};

TEST_F(SceneScriptsTest, AScriptOfTheModelRunsFromItsLoadUntilTheModelGoes)
{
    LoadLampAndScript();
    EXPECT_EQ(Phase(), 1);
    Scene.IncreaseTime(1.5);
    EXPECT_EQ(Phase(), 2);

    Load(UnitBox);
    EXPECT_EQ(Phase(), 3);
}

TEST_F(SceneScriptsTest, AScriptWaitsForTheEventsOfItsSceneAndStopsWithThem)
{
    Scene.SetProcessEvents(false);
    LoadLampAndScript();
    EXPECT_EQ(Phase(), -1);

    Scene.SetProcessEvents(true);
    EXPECT_EQ(Phase(), 1);
    Scene.SetProcessEvents(false);
    EXPECT_EQ(Phase(), 3);
    Scene.SetProcessEvents(true);
    EXPECT_EQ(Phase(), 1);
}

TEST_F(SceneScriptsTest, AScriptThatLeavesTheGraphShutsDown)
{
    LoadLampAndScript();
    TGroupNode& holder = Scene.Node<TGroupNode>("Holder");
    holder.RemoveChildren(holder.FdChildren.Item(0));
    EXPECT_EQ(Phase(), 3);
    Scene.IncreaseTime(1.5);
    EXPECT_EQ(Phase(), 3);
}

TEST_F(SceneScriptsTest, EachScriptIsInitializedBeforeTheEventsOfTheLoadReachIt)
{
    // "Late" counts its events from its "initialize" on: the binding of the Viewpoint, then what "Early", which comes
    // first in the file, sends from its own "initialize". Their sum, 2, chooses the last child of the Switch.
    Load(R"(
DEF Lamp Switch { whichChoice -1 }
DEF Early Script {
    outputOnly SFInt32 hello
    url "tarnscript:
function initialize(t) hello := 1"
}
DEF View Viewpoint { }
DEF Late Script {
    inputOnly SFInt32 hello
    inputOnly SFBool bound
    outputOnly SFInt32 heard
    initializeOnly SFInt32 count 5
    url "tarnscript:
function initialize(t) count := 0
function hello(value, t) count := count + value; heard := count
function bound(value, t) count := count + 1; heard := count"
}
ROUTE Early.hello TO Late.hello
ROUTE View.isBound TO Late.bound
ROUTE Late.heard TO Lamp.set_whichChoice
)");
    EXPECT_EQ(Scene.Node<TSwitchNode>("Lamp").WhichChoice(), 2);
}

TEST_F(SceneScriptsTest, TheScriptsOfAModelTakeABoundedTimeTogetherAtItsLoad)
{
    // Each of them alone would take as long as a script may; once two have, the others may take only a little each,
    // and once fifty of those have, less still: however many there are, they take little more than reading them.
    const TScopedValue fewSteps(ScriptMaxSteps, uint64_t{100'000});
    std::string statements;
    for (int i = 0; i < 100; ++i)
        statements += "DEF Endless" + std::to_string(i) +
                      " Script { url \"tarnscript:\nfunction initialize(t) while(true, 0)\" }\n";
    Load(statements);
    const std::vector<std::string> warnings = Warnings.Take();
    ASSERT_EQ(warnings.size(), 100u);
    EXPECT_THAT(warnings[1], HasSubstr("Script(Endless1): Error when executing TarnScript: TarnScript function "
                                       "\"initialize\" was stopped after 100000 steps, as it might never end"));
    EXPECT_THAT(warnings[19], HasSubstr("Script(Endless19): Error when executing TarnScript: TarnScript function "
                                        "\"initialize\" was stopped after 2000 steps, as it might never end and the "
                                        "scripts that a model starts had taken more than 200000 steps together"));
    EXPECT_THAT(warnings[51], HasSubstr("Script(Endless51): Error when executing TarnScript: TarnScript function "
                                        "\"initialize\" was stopped after 2000 steps"));
    EXPECT_THAT(warnings[52], HasSubstr("Script(Endless52): Error when executing TarnScript: TarnScript function "
                                        "\"initialize\" was stopped after 5 steps"));
    EXPECT_THAT(warnings[99], HasSubstr("Script(Endless99): Error when executing TarnScript: TarnScript function "
                                        "\"initialize\" was stopped after 5 steps"));
}

TEST_F(SceneScriptsTest, AScriptWithinItsOwnBoundAnswersItsEventsWhateverTheOthersTook)
{
    // Three scripts that each take most of what one may at their start, and more than the load's bound together.
    const TScopedValue fewSteps(ScriptMaxSteps, uint64_t{100'000});
    std::string statements;
    for (int i = 0; i < 3; ++i)
        statements += "Script { initializeOnly SFInt32 i 0 url \"tarnscript:\n"
                      "function initialize(t) for(i, 1, 70000, 0)\" }\n";
    Load(statements + LampAndScript);
    Lamp = &Scene.Node<TSwitchNode>("Lamp");
    EXPECT_EQ(Phase(), 1);
    Scene.IncreaseTime(1.5);
    EXPECT_EQ(Phase(), 2);
}

TEST_F(SceneScriptsTest, AScriptOfAnotherLanguageIsOneWarning)
{
    Load(R"(Script { url "ecmascript: function initialize() { }" })");
    ExpectWarning("ECMAScript is not yet implemented");
}

} // namespace
} // namespace tarn
