/*
 * Checks how log lines and warnings reach the log file, the recent lines kept in memory and the
 * listeners. Warnings may be held back and then said or dropped. Tests that start the log do so in
 * a child process, whose settings and open files do not reach the parent, and the parent then
 * reads the files that the child left.
 */
#include "base/Log.h"

#include "support/TemporaryFolder.h"
#include "support/Warnings.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using namespace testing;

/// The log starts once in a process, so each start is tried in a child.
void InChildProcess(const std::function<void()>& action)
{
    // Without an early end the child would go on with the rest of the tests. _exit also skips the
    // exit handlers. Any crash or other exit code fails the test.
    EXPECT_EXIT((action(), _exit(0)), ExitedWithCode(0), "");
}

TEST(Log, WarningsGoToTheLogAndToListeners)
{
    const TCapturedWarnings warnings;
    TSaidOnce once;
    WritelnWarningOnce(once, "once");
    WritelnWarningOnce(once, "once");
    WritelnWarning("Texture", "{} is missing", "a.png");
    WritelnLogMultiline("Shader", "a\nb\n");

    EXPECT_THAT(warnings.Texts(), ElementsAre("once", "Texture: a.png is missing"));
    // The newest entry comes first, so index 0 is the shader block, written last.
    const std::vector<std::string> last = LastLog();
    EXPECT_EQ(last[0], "-------------------- Shader begin\na\nb\n-------------------- Shader end\n");
    EXPECT_EQ(last[1], "Warning: Texture: a.png is missing\n");
    EXPECT_EQ(last[2], "Warning: once\n");

    // What it was about has changed: it is said again.
    once.Reset();
    WritelnWarningOnce(once, "once");
    EXPECT_THAT(warnings.Texts(), ElementsAre("once", "Texture: a.png is missing", "once"));
}

TEST(Log, HeldWarningsAreSaidInOrderOrNotAtAll)
{
    // The records of what a warning that goes unsaid said once are undone, so that it is said when it comes again.
    const TCapturedWarnings warnings;
    std::string undone;
    {
        THeldWarnings held;
        for (const char* text : {"a", "b", "c"}) {
            // The record belongs to the warning that follows it, so it has to be made first.
            THeldWarnings::OnUnsaid([&, text] { undone += text; });
            WritelnWarning(text);
        }
        EXPECT_EQ(THeldWarnings::HeldCount(), 3u);
        EXPECT_THAT(warnings.Texts(), IsEmpty());
        // Lets a and b out. The end of the block then drops c and runs its record, so undone
        // becomes "c".
        held.Say(2);
    }
    EXPECT_EQ(undone, "c");
    {
        THeldWarnings dropped;
        THeldWarnings::OnUnsaid([&] { undone += "d"; });
        WritelnWarning("d");
    }
    EXPECT_EQ(undone, "cd");
    // Nothing holds warnings any more, so this one goes straight to the listeners.
    WritelnWarning("e");
    EXPECT_THAT(warnings.Texts(), ElementsAre("a", "b", "e"));
}

TEST(Log, StartsInTheConfigurationFolderWithTheLastTenLines)
{
    const TTemporaryFolder folder;
    InChildProcess([&] {
        setenv("XDG_CONFIG_HOME", folder.Path().c_str(), true);
        ApplicationProperties().SetApplicationName("app");
        LogEnableStandardOutput = false;
        // Twelve lines before there is a file, of which the last ten, 3 to 12, are kept and
        // written at the start.
        for (int line = 1; line <= 12; ++line)
            WritelnLog("", "{}", line);
        InitializeLog();
        // A second start changes nothing: the expected text has neither a second heading nor the
        // kept lines twice.
        InitializeLog();
        WritelnLog("Category", "after");
    });

    EXPECT_THAT(folder.Read("app/app.log"),
                AllOf(StartsWith("Log for \"app\".\n  Started on "),
                      EndsWith("architecture).\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\nCategory: after\n")));
}

TEST(Log, AFileThatCannotBeMadeLeavesASecondTry)
{
    const TTemporaryFolder folder;
    InChildProcess([&] {
        // The folder "missing" does not exist, so the file cannot be made. The warning about it is
        // kept in memory and reaches b.log when the second start succeeds.
        LogFileName = folder.Path("missing/a.log");
        InitializeLog();
        LogFileName = folder.Path("b.log");
        InitializeLog();
    });
    EXPECT_THAT(folder.Read("b.log"), HasSubstr("Warning: Log: Cannot create log file"));
}

TEST(Log, ALogThatCannotBeWrittenIsSaidOnceAndTheWorkGoesOn)
{
    const TTemporaryFolder folder;
    const std::string errors = folder.Path("errors");
    InChildProcess([&] {
        // The child's error output goes to a file, so that the parent can search it.
        ASSERT_TRUE(std::freopen(errors.c_str(), "w", stderr));
        LogEnableStandardOutput = false;
        // This device can be opened, but every write to it fails for lack of space.
        LogFileName = "/dev/full";
        InitializeLog();
        for (int line = 1; line <= 3; ++line)
            WritelnLog("", "{}", line);
        WritelnWarning("Texture", "a.png is missing");
    });

    const std::string said = folder.Read("errors");
    const std::string notice = "Cannot write the log \"/dev/full\"";
    EXPECT_THAT(said, HasSubstr(notice));
    // The first and the last place of the notice are the same, so it was said once.
    EXPECT_EQ(said.find(notice), said.rfind(notice)) << said;
}

} // namespace
} // namespace tarn
