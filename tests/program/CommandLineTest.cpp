#include "support/Program.h"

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
    const TRunResult result = RunShell("marlo3d --version >/dev/full");
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_THAT(result.Errors, testing::HasSubstr("No space left"));
}

} // namespace
} // namespace tarn
