/*
 * Installs the program from its build folder into a temporary prefix, renames the prefix and
 * starts the program there without a display.
 */
#include "support/Fixtures.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

TEST(Install, TheInstalledProgramFindsItsWindowModuleWhereverItIsMoved)
{
    const TTemporaryFolder folder;
    // The folder is renamed after the install, so a module path fixed at install time would lead
    // nowhere when the program runs.
    const TRunResult installed =
        RunShell("cmake --install \"$(dirname \"$(command -v marlo3d)\")\" --prefix '" + folder.Path("prefix") +
                 "' && mv '" + folder.Path("prefix") + "' '" + folder.Path("moved") + "'");
    ASSERT_EQ(installed.ExitCode, 0) << installed.Errors;

    // Only the window module says that there is no display.
    const TRunResult result = RunShell("cd / && env -u DISPLAY '" + folder.Path("moved/bin/marlo3d") + "' '" +
                                       FixturePath("../examples/table.wrl") + "'");
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_THAT(result.Errors, testing::HasSubstr("no X11 display"));
}

} // namespace
} // namespace tarn
