#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

TEST(CommandLine, AnswersItsVersion)
{
    const TRunResult result = RunShell("marlo3d --version");
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_THAT(result.Output, testing::HasSubstr("5.3.0"));
    EXPECT_EQ(result.Errors, "");
}

TEST(CommandLine, ReportsOutputThatCannotBeWritten)
{
    // A closed standard output must not pass to the log file, which is opened next.
    for (const auto& [redirection, message] :
         {std::pair{">/dev/full", "No space left"}, {">&-", "Bad file descriptor"}}) {
        const TRunResult result = RunShell("marlo3d --version " + std::string(redirection));
        EXPECT_EQ(result.ExitCode, 1) << redirection;
        EXPECT_THAT(result.Errors, testing::HasSubstr(message));
    }
}

TEST(CommandLine, HelpEndsTheRunBeforeLaterOptionsAreRead)
{
    const TRunResult result = RunShell("marlo3d -h --nonsense");
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_THAT(result.Output, testing::HasSubstr("  -h / --help           Print this help message and exit.\n"));
    EXPECT_THAT(result.Output, testing::HasSubstr("--write-encoding classic|xml\n"));
}

TEST(CommandLine, NamesOnlyItselfAndAsItWasRun)
{
    const TTemporaryFolder folder;
    const TRunResult help = RunShell("ln -s \"$(command -v marlo3d)\" " + folder.Path("viewer3d") + " && " +
                                     folder.Path("viewer3d") + " --help");
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_THAT(help.Output, testing::HasSubstr("\nCall as\n  viewer3d [OPTIONS]... [FILE-NAME-TO-OPEN]\n"));
    EXPECT_THAT(help.Output, testing::Not(testing::HasSubstr("tarn-model")));

    // Converting is what this program does, not something that another does better.
    const std::string model = folder.Write("a.wrl", "#VRML V2.0 utf8\nGroup {}");
    const TRunResult converted =
        RunShell("XDG_CONFIG_HOME=" + folder.Path() + " marlo3d " + model + " --write --write-encoding xml");
    EXPECT_EQ(converted.ExitCode, 0);
    EXPECT_EQ(converted.Errors, "");
    EXPECT_THAT(folder.Read("marlo3d/marlo3d.log"), testing::Not(testing::HasSubstr("deprecated")));
}

TEST(CommandLine, RefusesWhatItCannotDo)
{
    const std::pair<std::string, std::string> cases[] = {
        {"--nonsense", "Invalid long option"},
        {"a.x3d b.x3d --write", "Excessive command-line parameters"},
        {"--write", "you didn't provide any URL"},
        {"a.x3d --write --write-encoding x3d", "Invalid --write-encoding argument \"x3d\""},
        {"a.x3d --write --project nowhere", "nowhere/TarnEngineManifest.xml\" does not exist"},
    };
    for (const auto& [arguments, message] : cases) {
        const TRunResult result = RunShell("marlo3d " + arguments);
        EXPECT_EQ(result.ExitCode, 1) << arguments;
        EXPECT_EQ(result.Output, "");
        EXPECT_THAT(result.Errors, testing::HasSubstr(message));
    }
}

TEST(CommandLine, ProjectResolvesDataUrls)
{
    const TTemporaryFolder project;
    const std::string manifest = project.Write("TarnEngineManifest.xml", "<project/>");
    project.Write("data/model.wrl", "#VRML V2.0 utf8\nDEF Found Group {}");

    for (const std::string& argument : {project.Path(), manifest})
        EXPECT_THAT(RunShell("marlo3d tarn-data:/model.wrl --write --project " + argument).Output,
                    testing::HasSubstr("DEF Found Group"));
}

} // namespace
} // namespace tarn
