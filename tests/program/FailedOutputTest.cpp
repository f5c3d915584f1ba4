#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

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
         "Sahne kaydedilirken hata: \"b.wrl\": standard output: Stream write error: No space left on device\n"},
        {"b.wrl --write --write-encoding xml >/dev/full",
         "Sahne kaydedilirken hata: \"b.wrl\": standard output: Stream write error: No space left on device\n"},
    };
    for (const auto& [arguments, message] : cases) {
        const TRunResult result = RunShell("cd '" + folder.Path() + "' && marlo3d " + arguments);
        EXPECT_EQ(result.ExitCode, 1) << arguments;
        EXPECT_THAT(result.Errors, testing::StartsWith(message)) << arguments;
    }
}

TEST(FailedOutput, PicturesOntoAFullDiskNameTheModelAndTheFileThatTheUserGave)
{
    const TTemporaryFolder folder;
    folder.Write("b.wrl", Box);
    // A filesystem of its own, mounted without being root in a namespace of the user, filled before the run.
    const std::string onFullDisk = "cd '" + folder.Path() +
                                   "' && mkdir -p full && unshare --user --map-root-user --mount sh -c "
                                   "'mount -t tmpfs -o size=64k none full || exit 99; "
                                   "head -c 100000 /dev/zero >full/fill 2>/dev/null; mkdir -p full/temporary frames; ";
    if (const TRunResult probe = RunShell(onFullDisk + "'"); probe.ExitCode != 0)
        GTEST_SKIP() << "A filesystem cannot be mounted in a namespace of the user here: " << probe.Errors;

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

} // namespace
} // namespace tarn
