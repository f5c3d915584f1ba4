#include "viewer/Run.h"

#include "audio/Register.h"
#include "audio/RepoSoundEngine.h"
#include "base/ApplicationProperties.h"
#include "base/KeepUntilExit.h"
#include "base/Log.h"
#include "base/Parameters.h"
#include "base/Register.h"
#include "base/config/Config.h"
#include "fonts/Register.h"
#include "formats/Register.h"
#include "glbase/Register.h"
#include "images/Register.h"
#include "physics/Register.h"
#include "renderer/Register.h"
#include "renderer/Scene.h"
#include "transform/Register.h"
#include "ui/Container.h"
#include "ui/Register.h"
#include "viewer/CommandLine.h"
#include "viewer/ConsoleWarnings.h"
#include "viewer/DisplayOptions.h"
#include "viewer/Identity.h"
#include "viewer/Viewer.h"
#include "viewer/WriteModel.h"
#include "viewport/Register.h"
#include "window/Application.h"
#include "window/Register.h"
#include "x3d/Register.h"
#include "x3d/nodes/text/DefaultFonts.h"

namespace tarn {
namespace {

void StartLog()
{
    // Standard output is for the converted model.
    LogEnableStandardOutput = false;
    try {
        InitializeLog();
    } catch (const EError&) {
        // A user with no writable home, such as a build server, can do without a log.
    }
}

/// What reading and writing a model needs, which is all that a conversion does.
void RegisterModelLayers()
{
    RegisterBase();
    RegisterImages();
    // File dialogs list the formats in this order.
    RegisterFormats();
    RegisterX3D();
}

/// What showing a model needs besides. A conversion registers none of it: its classes and hooks are many, spread over
/// the whole program, and only touching them would cost a small conversion a good part of its time and memory.
void RegisterViewingLayers()
{
    RegisterGLBase();
    RegisterFonts();
    RegisterTransform();
    RegisterAudio();
    RegisterPhysics();
    RegisterRenderer();
    RegisterUI();
    RegisterViewport();
    RegisterWindow();
    // F8 shows the inspector over whatever the viewer shows.
    TTarnContainer::SetInspectorKey(TKey::keyF8);
    // The window layer holds file access unsafe until a window opens; the viewer opens only what its user names.
    ApplicationProperties().FileAccessSafe = true;
}

void Convert(const TCommandLine& commandLine)
{
    if (commandLine.ScreenShots.MakingScreenShot())
        throw EInvalidParams("--write writes the model to standard output and shows nothing, so it takes no "
                             "--screenshot or --screenshot-range: run the program once for each");
    if (!commandLine.Url)
        throw EInvalidParams("You used --write option, this means that you want to convert some 3D model file to "
                             "VRML/X3D. But you didn't provide any URL on command-line to load.");
    WriteModel(*commandLine.Url, commandLine.ModelName, commandLine.WriteEncoding);
}

} // namespace

int Run()
{
    SetViewerIdentity();
    // The viewer's and the window's threads may warn for as long as they live.
    auto consoleWarnings = std::make_unique<TConsoleWarnings>();
    StartLog();
    RegisterModelLayers();
    FontsInitialize();
    ApplicationProperties().FileAccessSafe = true;
    UserConfig().Load();
    SoundEngine().SetDistanceModel(TSoundDistanceModel::dmLinear);

    auto window = std::make_unique<TTarnWindow>();
    window->ParseParameters();
    TDisplayOptions::LoadSoundFromConfig(UserConfig());
    SoundEngine().ParseParameters();
    std::optional<TCommandLine> commandLine = ParseCommandLine(Parameters);
    if (!commandLine)
        return 0;
    if (commandLine->WriteModelMode || commandLine->ScreenShots.MakingScreenShot())
        consoleWarnings->Show();
    else
        consoleWarnings->Drop();
    if (commandLine->WriteModelMode) {
        // Nothing of the configuration changes in this mode, but it reads what the preferences let it download.
        TDisplayOptions::LoadNetworkFromConfig(UserConfig());
        if (commandLine->Url)
            consoleWarnings->SetModel(*commandLine->Url, commandLine->ModelName);
        Convert(*commandLine);
        return 0;
    }

    RegisterViewingLayers();
    Application().Initialize();
    auto viewer = std::make_unique<TViewer>(*window, std::move(*commandLine));
    viewer->ConsoleWarnings = consoleWarnings.get();
    // Pictures need only the shapes that they show, not every child of a Switch or frame of a baked animation.
    PrepareShapesOnFirstDraw = viewer->ScreenShots.MakingScreenShot();
    const bool shown = viewer->Open();
    if (viewer->ScreenShots.MakingScreenShot()) {
        // The error is said already; an image of the empty scene would pass for a success.
        if (!shown)
            return 1;
        viewer->MakeCommandLineScreenShots();
        consoleWarnings->Finish();
        // Nothing is saved in this mode, and closing the OpenGL context takes longer than drawing a small model.
        KeepUntilExit(std::move(viewer));
        KeepUntilExit(std::move(window));
        KeepUntilExit(std::move(consoleWarnings));
        return 0;
    }
    viewer->RunInteractive();
    return 0;
}

} // namespace tarn
