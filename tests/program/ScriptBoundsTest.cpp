#include "program/LitPixels.h"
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
    /// The processor's time for all the program's threads, which a loaded machine lengthens far less than the clock's.
    std::chrono::microseconds Time{};
    /// The most memory that the program held at once.
    long PeakKilobytes = 0;
    std::string Errors;
};

/// Takes a picture of the model at its start.
TRun TakePicture(const TTemporaryFolder& folder, const std::string& model)
{
    const std::optional<pid_t> process =
        StartProgram({folder.Path(model), "--geometry", "100x100", "--screenshot", "0", folder.Path("start.png")},
                     folder.Path("errors"));
    if (!process)
        return {};
    int status = 0;
    struct rusage usage = {};
    wait4(*process, &status, 0, &usage);
    const auto seconds = [](const timeval& time) {
        return std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec);
    };
    TRun run{seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss, folder.Read("errors")};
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

TEST(ScriptBounds, AQuietScriptAnswersItsClockWhateverTheScriptsBeforeItTookAtTheStart)
{
    // Each busy script keeps within the bound of one, and together they take more than the load's; the endless one
    // comes after them. The quiet one lights the lamp at the clock's first cycle.
    std::string model = "#X3D V3.2 utf8\nPROFILE Immersive\nViewpoint { position 0 0 6 }\n"
                        "DEF Clock TimeSensor { loop TRUE cycleInterval 0.1 }\n"
                        "DEF Lamp Switch { whichChoice -1 choice Shape { appearance Appearance { material Material { "
                        "emissiveColor 1 1 1 } } geometry Box { } } }\n";
    const std::string busy =
        "initializeOnly SFInt32 i 0 url \"tarnscript:\nfunction initialize(t) for(i, 1, 16000000, 0)\"";
    for (int i = 0; i < 3; ++i)
        model += "DEF Busy" + std::to_string(i) + " Script { " + busy + " }\n";
    model += "DEF Endless Script { url \"tarnscript:\nfunction initialize(t) while(true, 0)\" }\n"
             "DEF Quiet Script { inputOnly SFTime tick outputOnly SFInt32 on url \"tarnscript:\n"
             "function tick(value, t) on := 0\" }\n"
             "ROUTE Clock.cycleTime TO Quiet.tick\nROUTE Quiet.on TO Lamp.set_whichChoice\n";
    const TTemporaryFolder folder;
    const std::string path = folder.Write("lamp.x3dv", model);
    const std::string picture = folder.Path("lamp.png");
    const TRunResult result =
        RunShell("LP_NUM_THREADS=4 marlo3d '" + path + "' --geometry 200x150 --screenshot 1 '" + picture + "'");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_THAT(result.Errors, HasSubstr("Script(Endless): Error when executing TarnScript: TarnScript function "
                                         "\"initialize\" was stopped"));
    EXPECT_THAT(result.Errors, Not(HasSubstr("Busy")));

    EXPECT_GT(LitPixels(picture), 1000U);
}

TEST(ScriptBounds, AStoppedScriptOfAnInlinedFileIsNamedWithThatFile)
{
    const TTemporaryFolder folder;
    folder.Write("inner/looping.x3dv",
                 "#X3D V3.2 utf8\nPROFILE Immersive\n"
                 "DEF Endless Script { url \"tarnscript:\nfunction initialize(t) while(true, 0)\" }\n");
    folder.Write("model.x3dv", "#X3D V3.2 utf8\nPROFILE Immersive\nShape { geometry Box { } }\n"
                               "Inline { url \"inner/looping.x3dv\" }\n");
    const TRunResult result = RunShell(
        "cd '" + folder.Path() + "' && LP_NUM_THREADS=4 marlo3d model.x3dv --geometry 100x100 --screenshot 0 a.png");
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_THAT(result.Errors,
                HasSubstr("inner/looping.x3dv: Warning: Script(Endless): Error when executing TarnScript: "
                          "TarnScript function \"initialize\" was stopped"));
}

} // namespace
} // namespace tarn
