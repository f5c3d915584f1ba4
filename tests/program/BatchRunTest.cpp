#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <vector>

namespace tarn {
namespace {

using testing::HasSubstr;

// Runs that show no window tell on standard error what the log tells, and fail alike.

/// Each batch mode, by the arguments that follow the model.
const std::string BatchModes[] = {"--write", "--screenshot 0 a.png", "--screenshot-range 0 1 2 'a@counter(1).png'"};

/// A model whose one warning comes twice.
constexpr std::string_view WarnedTwice = "#VRML V2.0 utf8\nShape { geometry USE K }\nShape { geometry USE K }\n";

/// Shell lines that make frames of that model, a.wrl in the folder `$1`, for minutes, with TMPDIR `$2` and standard
/// error a pipe: they pass on what it says up to the first warning, keep the pipe full from then on, so that the
/// program waits to write more, and send the program SIGTERM.
constexpr std::string_view StoppedOnAFullPipe = R"(cd "$1" || exit
    mkfifo errors
    TMPDIR=$2 marlo3d a.wrl --geometry 100x100 --screenshot-range 0 0.04 100000 m.avi 2>errors &
    program=$!
    exec 3<errors
    while IFS= read -r line <&3; do echo "$line" >&2; case $line in *undefined*) break;; esac; done
    timeout 1 yes '' >errors
    kill -TERM $program)";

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

        // The options are read before the run knows that it shows no window; their warnings are not lost. They are
        // about the program, not the model.
        const std::string option = "Warning: Option --write-force-x3d is deprecated and ignored now.\n";
        const std::string profile = "Warning: VRML/X3D: X3D PROFILE statement missing\n";
        EXPECT_THAT(result.Errors, testing::StartsWith("marlo3d: " + option + "a.x3dv: " + profile)) << mode;
        EXPECT_EQ(CountOf(result.Errors, profile), 1u) << mode;
        EXPECT_EQ(CountOf(result.Errors, "a.x3dv: Warning: Texture: Cannot load the texture:\n"), 1u) << mode;
        // The log has no run of its own, and says each as it comes, with the file that it is about.
        const std::string log = folder.Read("config/marlo3d/marlo3d.log");
        EXPECT_THAT(log, HasSubstr("\n" + option));
        EXPECT_THAT(log, HasSubstr("\n" + folder.Path("a.x3dv") + ": " + profile));
    }
}

TEST(BatchRun, EachWarningNamesItsFileFirstAndARepeatedOneIsWrittenOnceWithItsNumber)
{
    const TTemporaryFolder folder;
    folder.Write("models/a.wrl",
                 "#VRML V2.0 utf8\nInline { url \"parts/b.wrl\" }\nInline { url \"../library/c.wrl\" }\n"
                 "Shape { geometry USE K }\nShape { geometry USE K }\nShape { geometry USE K }\n");
    folder.Write("models/parts/b.wrl", "#VRML V2.0 utf8\nShape { geometry USE Q }\n"
                                       "Shape { appearance Appearance { texture ImageTexture { url \"gone.png\" } } "
                                       "geometry Box { } }\n");
    folder.Write("library/c.wrl", "#VRML V2.0 utf8\nShape { geometry USE R }\n");
    const auto undefined = [](const std::string& name) {
        return "Warning: VRML/X3D: Incorrect USE clause: node name \"" + name +
               "\" undefined (possibly the USE clause appears before the DEF for this node name)";
    };
    // Pictures that go back in time read the model again, which does not make a warning of it come twice.
    std::vector<std::string> modes(std::begin(BatchModes), std::end(BatchModes));
    modes.push_back("--screenshot 1 b.png --screenshot 0 a.png");
    for (const std::string& mode : modes)
        for (const std::string& model : {std::string("models/a.wrl"), folder.Path("models/a.wrl")}) {
            const TRunResult result = RunShell("cd " + folder.Path() + " && marlo3d " + model + " " + mode);
            EXPECT_EQ(result.ExitCode, 0) << mode;
            // The inlined file as the model was named, as a compiler names a file that another includes.
            const std::string inlined = model.substr(0, model.size() - 5) + "parts/b.wrl";
            EXPECT_THAT(result.Errors, HasSubstr(inlined + ": " + undefined("Q") + "\n")) << mode;
            // One outside the model's folder as the model's reference leads there.
            const std::string outside = model.starts_with('/') ? folder.Path("library/c.wrl") : "library/c.wrl";
            EXPECT_THAT(result.Errors, HasSubstr(outside + ": " + undefined("R") + "\n")) << mode;
            EXPECT_THAT(result.Errors, HasSubstr(model + ": " + undefined("K") + " (3 times)\n")) << mode;
            // Also what is warned of once the file is read, as its texture is loaded.
            EXPECT_THAT(result.Errors, HasSubstr(inlined + ": Warning: Texture: Cannot load the texture:\n")) << mode;
            // Said at once, and again with its number when the work is done.
            EXPECT_EQ(CountOf(result.Errors, "\"K\""), 2u) << mode << result.Errors;
            EXPECT_EQ(CountOf(result.Errors, " times)"), 1u) << mode << result.Errors;
        }
}

