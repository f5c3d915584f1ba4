#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <vector>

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
        EXPECT_EQ(CountOf(result.Errors, "Warning: Texture: Cannot load the texture:\n"), 1u) << mode;
        const std::string log = folder.Read("config/marlo3d/marlo3d.log");
        EXPECT_THAT(log, HasSubstr(option));
        EXPECT_THAT(log, HasSubstr(profile));
    }
}

/// The warnings of the texture loader, each with its lines.
std::vector<std::string> TextureWarnings(const std::string& errors)
{
    const std::string start = "Warning: Texture: ";
    std::vector<std::string> warnings;
    for (size_t at = errors.find(start); at != std::string::npos; at = errors.find(start, at + 1)) {
        std::string warning = errors.substr(at, errors.find("\nWarning: ", at) - at);
        while (warning.ends_with('\n'))
            warning.pop_back();
        warnings.push_back(std::move(warning));
    }
    return warnings;
}

TEST(BatchRun, AConversionWarnsOfTheTexturesThatCannotBeOpenedAsShowingThemDoes)
{
    const TTemporaryFolder folder;
    folder.Write("here.png", "opened, though not a picture");
    folder.Write("a.wrl",
                 "#VRML V2.0 utf8\n"
                 "Shape { appearance DEF A Appearance { texture ImageTexture { url [ \"missing.png\" "
                 "\"gone.jpg\" ] } } geometry Box {} }\n"
                 "Shape { appearance USE A geometry Sphere {} }\n"
                 "Shape { appearance Appearance { texture ImageTexture { url \"missing.png\" } } "
                 "geometry Cone {} }\n"
                 "Shape { appearance Appearance { texture ImageTexture { url [ \"gone.jpg\" \"here.png\" ] } } "
                 "geometry Cylinder {} }\n");

    const TRunResult drawn = RunShell("cd " + folder.Path() + " && marlo3d a.wrl " + BatchModes[1]);
    const TRunResult converted = RunShell("cd " + folder.Path() + " && marlo3d a.wrl --write");
    EXPECT_EQ(converted.ExitCode, 0);
    EXPECT_THAT(converted.Output, HasSubstr("\"missing.png\""));

    // The picture that opens is no texture, which only decoding it tells.
    const std::vector<std::string> given = TextureWarnings(converted.Errors);
    ASSERT_EQ(given.size(), 2u) << converted.Errors;
    EXPECT_THAT(given[0], HasSubstr("gone.jpg"));
    EXPECT_THAT(given[1], testing::Not(HasSubstr("gone.jpg")));
    for (const std::string& warning : given)
        EXPECT_THAT(TextureWarnings(drawn.Errors), testing::Contains(warning)) << drawn.Errors;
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
