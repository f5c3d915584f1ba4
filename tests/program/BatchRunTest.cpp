#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::HasSubstr;

// Runs that show no window tell on standard error what the log tells, and fail alike.

/// Each batch mode, by the arguments that follow the model.
const std::string BatchModes[] = {"--write", "--screenshot 0 a.png"};

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(BatchRun, WritesEachWarningOfTheLogOnStandardErrorOnce)
{
    const TTemporaryFolder folder;
    folder.Write("a.x3dv", "#X3D V4.0 utf8\n"
                           "Shape { appearance Appearance { texture ImageTexture { url \"missing.png\" } } "
                           "geometry Box {} }\n");
    for (const std::string& mode : BatchModes) {
        const TRunResult result = RunShell("cd " + folder.Path() + " && XDG_CONFIG_HOME=" + folder.Path("config") +
                                           " marlo3d a.x3dv --write-force-x3d " + mode + " >/dev/null");
        EXPECT_EQ(result.ExitCode, 0) << mode;

        // The options are read before the run knows that it shows no window; their warnings are not lost.
        const std::string option = "Warning: Option --write-force-x3d is deprecated and ignored now.\n";
        const std::string profile = "Warning: VRML/X3D: X3D PROFILE statement missing\n";
        EXPECT_THAT(result.Errors, testing::StartsWith(option + profile)) << mode;
        EXPECT_EQ(CountOf(result.Errors, profile), 1u) << mode;
        const std::string log = folder.Read("config/marlo3d/marlo3d.log");
        EXPECT_THAT(log, HasSubstr(option));
        EXPECT_THAT(log, HasSubstr(profile));
    }

    // Textures are loaded only to be drawn.
    const TRunResult drawn = RunShell("cd " + folder.Path() + " && marlo3d a.x3dv " + BatchModes[1]);
    EXPECT_EQ(CountOf(drawn.Errors, "Warning: Texture: Cannot load the texture:\n"), 1u) << drawn.Errors;
}

TEST(BatchRun, ALoadErrorReadsTheSameInEveryMode)
{
    const TTemporaryFolder folder;
    folder.Write("cut.x3d", "<X3D><Scene>");
    for (const std::string& mode : BatchModes)
        for (const auto& [name, reason] : {std::pair{"missing.x3d", "Error when downloading \"missing.x3d\": "},
                                           {"cut.x3d", "Error when reading XML"}}) {
            const TRunResult result = RunShell("cd " + folder.Path() + " && marlo3d " + name + " " + mode);
            EXPECT_EQ(result.ExitCode, 1) << mode;
            EXPECT_THAT(result.Errors, testing::StartsWith("Sahne yüklenirken hata: \"")) << mode;
            EXPECT_THAT(result.Errors, HasSubstr(reason)) << mode;
            EXPECT_EQ(result.Output, "") << mode;
        }
}

} // namespace
} // namespace tarn