TEST(BatchRun, AWarningIsWrittenAsItComesAndAStoppedRunWritesItsCountAndLeavesNoFrames)
{
    const TTemporaryFolder folder;
    const TTemporaryFolder temporary;
    folder.Write("a.wrl", WarnedTwice);
    const std::string undefined = "a.wrl: Warning: VRML/X3D: Incorrect USE clause: node name \"K\" undefined";
    // Frames for minutes: the warning is read while they are made, and the run is stopped then.
    for (const std::string output : {"'f@counter(6).png'", "m.avi"}) {
        const TRunResult result = RunShell(
            "cd " + folder.Path() + " || exit\nTMPDIR=" + temporary.Path() + " marlo3d a.wrl --geometry 100x100 " +
            "--screenshot-range 0 0.04 100000 " + output + " 2>warnings & program=$!\n" +
            "for i in $(seq 300); do grep -q undefined warnings && break; sleep 0.1; done\n" +
            "cat warnings >&2; echo '--' >&2; kill -TERM $program; wait $program; status=$?; cat warnings >&2; "
            "exit $status");
        EXPECT_EQ(result.ExitCode, 128 + SIGTERM) << output;
        const size_t stop = result.Errors.find("--\n");
        ASSERT_NE(stop, std::string::npos) << output;
        EXPECT_THAT(result.Errors.substr(0, stop), HasSubstr(undefined)) << output;
        EXPECT_THAT(result.Errors.substr(stop), HasSubstr(" (2 times)\n")) << output;
        EXPECT_THAT(temporary.Names(), testing::IsEmpty()) << output;
        // The warnings of this run must not be found in the next before its program has opened the file anew.
        RunShell("cd " + folder.Path() + " && rm -f f*.png m.avi warnings");
    }
}

TEST(BatchRun, AStoppedRunWritesTheCountsBeforeItRemovesItsFrames)
{
    // A second Ctrl+C, while the frames are removed, ends the program at once: what it had to say is said by then.
    // Standard error is a pipe that is kept full once the first warning is read, so that the count waits to be written.
    const TTemporaryFolder folder;
    const TTemporaryFolder temporary;
    folder.Write("a.wrl", WarnedTwice);
    folder.Write("stop.sh", std::string(StoppedOnAFullPipe) + R"(
        sleep 2
        echo "-- $(ls "$2") --" >&2
        grep -av '^$' <&3 >&2
        wait $program)");
    const TRunResult result =
        RunShell("sh '" + folder.Path("stop.sh") + "' '" + folder.Path() + "' '" + temporary.Path() + "'");
    EXPECT_EQ(result.ExitCode, 128 + SIGTERM) << result.Errors;
    const size_t stop = result.Errors.find("\n-- ");
    ASSERT_NE(stop, std::string::npos) << result.Errors;
    EXPECT_THAT(result.Errors.substr(0, stop), HasSubstr("\"K\" undefined"));
    // The frames are still there as the count waits, and go after it.
    const std::string after = result.Errors.substr(stop + 1);
    EXPECT_THAT(after, testing::StartsWith("-- marlo3d-")) << after;
    EXPECT_THAT(after, HasSubstr(" (2 times)\n")) << after;
    EXPECT_THAT(temporary.Names(), testing::IsEmpty());
}

