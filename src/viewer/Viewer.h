#pragma once

#include "images/ImageClass.h"
#include "renderer/Scene.h"
#include "viewer/AnimationsPanel.h"
#include "viewer/CommandLine.h"
#include "viewer/DisplayOptions.h"
#include "viewer/EventsHandler.h"
#include "viewer/LightsEditor.h"
#include "viewer/LumoViewport.h"
#include "viewer/MainMenu.h"
#include "viewer/MainUserInterface.h"
#include "viewer/NearPlane.h"
#include "viewer/SceneWarnings.h"
#include "viewer/ScreenEffectsMenu.h"
#include "viewer/Selection.h"
#include "viewer/ViewerViewpoints.h"
#include "viewer/Viewports.h"
#include "viewer/Visualizations.h"
#include "viewport/navigation/AutoNavigationViewport.h"
#include "window/Window.h"
#include "window/menu/WindowRecentFiles.h"

namespace tarn {

class TConsoleWarnings;
class TGLRenderToTexture;
class TTarnImage;

/// The program while it shows a model, in a window or hidden for screenshots: what start-up makes, the commands use,
/// and shutdown frees. Main thread only.
class TViewer {
public:
    /// Makes the hidden window, the viewports and the scene, showing the empty scene; nothing draws until Open.
    /// The window is the caller's, and has taken its options already.
    TViewer(TTarnWindow& window, TCommandLine options);
    TViewer(const TViewer&) = delete;
    TViewer& operator=(const TViewer&) = delete;
    ~TViewer();

    /// Opens the window, then the model of the command line or the welcome scene. False when that model could not be
    /// shown.
    bool Open();
    /// Renders and saves the screenshots of the command line. Raises on the first that fails.
    void MakeCommandLineScreenShots();
    /// The main loop, until the window closes; then the configuration is saved.
    void RunInteractive();
    /// Writes the preferences of the menus to the configuration file at once, as each is chosen: a run that a signal
    /// ends keeps them as well.
    void SavePreferences();

    // Models. A model that cannot be read is reported and leaves the previous one; only LoadSceneCore raises.

    /// Reports a failure with LoadErrorMessage, and answers whether the model was loaded.
    bool LoadScene(const std::string& url);
    void LoadSceneCore(TNodePtr<TX3DRootNode> root, const std::string& url, bool useInitialViewpoint);
    void LoadClearScene();
    void LoadWelcomeScene();
    /// Forgets all that belongs to the model shown.
    void FreeScene();
    /// What the window does with a model that the scene has just loaded.
    void ShowLoadedScene();
    void ShownFrom(const std::string& url);
    /// In the window, or on standard error when there is no window to see it.
    void LoadErrorMessage(std::string_view message);
    /// The model at `url` as the user knows it: as named on the command line, or else as a URL is shown.
    std::string ModelName(const std::string& url) const;
    /// How a failure to write `output` names it: in quotes, with the shown model, when there is one.
    std::string OutputOfModel(std::string_view output) const;

    void Reopen();
    /// The scene shows, by a way of its own such as an Anchor, the model read from this URL: the window then shows it
    /// as if it had opened it, with the warnings that came after `WarningsOfShownModel`.
    void SceneShownFrom(const std::string& url);
    TSceneWarnings::TMark WarningsOfShownModel;
    /// Asks for a file to save the model to. The name proposed is that of the model when its format can be written.
    void SaveAs();

    /// From the bounding box of the scene and its avatar: the navigation's collision radius, and the camera's near
    /// plane unless the bound viewpoint sets it.
    void UpdateRadiusProjectionNear();
    /// Moves the camera's near plane to where the scene puts it for the camera's eye, unless the bound viewpoint sets
    /// it. Answers whether it did.
    bool FitNearPlane(TTarnCamera& camera);

    /// Gives every viewport the background colour of the display options.
    void BGColorChanged();

    // Screenshots.

    /// Draws one frame for capture: the viewports only, unless ControlsOnScreenshots.
    void SaveScreenRender();
    /// The window as it is now.
    std::unique_ptr<TTarnImage> CaptureScreen(bool transparent);
    /// Asks where to save the window as it is now.
    void ScreenShotImage(std::string title, bool transparent);
    /// Renders every request of ScreenShots off-screen.
    void MakeAllScreenShotsFBO(bool transparent);

    TCommandLine Options;
    TScreenShotList& ScreenShots = Options.ScreenShots;

    TTarnWindow& Window;
    TLumoViewport MainViewport{*this};
    TViewports Viewports;
    /// Never replaced: a load replaces its root node.
    TTarnScene Scene;
    /// Empty for the built-in scenes.
    std::string SceneUrl;
    /// Of the model that the warnings listed are about, as the files that they name are told from it: the one being
    /// read, then the one shown.
    std::string WarningsModelUrl;
    /// The navigation that the scene gave the viewport when it was shown, before the user chose another.
    TNavigationType SceneNavigationType = TNavigationType::ntExamine;
    TSceneWarnings SceneWarnings;
    TWindowRecentFiles RecentFiles;
    TEventsHandler EventsHandler{*this};
    TDisplayOptions Display;
    TVisualizations Visualizations{*this};
    TMainMenuItems MenuItems;
    TScreenEffects ScreenEffects;
    TSelection Selection;
    TNearPlane NearPlane;
    /// The view of the main camera when it last walked, drawn while the camera examines.
    std::optional<TFrustum> WalkFrustum;
    /// In front of the viewports; made after them and the events handler.
    TMainUserInterface Interface{*this};
    TViewerViewpoints Viewpoints{*this};
    TAnimationsPanel AnimationsPanel{*this};
    /// Its menus stand in front of the interface.
    TLightsEditor LightsEditor;

    bool ProcessEventsWanted = true;
    /// The warnings button may show; the user's reading them hides it until the next load.
    bool ButtonWarningsEnabled = true;
    bool AnimationTimePlaying = true;
    /// Screenshots show the user-interface controls too.
    bool ControlsOnScreenshots = false;
    /// Set only while a screenshot draws without the controls; visualizations stay out of it then.
    bool HideExtrasForScreenshot = false;
    /// Where the warnings of a run without a window go; they come before an error that it writes. Not owned.
    TConsoleWarnings* ConsoleWarnings = nullptr;

private:
    static bool RetryOpen(TTarnWindow& window);
    void OnWarning(std::string_view category, std::string_view message);
    void LoadSimpleScene(TNodePtr<TX3DRootNode> root, bool useInitialViewpoint);
    void UpdateCaption();
    bool MakingScreenShot() const { return ScreenShots.MakingScreenShot(); }
    /// Brings the scene to the time of each frame. `fromLoad` takes each frame at its time after the model was loaded,
    /// reading the model again for a frame earlier than the one before; otherwise the scene goes on from where it is.
    void MakeAllScreenShots(TTarnImageClass imageClass, TGLRenderToTexture& target, bool transparent, bool fromLoad);
    void ReloadScene();
    void AttributesLoadFromConfig();
    void AttributesSaveToConfig() const;

    TSubscription FWarnings;
    /// Those of the context open now: the anti-aliasing chosen in the menu waits for the next opening.
    uint32_t FOpenedMultiSampling = 1;
};

} // namespace tarn
