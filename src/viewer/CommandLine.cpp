/*
 * Turns the program's arguments into a TCommandLine and sets some global switches on the way.
 * ParseCommandLine gives the syntax of the Options table to the parser and, for each option found,
 * calls the Apply function at the same index. The help text is made from that same table, so an
 * option is described and carried out by one entry. Wrong arguments raise EInvalidParams, while
 * help and version throw TRunFinished, which ends parsing with an empty result. What depends on
 * several options is checked after all of them have been read.
 */
#include "viewer/CommandLine.h"

#include "audio/RepoSoundEngine.h"
#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/Parameters.h"
#include "base/os/Console.h"
#include "base/os/Files.h"
#include "base/text/Numbers.h"
#include "base/text/Paths.h"
#include "base/url/MimeTypes.h"
#include "base/url/Uri.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLSLProgram.h"
#include "glbase/textures/TextureMemoryProfiler.h"
#include "images/ImageFormats.h"
#include "images/cache/TextureImages.h"
#include "images/cache/VideosCache.h"
#include "images/video/Ffmpeg.h"
#include "renderer/cache/CacheTable.h"
#include "scene/changes/ChangeLog.h"
#include "viewer/Project.h"
#include "window/Messages.h"
#include "window/Window.h"
#include "x3d/Version.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace tarn {
namespace {

using enum TOptionArgument;

/// Sound and window options come between the general and the debug ones.
enum class THelpSection { General, Debug, Deprecated, Unlisted };

/// An option, its entry in the help text, and what it does.
struct TViewerOption {
    // A Short of 0 means that the option has only its long name.
    TOption Syntax;
    // Decides only where the help text lists the option. An Unlisted one is parsed and applied
    // like the others but appears in no section.
    THelpSection Section;
    /// How the help text names the arguments.
    std::string_view Arguments = {};
    std::string_view Description = {};
    // A plain function pointer keeps the table constexpr. Functions, template instances and
    // lambdas without captures fit it, so whatever an option changes is reached through
    // commandLine or is global.
    void (*Apply)(TCommandLine& commandLine, const TParsedOption& option);
};

/// Thrown by an option that leaves nothing more to do, so that those after it are not looked at.
struct TRunFinished {};

// Declared ahead because the entry of --help in Options calls it, while its body reads Options
// through HelpSection.
std::string HelpText();

// Throws instead of ending the process, so that the stack unwinds to ParseCommandLine and its
// caller decides how to finish. TRunFinished has no base class, so handlers for the error classes
// let it pass.
[[noreturn]] void PrintAndFinish(std::string_view text)
{
    InfoWrite(text);
    throw TRunFinished();
}

// A reference as template argument gives each switch its own function with the signature of Apply.
// Value is false for an option that turns something off, as --no-x3d-extensions does. The switches
// are global, so they stay set even if a later argument is refused.
template <bool& Switch, bool Value = true>
void SetSwitch(TCommandLine&, const TParsedOption&)
{
    Switch = Value;
}

void SetWriteMode(TCommandLine& commandLine, const TParsedOption&)
{
    commandLine.WriteModelMode = true;
}

/// Read as the window's prompts read a time, 1/25 too; anything else raises the conversion error.
double TimeArgument(const std::string& text)
{
    // Here 1/25 gives 0.04. Text without a finite number goes on to StrToFloatDot, whose
    // EConvertError is given the option's name in ParseCommandLine.
    if (const std::optional<double> number = ReadPromptNumber(text); number && std::isfinite(*number))
        return *number;
    return StrToFloatDot(text);
}

void AddScreenShot(TCommandLine& commandLine, const TParsedOption& option)
{
    const TTarnStringList& arguments = option.SeparateArgs;
    // Each use of the option adds a request, so several pictures can be asked for in one run, and
    // they keep the order of the command line.
    commandLine.ScreenShots.Requests.push_back(
        std::make_unique<TSingleScreenShot>(TimeArgument(arguments[0]), arguments[1]));
}

void AddScreenShotRange(TCommandLine& commandLine, const TParsedOption& option)
{
    const TTarnStringList& arguments = option.SeparateArgs;
    // Read in 64 bits so that a count beyond 32 bits reaches the checks below and gets their
    // message: 5000000000 is refused as too large, and -1 as less than 1.
    const int64_t framesCount = StrToInt64(arguments[2]);
    // No frame would make no file and say nothing, or fail in the encoder of a movie.
    if (framesCount < 1)
        throw EInvalidParams("Invalid --screenshot-range FRAMES-COUNT \"{}\": it must be at least 1", arguments[2]);
    // As many as the window's prompt takes.
    if (!std::in_range<uint32_t>(framesCount))
        throw EInvalidParams("Invalid --screenshot-range FRAMES-COUNT \"{}\": it must be at most {}", arguments[2],
                             std::numeric_limits<uint32_t>::max());
    // As the window's prompts refuse them: frames of one moment, and a start so far from 0 that the step is lost.
    const double timeBegin = TimeArgument(arguments[0]);
    const double timeStep = TimeArgument(arguments[1]);
    // Only 0 is refused here; a negative step passes this test.
    if (timeStep == 0)
        throw EInvalidParams("Invalid --screenshot-range TIME-STEP \"{}\": it must not be 0", arguments[1]);
    // Doubles near 1e17 lie 16 apart, so adding a step of 0.04 there gives the same number again,
    // and every frame would show one moment.
    if (!TRangeScreenShot::StepKeptAt(timeBegin, timeStep))
        throw EInvalidParams("Invalid --screenshot-range TIME-BEGIN \"{}\": at such a time a step of {} seconds "
                             "cannot be kept",
                             arguments[0], arguments[1]);
    // Doubles lie further apart as they grow, so a step that is kept at the start may still be
    // lost by the last frame. The cast loses nothing, as the count is known to fit by now.
    if (!TRangeScreenShot::StepKeptThrough(timeBegin, timeStep, static_cast<uint32_t>(framesCount)))
        throw EInvalidParams("Invalid --screenshot-range FRAMES-COUNT \"{}\": at the time of the last frame a step of "
                             "{} seconds cannot be kept",
                             arguments[2], arguments[1]);
    // A name that makes neither a movie nor frames is refused with the other options, before the model is read.
    TRangeScreenShot::CheckURLPattern(arguments[3]);
    // Added only after every check, so a refused range leaves no request behind.
    commandLine.ScreenShots.Requests.push_back(
        std::make_unique<TRangeScreenShot>(timeBegin, timeStep, static_cast<uint32_t>(framesCount), arguments[3]));
}

/// A number is an index among all viewpoints of the model's own file; anything else is a name.
void SetViewpoint(TCommandLine& commandLine, const TParsedOption& option)
{
    const std::string& argument = *option.Argument;
    // The argument 2 becomes index 2 with an empty name, and Front becomes index 0 with the name
    // Front. A viewpoint whose name is itself a whole number can therefore be chosen only by its
    // index.
    const std::optional<int32_t> index = TryStrToInt(argument);
    commandLine.Viewpoint = index ? TViewpointChoice{*index, ""} : TViewpointChoice{0, argument};
}

void SetAntiAliasing(TCommandLine& commandLine, const TParsedOption& option)
{
    constexpr int Best = static_cast<int>(TAntiAliasing::aa16SamplesNicer);
    // Numbers outside the range are moved to its nearest end, not refused: -1 counts as 0, and one
    // above Best as Best. Text that is no integer raises the conversion error, which
    // ParseCommandLine reports with the option's name.
    commandLine.AntiAliasing = static_cast<TAntiAliasing>(std::clamp(StrToInt(*option.Argument), 0, Best));
}

void SetCapabilities(TCommandLine&, const TParsedOption& option)
{
    // An error from either call is replaced by one that names the option and quotes the argument
    // as it was typed.
    try {
        TGLFeatures::SetRequestCapabilities(StrToCapabilities(*option.Argument));
    } catch (const EError&) {
        throw EInvalidParams("Invalid --capabilities argument \"{}\"", *option.Argument);
    }
}

/// A transparent picture saved so would lose its alpha, and show a black background that nobody asked for.
void WarnIfOpaque(const TScreenShot& request)
{
    // Judged from the file name alone, before anything is rendered. A name whose type is neither a
    // movie of a range nor a known image format gives no warning.
    const std::string mimeType = UriMimeType(request.URLPattern);
    const std::optional<TImageFormat> format = MimeTypeToImageFormat(mimeType, TImageUse::Save);
    // The encoder makes each movie of colours alone, whatever the frames hold.
    const auto* range = dynamic_cast<const TRangeScreenShot*>(&request);
    // Only a range can make a movie, so a single screenshot with the name of a movie does not
    // count as one.
    const bool movie = range && FfmpegVideoMimeType(mimeType);
    // When movie is false, this condition holds only if format has a value. The message relies on
    // that: it reads the format's name only when there is no movie.
    if (movie || (format && !ImageFormatInfo(*format).SavesAlpha))
        WritelnWarning("",
                       "--screenshot-transparent: the format of \"{}\" ({}) cannot be transparent, so its "
                       "background is black",
                       request.URLPattern, movie ? "movie" : ImageFormatInfo(*format).FormatName);
}

void SetWriteEncoding(TCommandLine& commandLine, const TParsedOption& option)
{
    if (SameText(*option.Argument, "classic"))
        commandLine.WriteEncoding = TX3DEncoding::xeClassic;
    else if (SameText(*option.Argument, "xml"))
        commandLine.WriteEncoding = TX3DEncoding::xeXML;
    else
        throw EInvalidParams("Invalid --write-encoding argument \"{}\"", *option.Argument);
}

/// Within a section, in the order of the help text.
constexpr TViewerOption Options[] = {
    {.Syntax = {'h', "help"},
     .Section = THelpSection::General,
     .Description = "Print this help message and exit.",
     .Apply = [](TCommandLine&, const TParsedOption&) { PrintAndFinish(HelpText()); }},
    {.Syntax = {'v', "version"},
     .Section = THelpSection::General,
     .Description = "Print the version number and exit.",
     .Apply = [](TCommandLine&, const TParsedOption&) { PrintAndFinish(ApplicationProperties().Version); }},
    {.Syntax = {'H', "hide-extras"},
     .Section = THelpSection::General,
     .Description = "Do not show anything extra (like status text or toolbar or bounding box) when program starts. "
                    "Show only the loaded model.",
     .Apply = [](TCommandLine& commandLine, const TParsedOption&) { commandLine.HideExtras = true; }},
    {.Syntax = {0, "hide-menu"},
     .Section = THelpSection::General,
     .Description = "Hide menu bar.",
     .Apply = [](TCommandLine& commandLine, const TParsedOption&) { commandLine.HideMenu = true; }},
    {.Syntax = {0, "no-x3d-extensions"},
     .Section = THelpSection::General,
     .Description = "Do not use Tarn Game Engine extensions to X3D. Particularly useful when combined with --write, "
                    "to have X3D valid in all browsers (but less functional).",
     .Apply = SetSwitch<X3DExtensions, false>},
    {.Syntax = {0, "write"},
     .Section = THelpSection::General,
     .Description = "Load the model and save it as X3D or VRML to the standard output, exit. Use --write-encoding to "
                    "choose encoding.",
     .Apply = SetWriteMode},
    {.Syntax = {0, "write-encoding", oaRequired},
     .Section = THelpSection::General,
     .Arguments = "classic|xml",
     .Description = "Choose X3D encoding to use with --write option. Default is \"classic\".",
     .Apply = SetWriteEncoding},
    {.Syntax = {0, "screenshot", oaRequired2Separate},
     .Section = THelpSection::General,
     .Arguments = "TIME IMAGE-FILE-NAME",
     .Description =
         "Take a screenshot of the loaded scene at given TIME, and save it to IMAGE-FILE-NAME. You most "
         "definitely want to pass 3D model file to load at command-line too, otherwise we'll just make a "
         "screenshot of the default black scene. The screenshot is as large as the window: set its size "
         "with --geometry WIDTHxHEIGHT; by default it is 1536x864, whatever the screen, as the window is hidden.",
     .Apply = AddScreenShot},
    {.Syntax = {0, "screenshot-range", oaRequired4Separate},
     .Section = THelpSection::General,
     .Arguments = "TIME-BEGIN TIME-STEP FRAMES-COUNT FILE-NAME",
     .Description = "Take a FRAMES-COUNT number of screenshots from TIME-BEGIN by step TIME-STEP. Save them to a "
                    "single movie file (like .avi) (ffmpeg must be installed and available on $PATH for this) or to "
                    "a sequence of image files (FILE-NAME must then be specified like image@counter(4).png).",
     .Apply = AddScreenShotRange},
    {.Syntax = {0, "screenshot-transparent"},
     .Section = THelpSection::General,
     .Description = "Screenshots background is transparent. Useful only together with --screenshot-range or "
                    "--screenshot options.",
     .Apply = [](TCommandLine& commandLine, const TParsedOption&) { commandLine.ScreenShotTransparent = true; }},
    {.Syntax = {0, "viewpoint", oaRequired},
     .Section = THelpSection::General,
     .Arguments = "NAME",
     .Description = "Use the viewpoint with given name or index as initial. Especially useful to make a screenshot "
                    "from given viewpoint. The name is that of the viewpoint's node (DEF), or else its description, "
                    "as the Viewpoints menu shows it, also of a viewpoint of an inlined file; the index counts from 0 "
                    "all viewpoints of the model's own file.",
     .Apply = SetViewpoint},
    {.Syntax = {0, "anti-alias", oaRequired},
     .Section = THelpSection::General,
     .Arguments = "AMOUNT",
     .Description = "Use full-screen anti-aliasing. Argument AMOUNT is an integer >= 0. Exact 0 means \"no "
                    "anti-aliasing\", this is the default. Each successive integer generally makes method one step "
                    "better. Especially useful to make a screenshot with anti-aliasing quality.",
     .Apply = SetAntiAliasing},
    {.Syntax = {0, "project", oaRequired},
     .Section = THelpSection::General,
     .Arguments = "DIR",
     .Description = "Point to Tarn Game Engine project directory (or TarnEngineManifest.xml file) to resolve the "
                    "\"tarn-data:/\" URLs in files.",
     .Apply = [](TCommandLine&, const TParsedOption& option) { SetProject(*option.Argument); }},

    {.Syntax = {0, "debug-log-cache"},
     .Section = THelpSection::Debug,
     .Description = "Write log info, including cache.",
     .Apply = SetSwitch<LogRendererCache>},
    {.Syntax = {0, "debug-log-shaders"},
     .Section = THelpSection::Debug,
     .Description = "Write log info, including shader source and log.",
     .Apply = SetSwitch<LogShaders>},
    {.Syntax = {0, "debug-log-changes"},
     .Section = THelpSection::Debug,
     .Description = "Write log info, including VRML/X3D graph changes.",
     .Apply = SetSwitch<LogChanges>},
    {.Syntax = {0, "debug-log-videos"},
     .Section = THelpSection::Debug,
     .Description = "Write log info, including videos loading and cache.",
     .Apply = SetSwitch<VideosCacheLogging>},
    {.Syntax = {0, "debug-texture-memory"},
     .Section = THelpSection::Debug,
     .Description = "Profile GPU texture memory usage.",
     .Apply = [](TCommandLine&, const TParsedOption&) { TextureMemoryProfiler().Enabled = true; }},
    {.Syntax = {0, "capabilities", oaRequired},
     .Section = THelpSection::Debug,
     .Arguments = "automatic|force-fixed-function|force-modern",
     .Description = "Force OpenGL context to have specific capabilities, to test rendering on modern or ancient GPUs.",
     .Apply = SetCapabilities},
    {.Syntax = {0, "debug-log-textures"}, .Section = THelpSection::Unlisted, .Apply = SetSwitch<TexturesCacheLogging>},

    {.Syntax = {0, "write-force-x3d"},
     .Section = THelpSection::Deprecated,
     .Description = "DEPRECATED. Ignored now.",
     .Apply = [](TCommandLine&,
                 const TParsedOption&) { WritelnWarning("Option --write-force-x3d is deprecated and ignored now."); }},
};

// The braces are replaced by the program's name through FormatDot, so a literal brace added to
// this text would have to be doubled.
constexpr std::string_view Introduction = R"(Viewer for all 3D and 2D model formats supported by Tarn Game Engine:
glTF, X3D, VRML, Spine, sprite sheets and more.
You can navigate in the (animated and interactive) scene,
with collision-checking, gravity, and a wealth of graphic effects.
You can also convert models in other formats to X3D.

Call as
  {} [OPTIONS]... [FILE-NAME-TO-OPEN]

You can provide FILE-NAME-TO-OPEN on the command-line.
)";