TEST(BatchRun, EverySignalThatEndsARunSaysTheCountsAndRemovesTheFramesFirstAndABurstOfThemIsOneStop)
{
    const TTemporaryFolder folder;
    folder.Write("a.wrl", WarnedTwice);
    // What follows the start of frames for minutes in the background, with the signals at their defaults, as a shell
    // leaves SIGINT and SIGQUIT ignored there; `timeout` stops the run itself.
    const std::string start = "env --default-signal marlo3d a.wrl --geometry 100x100 "
                              "--screenshot-range 0 0.04 100000 m.avi 2>warnings";
    const std::string started = " & program=$!\n"
                                "for i in $(seq 300); do grep -q undefined warnings && break; sleep 0.1; done\n"
                                "sleep 0.5\n";
    const std::string ended = "\nwait $program";
    const struct {
        std::string Stop;
        int Signal;
    } stops[] = {
        // Twice, microseconds apart: to the program, then to its group.
        {"timeout --preserve-status -s INT 2 " + start, SIGINT},
        {start + started + "kill -INT $program; kill -INT $program" + ended, SIGINT},
        {start + started + "kill -INT $program; sleep 0.002; kill -INT $program" + ended, SIGINT},
        {start + started + "kill -QUIT $program" + ended, SIGQUIT},
        {start + started + "kill -HUP $program; kill -TERM $program" + ended, SIGHUP},
        {start + started + "kill -USR1 $program" + ended, SIGUSR1},
        // Also those that a write raises on its own thread, which stand for another end when they come from without.
        {"timeout --preserve-status -s PIPE 2 " + start, SIGPIPE},
        {start + started + "kill -XFSZ $program" + ended, SIGXFSZ},
    };
    for (const auto& stop : stops) {
        const TTemporaryFolder temporary;
        const TRunResult result =
            RunShell("ulimit -c 0; cd " + folder.Path() + " || exit\nexport TMPDIR=" + temporary.Path() + "\n" +
                     stop.Stop + "\nstatus=$?; cat warnings >&2; exit $status");
        EXPECT_EQ(result.ExitCode, 128 + stop.Signal) << stop.Stop << "\n" << result.Errors;
        EXPECT_THAT(result.Errors, HasSubstr("\"K\" undefined (possibly the USE clause appears before the DEF for this "
                                             "node name) (2 times)\n"))
            << stop.Stop;
        EXPECT_THAT(temporary.Names(), testing::IsEmpty()) << stop.Stop;
        RunShell("cd " + folder.Path() + " && rm -f m.avi warnings");
    }
}

TEST(BatchRun, ASecondSignalAfterARealPauseEndsTheRunAtOnce)
{
    // The count waits on a full pipe, which nobody reads until the program has ended.
    const TTemporaryFolder folder;
    const TTemporaryFolder temporary;
    folder.Write("a.wrl", WarnedTwice);
    folder.Write("stop.sh", std::string(StoppedOnAFullPipe) + R"(
        sleep 1
        kill -TERM $program
        wait $program)");
    const TRunResult result =
        RunShell("timeout 20 sh '" + folder.Path("stop.sh") + "' '" + folder.Path() + "' '" + temporary.Path() + "'");
    EXPECT_EQ(result.ExitCode, 128 + SIGTERM) << result.Errors;
}

