/*
 * Sets up the viewer around a window that the caller owns, opens it, runs it and keeps its
 * preferences. The constructor connects callbacks, loads the configuration and shows an empty
 * scene, all before there is an OpenGL context. Open then creates the context, giving up features
 * if it must, and loads the first model. RunInteractive saves the preferences after the main loop,
 * and the destructor undoes the links that would outlast the members they point to.
 */
#include "viewer/Viewer.h"

#include "audio/RepoSoundEngine.h"
#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/config/Config.h"
#include "base/text/Format.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"
#include "images/Image.h"
#include "ui/Container.h"
#include "ui/Theme.h"
#include "viewer/ConsoleWarnings.h"
#include "viewer/ViewerImages.h"
#include "window/Application.h"
#include "window/menu/Menu.h"
#include "window/menu/MenuItem.h"

namespace tarn {
namespace {

// Loading and saving share these keys and defaults; changing a default also changes what a
// configuration without the key means.
constexpr std::string_view LineWidthKey = "video_options/line_width";
constexpr std::string_view PointSizeKey = "video_options/point_size";
constexpr float DefaultLineWidth = 2;
constexpr float DefaultPointSize = 3;

} // namespace

// Members are made in the order the header declares them, so Options exists when ScreenShots binds
// to its list, and MainViewport when Viewports receives it. The lambda makes the extra viewports
// later, on demand.
TViewer::TViewer(TTarnWindow& window, TCommandLine options)
    : Options(std::move(options)), Window(window),
      Viewports(MainViewport, [this] { return std::make_unique<TLumoViewport>(*this); })
{
    Window.Container().SetUIScaling(TUIScaling::usDpiScale);
    Application().SetMainWindow(&Window);

    RecentFiles.OnOpenRecent = [this](const std::string& url) { EventsHandler.OpenRecent(url); };
    RecentFiles.LoadFromConfig(UserConfig());

    MainViewport.SetFullSize(true);
    MainViewport.SetAutoCamera(true);
    MainViewport.SetAutoNavigation(true);
    Window.Controls().InsertBack(MainViewport);

    // Subscribed before the preferences and the first scene are loaded, so that warnings raised by
    // these reach OnWarning.
    FWarnings = ApplicationProperties().OnWarning.Subscribe(Bind<&TViewer::OnWarning>(this));

    // Key sensors hear the keys whatever the navigation does with them.
    Scene.SetListenPressRelease(true);
    Scene.SetCastGlobalLights(false);
    // The callbacks are set before LoadClearScene, so the handler hears of the first scene as of
    // later ones.
    Scene.OnGeometryChanged = Bind<&TEventsHandler::GeometryChanged>(&EventsHandler);
    Scene.OnPointingDeviceSensorsChange = Bind<&TEventsHandler::PointingDeviceSensorsChange>(&EventsHandler);
    Scene.OnHeadlightOnChanged = Bind<&TEventsHandler::HeadlightOnChanged>(&EventsHandler);
    Scene.OnAnchorFollowing = Bind<&TEventsHandler::AnchorFollowing>(&EventsHandler);
    Scene.OnAnchorLoaded = Bind<&TEventsHandler::AnchorLoaded>(&EventsHandler);
    MainViewport.OnBoundNavigationInfoChanged = Bind<&TEventsHandler::BoundNavigationInfoChanged>(&EventsHandler);
    // Must come before the lines below, which pass on the colour and the filters that it reads
    // into Display.
    AttributesLoadFromConfig();
    BGColorChanged();
    // Setting a filter to its own value is not idle: it carries the loaded choice into the scene's
    // render options.
    Display.SetMinificationFilter(Display.MinificationFilter(), Scene.RenderOptions());
    Display.SetMagnificationFilter(Display.MagnificationFilter(), Scene.RenderOptions());
    Viewports.SetMainScene(Scene);
    // A valid scene before the window opens.
    LoadClearScene();
    Theme().DialogsLight();

    Window.OnMenuItemClick = [this](TMenuItem& item) { EventsHandler.MenuClick(item); };
    Window.OnDropFiles = [this](TTarnContainer&, std::span<const std::string> fileNames) {
        if (fileNames.empty())
            return;
        // Of several files dropped at once only the first is opened, and one that gives an empty
        // URL is ignored.
        if (const std::string url = FilenameToUriSafe(fileNames.front()); !url.empty())
            LoadScene(url);
    };
    Window.SetAutoRedisplay(false);
    Window.MainMenuVisible = !Options.HideMenu;

    if (MakingScreenShot()) {
        // Pictures of a moment after loading are the same on every day.
        Scene.TimeFromZeroAtLoad = true;
        // The capture target takes its size from the window, which therefore has to keep it.
        Window.ResizeAllowed = TResizeAllowed::raNotAllowed;
        Window.Visible = false;
        SoundEngine().SetEnabled(false);
    }
    Window.SetMainMenu(CreateMainMenu(*this, MenuItems));
    // A hidden window shows no icon.
    if (!MakingScreenShot())
        Window.Icon = &ViewerImage(TViewerImage::Icon);
    Window.FpsShowOnCaption = true;
    // Asked for by default for shadow volumes; RetryOpen lowers it to 0 if no context can be had
    // with it.
    Window.Requirements.StencilBits = 8;
}

TViewer::~TViewer()
{
    // The scene outlives the handler and the selection that its notices reach.
    Scene.OnGeometryChanged = {};
    Scene.OnPointingDeviceSensorsChange = {};
    Scene.OnHeadlightOnChanged = {};
    Scene.OnAnchorFollowing = {};
    Scene.OnAnchorLoaded = {};
    // The window outlives the viewer, while the viewports are members of it, so the window's
    // controls must not keep them.
    for (const std::unique_ptr<TTarnAutoNavigationViewport>& extra : Viewports.Extra())
        Window.Controls().Remove(*extra);
    Window.Controls().Remove(MainViewport);
}

bool TViewer::Open()
{
    // Remembered because RetryOpen may turn anti-aliasing off while the window opens.
    const TAntiAliasing asked = Window.AntiAliasing();
    Window.Open(RetryOpen);
    // What the window cannot have is not asked for again in the next runs.
    if (Window.AntiAliasing() != asked)
        Display.AntiAliasing = Window.AntiAliasing();
    FOpenedMultiSampling = Window.Requirements.MultiSampling;
    // No URL and an empty one differ: without one the welcome scene is shown, while an empty one
    // equals the SceneUrl of the built-in scene already there, so no load is tried.
    if (!Options.Url) {
        LoadWelcomeScene();
        return true;
    }
    // What the window said is about the program; what comes now is about the model.
    if (ConsoleWarnings)
        ConsoleWarnings->SetModel(*Options.Url, Options.ModelName);
    // An empty URL leaves the empty scene.
    if (*Options.Url != SceneUrl && !LoadScene(*Options.Url))
        return false;
    // Known only once the model is loaded. A missing viewpoint fails a screenshot run, whereas an
    // interactive run carries on.
    if (MakingScreenShot() && !Viewpoints.MissingViewpoint().empty()) {
        LoadErrorMessage(Viewpoints.MissingViewpoint());
        return false;
    }
    return true;
}

std::string TViewer::ModelName(const std::string& url) const
{
    return Options.Url && url == *Options.Url ? Options.ModelName : UrlInMessage(url);
}

std::string TViewer::OutputOfModel(std::string_view output) const
{
    // Built-in scenes have an empty SceneUrl, so there is no model to name.
    if (SceneUrl.empty())
        return FormatDot("\"{}\"", UrlInMessage(output));
    return FormatDot("\"{}\" of \"{}\"", UrlInMessage(output), ModelName(SceneUrl));
}

bool TViewer::RetryOpen(TTarnWindow& window)
{
    // Each call gives up one feature and answers true to have the opening tried again: first
    // anti-aliasing, then the stencil buffer. Both tests fail once their feature is gone, so after
    // two retries the answer is false.
    if (window.AntiAliasing() != TAntiAliasing::aaNone) {
        window.SetAntiAliasing(TAntiAliasing::aaNone);
        // The menu shows what the window got, not what was asked for.
        if (TMenu* menu = window.MainMenu())
            if (auto* none = dynamic_cast<TMenuItemRadio*>(
                    menu->FindItem([](const TMenuItem& item) { return item.IntData == AntiAliasingMenuBase; })))
                none->SetChecked(true);
        WritelnLog("OpenGL context cannot be initialized. Multi-sampling (anti-aliasing) turned off, trying to "
                   "initialize once again.");
        return true;
    }
    if (window.Requirements.StencilBits > 0) {
        window.Requirements.StencilBits = 0;
        WritelnLog("OpenGL context cannot be initialized. Stencil buffer (shadow volumes) turned off, trying to "
                   "initialize once again.");
        return true;
    }
    return false;
}

void TViewer::RunInteractive()
{
    Application().Run();

    FreeScene();
    AttributesSaveToConfig();
    RecentFiles.SaveToConfig(UserConfig());
    // Saved last, so that the file receives both the preferences and the recent files.
    UserConfig().Save();
}

void TViewer::SavePreferences()
{
    // Unlike the end of RunInteractive, this does not put the recent files into the configuration.
    AttributesSaveToConfig();
    UserConfig().Save();
}

void TViewer::BGColorChanged()
{
    MainViewport.BackgroundColor = Display.BGColor;
    for (const std::unique_ptr<TTarnAutoNavigationViewport>& extra : Viewports.Extra())
        extra->BackgroundColor = Display.BGColor;
}

void TViewer::AttributesLoadFromConfig()
{
    const TTarnConfig& config = UserConfig();
    Scene.RenderOptions().SetLineWidth(static_cast<float>(config.GetFloat(LineWidthKey, DefaultLineWidth)));
    Scene.RenderOptions().SetPointSize(static_cast<float>(config.GetFloat(PointSizeKey, DefaultPointSize)));
    Display.LoadFromConfig(config, Window);
    // The command line has the last word.
    if (Options.AntiAliasing)
        Window.SetAntiAliasing(*Options.AntiAliasing);
    if (Options.HideExtras) {
        Display.ShowBBox = false;
        Display.ShowStatus = false;
    }
    // Comes last, when the configuration and the command line have both had their say on
    // ShowStatus.
    Interface.UpdateStatusToolbarVisible();
}

void TViewer::AttributesSaveToConfig() const
{
    TTarnConfig& config = UserConfig();
    config.SetDeleteFloat(LineWidthKey, Scene.RenderOptions().LineWidth(), DefaultLineWidth);
    config.SetDeleteFloat(PointSizeKey, Scene.RenderOptions().PointSize(), DefaultPointSize);
    Display.SaveToConfig(config);
}

} // namespace tarn
