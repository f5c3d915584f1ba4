/*
 * Runs the marlo3d that the shell finds and judges it from outside, by its exit code, standard
 * output and standard error. A run that is refused, or cannot write its output, must end with 1;
 * help, the version and finished work end with 0, even where a warning was given. Models, links
 * and projects are made in temporary folders, so that tests do not meet each other's files. Many
 * expectations are pieces of the program's own messages, so a change of wording there needs the
 * same change here.
 */
#include "support/Fixtures.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <fstream>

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
        // The redirection is part of the shell command, so it acts on the program's own standard
        // output and leaves its errors to be captured. A write to /dev/full fails with ENOSPC.
        // With descriptor 1 closed, the next file opened would get that lowest free number, and
        // the version would go into it with apparent success instead of failing with EBADF.
        const TRunResult result = RunShell("marlo3d --version " + std::string(redirection));
        EXPECT_EQ(result.ExitCode, 1) << redirection;
        EXPECT_THAT(result.Errors, testing::HasSubstr(message));
    }
}

TEST(CommandLine, HelpEndsTheRunBeforeLaterOptionsAreRead)
{
    // The unknown option alone would end the run with 1, as RefusesWhatItCannotDo expects, so exit
    // code 0 shows that -h was acted on first.
    const TRunResult result = RunShell("marlo3d -h --nonsense");
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_THAT(result.Output, testing::HasSubstr("  -h / --help           Print this help message and exit.\n"));
    EXPECT_THAT(result.Output, testing::HasSubstr("--write-encoding classic|xml\n"));
}

TEST(CommandLine, HelpSaysHowLargeAScreenshotIsAndGivesExamples)
{
    const TRunResult result = RunShell("marlo3d --help");
    EXPECT_EQ(result.ExitCode, 0);
    // The hidden window is as large as 4/5 of a screen of 1920x1080, whatever the screen there is.
    EXPECT_THAT(result.Output, testing::HasSubstr("with --geometry WIDTHxHEIGHT; by default it is"));
    // 1920 * 4/5 = 1536 and 1080 * 4/5 = 864. The sentence is checked in two pieces, which leaves
    // the line break between them free.
    EXPECT_THAT(result.Output, testing::HasSubstr("1536x864, whatever the screen,"));
    EXPECT_THAT(result.Output, testing::HasSubstr("\nExamples:\n  marlo3d model.gltf\n"));
    EXPECT_THAT(result.Output, testing::HasSubstr("  marlo3d model.gltf --write > model.x3dv\n"));
    EXPECT_THAT(result.Output,
                testing::HasSubstr("  marlo3d model.gltf --geometry 800x600 --screenshot 0 model.png\n"));
}

TEST(CommandLine, NamesOnlyItselfAndAsItWasRun)
{
    const TTemporaryFolder folder;
    // The link gives the same program a second name. The usage line must then say viewer3d,
    // without the folder, so the name comes from the call and is not fixed in the text.
    const TRunResult help = RunShell("ln -s \"$(command -v marlo3d)\" " + folder.Path("viewer3d") + " && " +
                                     folder.Path("viewer3d") + " --help");
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_THAT(help.Output, testing::HasSubstr("\nCall as\n  viewer3d [OPTIONS]... [FILE-NAME-TO-OPEN]\n"));
    EXPECT_THAT(help.Output, testing::Not(testing::HasSubstr("tarn-model")));

    // Converting is what this program does, not something that another does better.
    const std::string model = folder.Write("a.wrl", "#VRML V2.0 utf8\nGroup {}");
    // XDG_CONFIG_HOME puts the log under the temporary folder, where it is read below; otherwise
    // it would land in the configuration of whoever runs the tests.
    const TRunResult converted =
        RunShell("XDG_CONFIG_HOME=" + folder.Path() + " marlo3d " + model + " --write --write-encoding xml");
    EXPECT_EQ(converted.ExitCode, 0);
    EXPECT_EQ(converted.Errors, "");
    EXPECT_THAT(folder.Read("marlo3d/marlo3d.log"), testing::Not(testing::HasSubstr("deprecated")));
}