TEST(BatchRun, AModelOfCountlessDifferentWarningsWritesThoseBeyondTenThousandAsTheyComeWithoutCountingThem)
{
    // Each is kept to be counted, and a model may make millions.
    const TTemporaryFolder folder;
    std::string model = "#X3D V4.0 utf8\nPROFILE Interchange\nShape { geometry USE Q }\n";
    for (int i = 0; i < 10'002; ++i)
        model += "Frob" + std::to_string(i) + " { }\n";
    // One beyond the kept ones that comes again cannot be told from a new one; one of those kept is still counted.
    model += "Shape { geometry USE K }\nShape { geometry USE K }\nShape { geometry USE Q }\n";
    folder.Write("a.x3dv", model);
    const TRunResult result =
        RunShell("cd " + folder.Path() + " && XDG_CONFIG_HOME=" + folder.Path("config") + " marlo3d a.x3dv --write");
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(CountOf(result.Errors, "a.x3dv: Warning: VRML/X3D: Unknown node of type"), 10'002u);
    const std::string beyond = "marlo3d: More than 10000 different warnings: the others are written each time they "
                               "come, without their numbers\n";
    const size_t said = result.Errors.find(beyond);
    ASSERT_NE(said, std::string::npos) << result.Errors.substr(result.Errors.size() - 1000);
    EXPECT_GT(result.Errors.find("\"Frob9999\""), said);
    EXPECT_GT(result.Errors.find("\"Frob10001\""), said);
    EXPECT_EQ(CountOf(result.Errors, "\"K\" undefined"), 2u);
    EXPECT_EQ(CountOf(result.Errors, "\"Q\" undefined"), 2u);
    EXPECT_THAT(result.Errors, testing::EndsWith(" (2 times)\n"));
    EXPECT_THAT(result.Errors, testing::Not(HasSubstr("not written")));
}

TEST(BatchRun, ANodeOfAnUnknownTypeIsWarnedOfOnceWithItsLineAsIsAnUnknownField)
{
    const TTemporaryFolder folder;
    // Its routes and its export go with it.
    folder.Write("a.x3dv",
                 "#X3D V4.0 utf8\nPROFILE Immersive\nShape { geometry Box { } }\n"
                 "DEF F Frob { a 1 }\nTransform { children [\n Frob { } ] }\n"
                 "DEF T TimeSensor { }\nROUTE T.fraction_changed TO F.set_a\nROUTE F.a_changed TO T.set_loop\n"
                 "EXPORT F\n");
    // One in a node that has no field for it, where only a containerField would say which field it is in.
    folder.Write("a.x3d", "<X3D version='4.0' profile='Immersive'><Scene>\n<Shape odd='1'><Box/></Shape>\n"
                          "<Frob DEF='F' a='1'/>\n<Transform>\n<Frob/></Transform>\n"
                          "<Shape><Appearance><Frob DEF='G'/></Appearance></Shape>\n"
                          "<Shape><Appearance><Frob USE='G'/></Appearance></Shape>\n"
                          "<TimeSensor DEF='T'/><ROUTE fromNode='T' fromField='fraction_changed' toNode='G' "
                          "toField='set_a'/>\n"
                          "</Scene></X3D>\n");
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"a.x3dv",
         {"a.x3dv: Warning: VRML/X3D: Unknown node of type \"Frob\" (named \"F\") at line 4 is left out: its content "
          "was not read\n",
          "a.x3dv: Warning: VRML/X3D: Unknown node of type \"Frob\" (named \"\") at line 6 is left out: its content "
          "was not read\n"}},
        {"a.x3d",
         {"a.x3d: Warning: X3D: Unknown X3D node type \"Frob\" at line 3 is left out: its content was not read\n",
          "a.x3d: Warning: X3D: Unknown X3D node type \"Frob\" at line 5 is left out: its content was not read\n",
          "a.x3d: Warning: X3D: Unknown X3D node type \"Frob\" at line 6 is left out: its content was not read\n",
          // An attribute of no field, as the classic encoding's reader would refuse one, with its line.
          "a.x3d: Warning: X3D: Unknown X3D field name (unhandled X3D XML attribute) \"odd\" in node \"Shape\" at line "
          "2\n"}},
    };
    for (const std::string& mode : BatchModes)
        for (const auto& [model, warnings] : cases) {
            const TRunResult result = RunShell("cd " + folder.Path() + " && marlo3d " + model + " " + mode);
            EXPECT_EQ(result.ExitCode, 0) << mode;
            // The node is left out, and a use of it with it, without a word more.
            const auto frobs = std::ranges::count_if(
                warnings, [](const std::string& warning) { return warning.find("Frob") != std::string::npos; });
            EXPECT_EQ(CountOf(result.Errors, "Frob"), static_cast<size_t>(frobs)) << mode << result.Errors;
            EXPECT_EQ(CountOf(result.Errors, "\"G\""), 0u) << mode << result.Errors;
            EXPECT_EQ(CountOf(result.Errors, "oute"), 0u) << mode << result.Errors;
            EXPECT_EQ(CountOf(result.Errors, "EXPORT"), 0u) << mode << result.Errors;
            for (const std::string& warning : warnings)
                EXPECT_THAT(result.Errors, HasSubstr(warning)) << mode;
        }
}

