#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <optional>

namespace tarn {
namespace {

using testing::HasSubstr;
using testing::Not;

// A failure that the user reads among those of many runs names the model and the output that it is about.

const std::string Box = "#VRML V2.0 utf8\nShape { geometry Box {} }\n";

TEST(FailedOutput, AConversionOntoAFullOutputNamesTheModelAndTheOutput)
{
    const TTemporaryFolder folder;
    folder.Write("b.wrl", Box);
    const std::pair<std::string, std::string> cases[] = {
        {"b.wrl --write >/dev/full",
         "Error saving the scene: \"b.wrl\": standard output: Stream write error: No space left on device\n"},
        {"b.wrl --write --write-encoding xml >/dev/full",
         "Error saving the scene: \"b.wrl\": standard output: Stream write error: No space left on device\n"},
    };
    for (const auto& [arguments, message] : cases) {
        const TRunResult result = RunShell("cd '" + folder.Path() + "' && marlo3d " + arguments);
        EXPECT_EQ(result.ExitCode, 1) << arguments;
        EXPECT_THAT(result.Errors, testing::StartsWith(message)) << arguments;
    }
}

/// A box in a folder that holds a filesystem of its own, "full", mounted without being root in a namespace of the
/// user and filled before the run; it holds the folder "temporary", and the folder "frames" is beside it. The test is
/// skipped where no filesystem can be mounted so.
class FailedOutputOnAFullDisk : public testing::Test {
protected:
    void SetUp() override
    {
        Folder.Write("b.wrl", Box);
        if (const TRunResult probe = RunShell(Start + "'"); probe.ExitCode != 0)
            GTEST_SKIP() << "A filesystem cannot be mounted in a namespace of the user here: " << probe.Errors;
    }

    const TTemporaryFolder Folder;
    /// The start of a shell line that goes on in the folder. What follows is in single quotes, which the caller
    /// closes.
    const std::string Start = "cd '" + Folder.Path() +
                              "' && mkdir -p full && unshare --user --map-root-user --mount sh -c "
                              "'mount -t tmpfs -o size=64k none full || exit 99; "
                              "head -c 100000 /dev/zero >full/fill 2>/dev/null; mkdir -p full/temporary frames; ";
};

TEST_F(FailedOutputOnAFullDisk, PicturesNameTheModelAndTheFileThatTheUserGave)
{
    const std::string& onFullDisk = Start;

    const struct {
        std::string Run;
        std::vector<std::string> Said;
    } cases[] = {
        {"TMPDIR=frames marlo3d b.wrl --screenshot 0 full/x.png",
         {"Cannot write the screenshot \"full/x.png\" of \"b.wrl\": Stream write error: No space left on device\n"}},
        {"TMPDIR=frames marlo3d b.wrl --screenshot-range 0 1 3 full/m@counter\\(1\\).png",
         {"Cannot write the screenshot \"full/m1.png\" of \"b.wrl\": Stream write error: No space left on device\n"}},
        // The encoder writes a hidden file beside the movie, which is the user's movie as far as the user knows.
        {"TMPDIR=frames marlo3d b.wrl --screenshot-range 0 1 3 full/m.avi",
         {"Cannot make the movie \"full/m.avi\" of \"b.wrl\": the encoder \"", "full/m.avi: No space left on device"}},
        // The frames wait where the user keeps temporary files.
        {"TMPDIR=full/temporary marlo3d b.wrl --screenshot-range 0 1 3 m.avi",
         {"Cannot write the frame \"", "1.png\" of the movie \"m.avi\" of \"b.wrl\": Stream write error: No space"}},
    };
    for (const auto& [arguments, said] : cases) {
        const TRunResult result = RunShell(onFullDisk + arguments + " --geometry 400x300'");
        EXPECT_EQ(result.ExitCode, 1) << arguments << result.Errors;
        EXPECT_THAT(result.Errors, testing::StartsWith(said[0])) << arguments;
        for (const std::string& part : said)
            EXPECT_THAT(result.Errors, HasSubstr(part)) << arguments;
        EXPECT_THAT(result.Errors, Not(HasSubstr(".part"))) << arguments;
    }
}

TEST_F(FailedOutputOnAFullDisk, AFileThatFailsForWantOfRoomTakesAwayTheFoldersThatWereMadeForIt)
{
    // Those that were there before stay, as does whatever another put in them.
    for (const std::string output : {"full/temporary/new/deeper/x.png", "full/new/m.avi"}) {
        const TRunResult result =
            RunShell(Start + "TMPDIR=frames marlo3d b.wrl --geometry 400x300 " +
                     (output.ends_with(".avi") ? "--screenshot-range 0 1 3 " : "--screenshot 0 ") + output +
                     "; echo exit $?; ls -A full full/temporary frames'");
        EXPECT_THAT(result.Errors, HasSubstr("No space left on device")) << output;
        EXPECT_EQ(result.Output, "exit 1\nframes:\n\nfull:\nfill\ntemporary\n\nfull/temporary:\n") << output;
    }
}

TEST(FailedOutput, PicturesPastTheLimitOfTheSizeOfFilesFailAsOntoAFullDiskAndLeaveNoWorkingFile)
{
    const TTemporaryFolder folder;
    const TTemporaryFolder temporary;
    folder.Write("b.wrl", Box);
    const std::pair<std::string, std::string> cases[] = {
        {"--screenshot 0 x.png",
         "Cannot write the screenshot \"x.png\" of \"b.wrl\": Stream write error: File too large\n"},
        {"--screenshot-range 0 1 3 'f@counter(1).png'",
         "Cannot write the screenshot \"f1.png\" of \"b.wrl\": Stream write error: File too large\n"},
        {"--screenshot-range 0 1 3 m.avi", "Cannot write the frame \""},
    };
    for (const auto& [arguments, message] : cases) {
        // In blocks of 512 bytes, as this shell counts them: 2 kB, less than a picture of that size.
        const TRunResult result = RunShell("cd '" + folder.Path() + "' && ulimit -f 4 && TMPDIR='" + temporary.Path() +
                                           "' marlo3d b.wrl --geometry 800x600 " + arguments);
        EXPECT_EQ(result.ExitCode, 1) << arguments << result.Errors;
        EXPECT_THAT(result.Errors, testing::StartsWith(message)) << arguments;
        EXPECT_THAT(result.Errors, HasSubstr("File too large")) << arguments;
        EXPECT_THAT(folder.Names(), testing::ElementsAre("b.wrl")) << arguments;
        EXPECT_THAT(temporary.Names(), testing::IsEmpty()) << arguments;
    }
}

} // namespace
} // namespace tarn