// One argument serves all the examples, which is why the placeholders are numbered {0}; literal
// braces need doubling here too. In the last example 50 frames at steps of 0.04 make the 2
// seconds, and counter(3) makes the three digits of 001.
constexpr std::string_view Examples = R"(
Examples:
  {0} model.gltf
                        Show the model in a window.
  {0} model.gltf --write > model.x3dv
                        Convert it to X3D, in the classic encoding; add
                        --write-encoding xml for the XML one.
  {0} model.gltf --geometry 800x600 --screenshot 0 model.png
                        Save a picture of it, 800 by 600 pixels, as it is
                        at the time 0.
  {0} model.x3d --screenshot-range 0 0.04 50 'frame_@counter(3).png'
                        Save 2 seconds of its animation, 25 frames a
                        second, as frame_001.png to frame_050.png.
)";

// Gives "-h / --help" for an option with a short name, and "--write-encoding classic|xml" for one
// with arguments and no short name.
std::string HelpName(const TViewerOption& option)
{
    std::string name = option.Syntax.Short ? FormatDot("-{} / ", option.Syntax.Short) : "";
    name += FormatDot("--{}", option.Syntax.Long);
    if (!option.Arguments.empty())
        name += FormatDot(" {}", option.Arguments);
    return name;
}

// Goes through the whole table for each section, so the entries of a section need not stand
// together. An entry of a section that HelpText does not ask for is simply left out.
std::string HelpSection(std::string_view title, THelpSection section)
{
    std::string text = FormatDot("\n{}\n", title);
    for (const TViewerOption& option : Options)
        if (option.Section == section)
            text += OptionDescription(HelpName(option), option.Description) + "\n";
    return text;
}

