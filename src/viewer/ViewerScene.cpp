#include "base/Guards.h"
#include "base/Log.h"
#include "base/PlainMessage.h"
#include "base/WarningSource.h"
#include "base/os/Console.h"
#include "base/text/Format.h"
#include "base/time/Timer.h"
#include "base/url/MimeTypes.h"
#include "base/url/Uri.h"
#include "scene/bindables/BindableStack.h"
#include "viewer/Captions.h"
#include "viewer/ConsoleWarnings.h"
#include "viewer/Viewer.h"
#include "viewer/WriteModel.h"
#include "viewport/navigation/Navigation.h"
#include "window/Messages.h"
#include "x3d/cache/InlinedModels.h"
#include "x3d/classic/ClassicReader.h"
#include "x3d/graph/RootNode.h"
#include "x3d/load/LoadSave.h"
#include "x3d/load/ModelFormat.h"
#include "x3d/load/ModelOptions.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"

#include <algorithm>

namespace tarn {
namespace {

/// A group holding only a title, so that nothing is drawn and the caption says what is shown.
TNodePtr<TX3DRootNode> TitledEmptyScene(std::string_view title)
{
    return LoadX3DClassicInternal(
        FormatDot(
            "#VRML V2.0 utf8\r\n\r\nGroup {{\r\n  children [\r\n    WorldInfo {{ title \"{}\" }}\r\n  ]\r\n}}\r\n",
            title),
        "");
}

} // namespace

bool TViewer::LoadScene(const std::string& url)
{
    const TProcessTimerResult start = ProcessTimer();
    // What the model cannot load is said once, whether its reading or the building of its scene meets it.
    const TLoadFailuresScope failures;

    // A model that cannot be read leaves the one shown, with its warnings.
    TSceneWarnings previousWarnings = SceneWarnings;
    SceneWarnings.Clear();
    WarningsModelUrl = url;
    TNodePtr<TX3DRootNode> root;
    try {
        root = LoadModel(url);
    } catch (const std::exception& error) {
        LoadErrorMessage(LoadErrorText(ModelName(url), error));
        SceneWarnings = std::move(previousWarnings);
        WarningsModelUrl = SceneUrl;
        return false;
    }
    const TProcessTimerResult loaded = ProcessTimer();

    try {
        LoadSceneCore(std::move(root), url, true);
    } catch (const std::exception& error) {
        LoadClearScene();
        LoadErrorMessage(LoadErrorText(ModelName(url), error));
        return false;
    }
    const TProcessTimerResult initialized = ProcessTimer();

    ShownFrom(url);
    const TProcessTimerResult prepared = ProcessTimer();

    WritelnLog("Loading",
               FormatDot("Loaded \"{}\" with dependencies in {:.2f} seconds:\n"
                         "  {:.2f} to load from disk (create X3D graph)\n"
                         "  {:.2f} to initialize scene (initialize shapes tree, collisions...)\n"
                         "  {:.2f} to prepare resources (load textures, prepare OpenGL resources...)",
                         UriDisplay(url), ProcessTimerSeconds(prepared, start), ProcessTimerSeconds(loaded, start),
                         ProcessTimerSeconds(initialized, loaded), ProcessTimerSeconds(prepared, initialized)));
    return true;
}

void TViewer::LoadSceneCore(TNodePtr<TX3DRootNode> root, const std::string& url, bool useInitialViewpoint)
{
    FreeScene();
    try {
        SceneUrl = url;
        Viewpoints.SetInitialViewpoint(useInitialViewpoint);
        // So that the model's scripts start before the first events of its load.
        Scene.SetProcessEvents(ProcessEventsWanted);
        Scene.Load(std::move(root));
        Viewpoints.CheckInitialViewpoint();
        ShowLoadedScene();
    } catch (...) {
        FreeScene();
        throw;
    }
}

/// What a model that was read, by the viewer or by an Anchor, gets beyond what a scene built in gets.
void TViewer::ShownFrom(const std::string& url)
{
    if (!MakingScreenShot())
        RecentFiles.Add(url);
    if (!Window.Closed())
        MainViewport.PrepareResources({TPrepareResourcesOption::prRenderSelf, TPrepareResourcesOption::prRenderClones,
                                       TPrepareResourcesOption::prBackground, TPrepareResourcesOption::prBoundingBox,
                                       TPrepareResourcesOption::prScreenEffects});
    ButtonWarningsEnabled = true;
}

void TViewer::ShowLoadedScene()
{
    MainViewport.AssignDefaultCamera();
    MainViewport.AssignDefaultNavigation();
    SceneNavigationType = MainViewport.NavigationType();
    UpdateRadiusProjectionNear();
    Viewports.AssignExtraFromMain();
    Viewpoints.Recalculate();
    UpdateCaption();
    UpdateSceneMenuItems(*this);

    // The pointer picks what is drawn even while the viewer does not collide, which needs the octrees. They are made
    // by the first query that needs them, so a screenshot never pays for them.
    Scene.SetPreciseCollisions(true);
    Scene.SetProcessEvents(ProcessEventsWanted);
    AnimationsPanel.Refresh();
    Window.Invalidate();

    const TNavigationInfoNode* navigationInfo = Scene.NavigationInfoStack().Top();
    MainViewport.BlendingSort = navigationInfo ? navigationInfo->BlendingSort() : TShapeSort::sortAuto;
}

void TViewer::FreeScene()
{
    LightsEditor.Close();
    Unselect(*this);
    Scene.PointingDeviceClear();
    Scene.SetPreciseCollisions(false);
    Viewpoints.Recalculate(false);
    AnimationsPanel.Refresh(false);
    SceneUrl.clear();
    UpdateSceneMenuItems(*this);
}

void TViewer::LoadSimpleScene(TNodePtr<TX3DRootNode> root, bool useInitialViewpoint)
{
    SceneWarnings.Clear();
    LoadSceneCore(std::move(root), "", useInitialViewpoint);
}

void TViewer::LoadClearScene()
{
    LoadSimpleScene(TitledEmptyScene("Empty scene"), false);
}

void TViewer::LoadWelcomeScene()
{
    LoadSimpleScene(TitledEmptyScene("Welcome scene"), false);
}

void TViewer::LoadErrorMessage(std::string_view message)
{
    if (MakingScreenShot()) {
        if (ConsoleWarnings)
            ConsoleWarnings->Finish();
        ErrorWrite(message);
    } else
        MessageOK(Window, message);
}

void TViewer::UpdateCaption()
{
    std::string caption = Scene.Caption();
    if (caption.empty())
        caption = UriCaption(SceneUrl);
    Window.SetCaption(SForCaption(caption, 50) + " - Marlo3D — 3D Model Görüntüleyici");
}

void TViewer::UpdateRadiusProjectionNear()
{
    NearPlane.MeasureModel(Scene);
    // The model's own avatar keeps the walker that far from the walls.
    if (TTarnNavigation* navigation = MainViewport.Navigation())
        navigation->SetRadius(NearPlane.AvatarRadius(Scene));

    TTarnCamera& camera = *MainViewport.Camera();
    const float radius = NearPlane.AutomaticRadius();
    if (FitNearPlane(camera))
        WritelnLog(FormatDot("Auto-calculated Radius {:.8f}, ProjectionNear {:.8f}", radius, camera.ProjectionNear()));
    else
        WritelnLog(FormatDot("Auto-calculated Radius {:.8f}, not changing ProjectionNear {:.8f} set by "
                             "Viewpoint.NearDistance",
                             radius, camera.ProjectionNear()));
}

bool TViewer::FitNearPlane(TTarnCamera& camera)
{
    const TAbstractViewpointNode* viewpoint = Scene.ViewpointStack().Top();
    if (viewpoint && viewpoint->NearDistance() > 0)
        return false;
    camera.SetProjectionNear(NearPlane.Distance(Scene, camera));
    return true;
}

void TViewer::SceneShownFrom(const std::string& url)
{
    // The scene holds the new model already; the menus and panels still name nodes of the one before.
    FreeScene();
    SceneWarnings.DropBefore(WarningsOfShownModel);
    SceneUrl = url;
    WarningsModelUrl = url;
    ShowLoadedScene();
    ShownFrom(url);
}

void TViewer::Reopen()
{
    const TNavigationType navigationType = MainViewport.NavigationType();
    const TNavigationType asked = SceneNavigationType;
    TTarnCamera& camera = *MainViewport.Camera();
    const TViewVectors view = camera.WorldView();
    const std::string url = SceneUrl;
    const bool loaded = LoadScene(url);
    camera.SetWorldView(view);
    // The user's choice stays while the model asks for what it asked before; a model rewritten to ask for another
    // navigation gets it.
    if (!loaded || SceneNavigationType == asked)
        MainViewport.SetNavigationType(navigationType);
    UpdateCameraUI(*this);
}

void TViewer::SaveAs()
{
    const std::optional<std::string> url =
        Window.FileDialog("Farklı Kaydet...", ProposedSaveUrl(SceneUrl), false, SaveNode_FileFilters());
    if (!url)
        return;
    try {
        SaveModel(*Scene.RootNode(), *url, SceneUrl);
    } catch (const std::exception& error) {
        MessageOK(Window, SaveErrorText(OutputOfModel(*url), error));
    }
}

void TViewer::OnWarning(std::string_view category, std::string_view message)
{
    // Each names the file that it is about, as on the terminal: the model opened, a file that it inlines, or one that
    // it uses.
    const std::string source = WarningSource();
    const std::string model = AbsoluteUri(WarningsModelUrl);
    const std::string file =
        source.empty() ? std::string() : WarningFileName(AbsoluteUri(source), model, ExtractUriName(model));
    const std::string text = category.empty() ? std::string(message) : FormatDot("{}: {}", category, message);
    SceneWarnings.Add(file.empty() ? text : FormatDot("{}: {}", file, text));
    Window.Invalidate();
}

} // namespace tarn