TEST(CommandLine, RefusesWhatItCannotDo)
{
    // Each case holds arguments and a piece of the message expected. The arguments go to the shell
    // as they stand, so one with a space needs quotes of its own, as '/no where' has.
    const std::pair<std::string, std::string> cases[] = {
        {"--nonsense", "Invalid long option"},
        {"a.x3d b.x3d --write", "Excessive command-line parameters"},
        {"--write", "you didn't provide any URL"},
        {"a.x3d --write --write-encoding x3d", "Invalid --write-encoding argument \"x3d\""},
        {"a.x3d --write --project nowhere", "nowhere/TarnEngineManifest.xml\" does not exist"},
        // The file as a path, not as a URL.
        {"a.x3d --write --project '/no where'",
         "Invalid --project argument: Tarn Game Engine project not recognized in this directory, \"/no "
         "where/TarnEngineManifest.xml\" does not exist"},
        {"a.x3d --write --capabilities fast", "Invalid --capabilities argument \"fast\""},
        // Else a window of the least size would be drawn.
        {"a.x3d --geometry 0x0 --screenshot 0 a.png",
         "Invalid --geometry parameter : WIDTH and HEIGHT must be at least 1"},
        {"a.x3d --geometry 640x0 --screenshot 0 a.png", "WIDTH and HEIGHT must be at least 1"},
        // Else the conversion would be all that the run does.
        {"a.x3d --write --screenshot 0 a.png", "--write writes the model to standard output and shows nothing"},
        // A number that cannot be read names its option.
        {"a.x3d --screenshot abc a.png", "Invalid argument of --screenshot: \"abc\" is an invalid float"},
        {"a.x3d --screenshot-range 0 0.1 z 'f@counter(1).png'",
         "Invalid argument of --screenshot-range: \"z\" is an invalid integer"},
        {"a.x3d --anti-alias many --screenshot 0 a.png", "Invalid argument of --anti-alias: \"many\""},
        {"a.x3d --geometry big --screenshot 0 a.png", "Invalid --geometry parameter : \"big\" is an invalid integer"},
    };
    for (const auto& [arguments, message] : cases) {
        const TRunResult result = RunShell("marlo3d " + arguments);
        EXPECT_EQ(result.ExitCode, 1) << arguments;
        // Standard output is where a converted model goes, so a refused run must leave nothing
        // there that could be taken for one.
        EXPECT_EQ(result.Output, "");
        EXPECT_THAT(result.Errors, testing::HasSubstr(message));
    }
}

TEST(CommandLine, TheReadmesCommandsThatShowNoWindowRunAsWritten)
{
    const TTemporaryFolder folder;
    // If the file cannot be opened, the loop ends at once without an error; the count of commands
    // after it is what makes the test fail then.
    std::ifstream readme(FixturePath("../README.md"));
    int commands = 0;
    for (std::string line; std::getline(readme, line);) {
        const std::string_view run = "    ./run ";
        // Other commands would open a window and wait for a user, so only lines that convert or
        // take a screenshot are run.
        if (!line.starts_with(run) ||
            (line.find("--write") == std::string::npos && line.find("--screenshot") == std::string::npos))
            continue;
        ++commands;
        // Only the text after "./run " is kept and given to marlo3d. The link lets relative paths
        // into examples work while the output stays in the temporary folder. With -n, a later
        // round replaces the link instead of making another inside the directory that it leads to.
        const TRunResult result = RunShell("cd " + folder.Path() + " && ln -sfn '" + FixturePath("../examples") +
                                           "' examples && marlo3d " + line.substr(run.size()));
        EXPECT_EQ(result.ExitCode, 0) << line << "\n" << result.Errors;
    }
    EXPECT_GE(commands, 4);
    // A PNG file starts with the byte 0x89 and then "PNG", hence the offset of 1. The frame must
    // come from one of the commands just run.
    EXPECT_EQ(folder.Read("frame_10.png").substr(1, 3), "PNG");
}

TEST(CommandLine, SaysWhenAScreenshotCannotHaveTheSizeAskedFor)
{
    const TTemporaryFolder folder;
    folder.Write("a.wrl", "#VRML V2.0 utf8\nShape { geometry Box {} }\n");
    const TRunResult result =
        RunShell("cd " + folder.Path() + " && marlo3d a.wrl --geometry 50x30 --screenshot 0 a.png");
    EXPECT_EQ(result.ExitCode, 0);
    // The whole of the errors is compared, so the model must be one that causes no warning of its
    // own.
    EXPECT_EQ(result.Errors, "marlo3d: Warning: Window: The window cannot be 50x30 pixels; it is 100x100\n");
}

TEST(CommandLine, ProjectResolvesDataUrls)
{
    const TTemporaryFolder project;
    const std::string manifest = project.Write("TarnEngineManifest.xml", "<project/>");
    project.Write("data/model.wrl", "#VRML V2.0 utf8\nDEF Found Group {}");

    // The option takes the project's folder or the manifest in it; both must lead
    // tarn-data:/model.wrl to data/model.wrl beside the manifest.
    for (const std::string& argument : {project.Path(), manifest})
        EXPECT_THAT(RunShell("marlo3d tarn-data:/model.wrl --write --project " + argument).Output,
                    testing::HasSubstr("DEF Found Group"));
}

} // namespace
} // namespace tarn