std::string HelpText()
{
    // Sound and window options have no entries in Options; their descriptions come from the sound
    // engine and the window class.
    return FormatDot(Introduction, ProgramName()) + HelpSection("Available options:", THelpSection::General) +
           FormatDot("\nSound options:\n{}\n", SoundEngine().ParseParametersHelp()) +
           FormatDot("\nWindow options:\n{}\n", TTarnWindow::ParseParametersHelp()) +
           HelpSection("Debug options:", THelpSection::Debug) +
           HelpSection("Deprecated options:", THelpSection::Deprecated) + FormatDot(Examples, ProgramName()) + "\n" +
           ApplicationProperties().Description();
}

/// The name of a file may look like a URL with a protocol or an anchor.
std::string UrlOfArgument(const std::string& argument)
{
    // An existing file wins over reading the argument as a URL: a file called a#b.gltf is
    // converted, so that # does not start an anchor. Anything else is passed on unchanged,
    // including the name of a file that does not exist.
    return FileExists(argument) ? FilenameToUriSafe(argument) : argument;
}

} // namespace

std::string ProgramName()
{
    // The first parameter is the path the program was started with, of which only the file name is
    // used. The application's own name stands in when there are no parameters at all.
    return Parameters.empty() ? ApplicationName() : std::string(ExtractOnlyFilename(Parameters[0]));
}

