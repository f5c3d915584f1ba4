#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>

namespace tarn {
namespace {

using testing::HasSubstr;
using testing::Not;

/// The address sanitizer slows the program, and keeps freed memory resident for a while to catch late uses.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::milliseconds ExtraTime{4000};
constexpr long ExtraKilobytes = 1'000'000;
#else
constexpr std::chrono::milliseconds ExtraTime{1000};
constexpr long ExtraKilobytes = 250'000;
#endif

struct TRun {
    std::chrono::steady_clock::duration Time;
    /// The most memory that the program held at once.
    long PeakKilobytes = 0;
    std::string Errors;
};

/// Takes a picture of the model at its start.
TRun TakePicture(const TTemporaryFolder& folder, const std::string& model)
{
    const auto start = std::chrono::steady_clock::now();
    const std::optional<pid_t> process =
        StartProgram({folder.Path(model), "--geometry", "100x100", "--screenshot", "0", folder.Path("start.png")},
                     folder.Path("errors"));
    if (!process)
        return {};
    int status = 0;
    struct rusage usage = {};
    wait4(*process, &status, 0, &usage);
    TRun run{std::chrono::steady_clock::now() - start, usage.ru_maxrss, folder.Read("errors")};
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run.Errors;
    return run;
}

std::string ScriptScene(std::string_view fields, std::string_view function)
{
    return "#X3D V3.2 utf8\nPROFILE Immersive\nShape { geometry Box { } }\n"
           "DEF T TimeSensor { loop TRUE cycleInterval 100 }\n"
           "DEF S Script { inputOnly SFTime tick initializeOnly SFInt32 i 0 " +
           std::string(fields) + "\n  url \"tarnscript:\n" + std::string(function) +
           "\" }\nROUTE T.cycleTime TO S.tick\n";
}

TEST(ScriptBounds, AScriptThatMakesMuchTextIsStoppedSoonAndInLittleMemory)
{
    const TTemporaryFolder folder;
    folder.Write("plain.x3dv", ScriptScene("", "function tick(value, time) i := 1"));
    const TRun plain = TakePicture(folder, "plain.x3dv");
    ASSERT_THAT(plain.Errors, Not(HasSubstr("Warning")));

    const struct {
        std::string Fields;
        const char* Function;
        const char* Warning;
    } cases[] = {
        // A text that doubles in each turn: all memory within a few dozen turns.
        {"initializeOnly SFString text \"ab\"", "function tick(value, time) for(i, 1, 62, text := text + text)",
         "TarnScript function \"tick\" was stopped after 20000000 steps, as it might never end"},
        // A text to which each turn adds a little: gigabytes of copying, at the start of the model.
        {"initializeOnly SFString text \"\" initializeOnly SFString part \"" + std::string(10'000, 'x') + "\"",
         "function initialize(time) for(i, 1, 1000000, text := text + part)",
         "TarnScript function \"initialize\" was stopped after 20000000 steps, as it might never end"},
    };
    for (const auto& [fields, function, warning] : cases) {
        SCOPED_TRACE(function);
        folder.Write("text.x3dv", ScriptScene(fields, function));
        const TRun run = TakePicture(folder, "text.x3dv");
        EXPECT_THAT(run.Errors, HasSubstr(warning));
        EXPECT_LT(run.Time - plain.Time, ExtraTime);
        EXPECT_LT(run.PeakKilobytes - plain.PeakKilobytes, ExtraKilobytes);
    }
}

} // namespace
} // namespace tarn