/// The warnings of the texture loader about a.wrl, each with its lines.
std::vector<std::string> TextureWarnings(const std::string& errors)
{
    const std::string start = "a.wrl: Warning: Texture: ";
    std::vector<std::string> warnings;
    for (size_t at = errors.find(start); at != std::string::npos; at = errors.find(start, at + 1)) {
        std::string warning = errors.substr(at, errors.find("\na.wrl: Warning: ", at) - at);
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

TEST(BatchRun, EveryModeDownloadsWhatThePreferencesLetItDownload)
{
    // Nothing listens on the port: the download is tried, and fails alike in every mode.
    const TTemporaryFolder folder;
    folder.Write("config/marlo3d/marlo3d.conf", "<?xml version=\"1.0\"?>\n<CONFIG network=\"true\"/>\n");
    folder.Write("a.wrl", "#VRML V2.0 utf8\nInline { url \"http://127.0.0.1:1/b.wrl\" }\n");
    for (const std::string& mode : BatchModes) {
        const TRunResult result = RunShell("cd " + folder.Path() + " && XDG_CONFIG_HOME=" + folder.Path("config") +
                                           " marlo3d a.wrl " + mode + " >/dev/null");
        EXPECT_EQ(result.ExitCode, 0) << mode;
        EXPECT_THAT(result.Errors,
                    HasSubstr("a.wrl: Warning: X3D: Cannot load inline file \"http://127.0.0.1:1/b.wrl\": "
                              "Exception when downloading \"http://127.0.0.1:1/b.wrl\": "))
            << mode;
        EXPECT_THAT(result.Errors, testing::Not(HasSubstr("not enabled"))) << mode;
    }
}

TEST(BatchRun, AModelToDownloadWithoutLeaveSaysWhereToGiveIt)
{
    const TTemporaryFolder folder;
    for (const std::string& mode : BatchModes) {
        const TRunResult result = RunShell("cd " + folder.Path() + " && XDG_CONFIG_HOME=" + folder.Path("config") +
                                           " marlo3d http://127.0.0.1:1/a.x3d " + mode);
        EXPECT_EQ(result.ExitCode, 1) << mode;
        EXPECT_THAT(result.Errors, HasSubstr("\"http://127.0.0.1:1/a.x3d\": Downloading from the network (\"http\" "
                                             "and \"https\") is turned off. To turn it on, check \"Dosya > Tercihler "
                                             "> Kaynakları Ağdan İndir\""))
            << mode;
        EXPECT_THAT(result.Errors, testing::Not(HasSubstr("EnableBlockingDownloads"))) << mode;
    }
}

TEST(BatchRun, ALoadErrorReadsTheSameInEveryModeInPlainWords)
{
    const TTemporaryFolder folder;
    folder.Write("cut.x3d", "<X3D><Scene>");
    folder.Write("models/boş dosya.x3d", "<X3D><Scene>");
    // The model as it was named, a file that is read and not downloaded, and no name of a class of errors.
    const std::pair<std::string, std::string> cases[] = {
        {"missing.x3d", "\"missing.x3d\": Unable to open file \"missing.x3d\": No such file or directory\n"},
        {"cut.x3d", "\"cut.x3d\": Error when reading XML: Start-end tags mismatch at line 1\n"},
        {"'models/boş dosya.x3d'",
         "\"models/boş dosya.x3d\": Error when reading XML: Start-end tags mismatch at line 1\n"},
        {"'models/gone dosya.x3d'",
         "\"models/gone dosya.x3d\": Unable to open file \"models/gone dosya.x3d\": No such file or directory\n"},
        // What the file is not said before its type, which its name cannot tell.
        {"gone.unheard", "\"gone.unheard\": Unable to open file \"gone.unheard\": No such file or directory\n"},
        {"models", "\"models\": Unable to open file \"models\": It is a folder\n"},
        {"models/", "\"models/\": Unable to open file \"models/\": It is a folder\n"},
    };
    for (const std::string& mode : BatchModes)
        for (const auto& [name, message] : cases) {
            const TRunResult result = RunShell("cd " + folder.Path() + " && marlo3d " + name + " " + mode);
            EXPECT_EQ(result.ExitCode, 1) << mode;
            EXPECT_EQ(result.Errors, "Error loading the scene: " + message) << mode;
            EXPECT_EQ(result.Output, "") << mode;
        }
}

TEST(BatchRun, WhatCannotBeLoadedIsNamedAsTheModelNamesItAndWhyInPlainWords)
{
    const TTemporaryFolder folder;
    folder.Write("broken.png", "not a picture");
    folder.Write("a.x3dv",
                 "#X3D V4.0 utf8\nPROFILE Immersive\n"
                 "EXTERNPROTO Part [ ] \"no proto.x3dv#Part\"\nPart { }\n"
                 "Inline { url \"no inline.x3d\" }\nInline { url \"no inline.x3d\" }\n"
                 "PROTO Given [ initializeOnly MFString url \"no inline.x3d\" ] { Inline { url IS url } }\n"
                 "Given { } Given { }\n"
                 "Shape { appearance Appearance { texture ImageTexture { url [ \"no tex.png\" \"broken.png\" ] } "
                 "shaders ComposedShader { language \"GLSL\" parts ShaderPart { url \"no shader.glsl\" } } } "
                 "geometry Box { } }\n"
                 "Shape { appearance Appearance { texture MovieTexture { url \"no movie.mp4\" } } "
                 "geometry Sphere { } }\n"
                 "Script { url \"no script.tarnscript\" }\n");
    const auto missing = [&](const std::string& category, const std::string& what, const std::string& name) {
        return "Warning: " + category + ": Cannot load " + what + " \"" + name + "\": Unable to open file \"" +
               folder.Path(name) + "\": No such file or directory\n";
    };
    // A conversion loads what makes up the graph; showing the model loads the rest.
    const std::vector<std::string> always = {
        "a.x3dv: " + missing("X3D", "inline file", "no inline.x3d"),
        "a.x3dv: " + missing("VRML/X3D", "external prototype", "no proto.x3dv"),
    };
    const std::vector<std::string> shown = {
        "a.x3dv: Warning: Texture: Cannot load the texture:\n  \"no tex.png\": Unable to open file \"" +
            folder.Path("no tex.png") + "\": No such file or directory\n  \"broken.png\": Cannot load image \"" +
            folder.Path("broken.png") + "\": PNG error Not a PNG file\n",
        "a.x3dv: " + missing("VRML/X3D", "shader source", "no shader.glsl"),
        "a.x3dv: " + missing("Video", "video", "no movie.mp4"),
        "a.x3dv: " + missing("X3D", "Script", "no script.tarnscript"),
    };
    for (const std::string& mode : BatchModes) {
        const TRunResult result = RunShell("cd " + folder.Path() + " && marlo3d a.x3dv " + mode + " >/dev/null");
        EXPECT_EQ(result.ExitCode, 0) << mode;
        for (const std::string& warning : always)
            EXPECT_THAT(result.Errors, HasSubstr(warning)) << mode;
        if (mode != "--write") {
            for (const std::string& warning : shown)
                EXPECT_THAT(result.Errors, HasSubstr(warning)) << mode;
        }
        // Inlines of one missing file are one fault, said once and not counted again, also where prototypes give them
        // their URL, which the scene loads as it is built.
        const std::string missingInline = always.front();
        EXPECT_EQ(result.Errors.find(missingInline.substr(0, missingInline.size() - 1),
                                     result.Errors.find(missingInline) + 1),
                  std::string::npos)
            << mode << result.Errors;
        // A local file is not downloaded, nor named as a URL, and the class of an error is no word of its message.
        for (const char* word : {"file:", "%20", "download", "Error E", "Exception"})
            EXPECT_THAT(result.Errors, testing::Not(HasSubstr(word))) << mode;
    }

    // The files that other formats name, alike.
    folder.Write("a.obj", "mtllib no lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    folder.Write("a.tmx", "<map version='1.10' orientation='orthogonal' width='1' height='1' tilewidth='8' "
                          "tileheight='8'><tileset firstgid='1' name='t' tilewidth='8' tileheight='8'>"
                          "<image source='no tiles.png'/></tileset></map>");
    std::vector<std::pair<std::string, std::string>> others = {
        {"a.obj", "a.obj: " + missing("Wavefront OBJ Material", "material library", "no lib.mtl")},
        {"a.tmx", "a.tmx: Warning: Tiled: Cannot load tileset image \"" + folder.Path("no tiles.png") +
                      "\": Unable to open file \"" + folder.Path("no tiles.png") + "\": No such file or directory\n"},
    };
    // What a material library warns of is in the library.
    folder.Write("lib/m.mtl", "newmtl shiny\nNs 0\n");
    folder.Write("b.obj", "mtllib lib/m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl shiny\nf 1 2 3\n");
    others.push_back({"b.obj", "lib/m.mtl: Warning: Wavefront material \"shiny\" specifies specular exponent (Ns) as "
                               "zero, ignoring\n"});
    // And so does a tileset's own file.
    folder.Write("ts/t.tsx", "<tileset name='t' tilewidth='8' tileheight='8'><image source='t.png' width='8' "
                             "height='8'/><tile id='500'/></tileset>");
    folder.Write("c.tmx", "<map version='1.10' orientation='orthogonal' width='1' height='1' tilewidth='8' "
                          "tileheight='8'><tileset firstgid='1' source='ts/t.tsx'/></map>");
    others.push_back({"c.tmx", "ts/t.tsx: Warning: Tiled: Tile id 500 is outside of allowed range 0..0\n"});
    for (const auto& [model, warning] : others) {
        const TRunResult result = RunShell("cd " + folder.Path() + " && marlo3d " + model + " --write >/dev/null");
        EXPECT_EQ(result.ExitCode, 0) << model;
        EXPECT_THAT(result.Errors, HasSubstr(warning)) << model;
    }
}

} // namespace
} // namespace tarn