// Changes the parameters it is given: Parse takes the options out, and the checks at the end rely
// on what is left. An empty result means that the requested text has been printed and there is
// nothing to run.
std::optional<TCommandLine> ParseCommandLine(TParameters& parameters)
{
    std::vector<TOption> syntax;
    // Must keep the order of Options, because the parser reports an option by its index in this
    // list, and that index is used on Options below.
    for (const TViewerOption& option : Options)
        syntax.push_back(option.Syntax);

    TCommandLine commandLine;
    try {
        parameters.Parse(syntax, [&](const TParsedOption& option) {
            const TViewerOption& viewerOption = Options[option.OptionNum];
            try {
                // Only conversion errors are reworded here. TRunFinished passes this handler and
                // reaches the one around the whole parse.
                viewerOption.Apply(commandLine, option);
            } catch (const EConvertError& error) {
                // The number alone does not say which option it was given to.
                throw EInvalidParams("Invalid argument of --{}: {}", viewerOption.Syntax.Long, error.Message());
            }
        });
    } catch (const TRunFinished&) {
        // Options that stood before --help or --version have already been applied. What they wrote
        // to commandLine is dropped, but global switches stay as they were set.
        return std::nullopt;
    }

    // Waits until every option is read, because --screenshot-transparent may stand before or after
    // the screenshots it applies to.
    if (commandLine.ScreenShotTransparent)
        for (const std::unique_ptr<TScreenShot>& request : commandLine.ScreenShots.Requests)
            WarnIfOpaque(*request);

    // High is the last index, and index 0 holds the program itself. With two files left it is 2,
    // which is refused; with none it is 0, and Url and ModelName keep their defaults.
    if (parameters.High() > 1)
        throw EInvalidParams("Excessive command-line parameters. Expected at most one URL to load");
    if (parameters.High() == 1) {
        commandLine.Url = UrlOfArgument(parameters[1]);
        // Keeps the argument as the user typed it, whereas Url may hold the converted form.
        commandLine.ModelName = parameters[1];
    }
    return commandLine;
}

} // namespace tarn
