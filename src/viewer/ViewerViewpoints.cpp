#include "viewer/ViewerViewpoints.h"

#include "base/Log.h"
#include "scene/bindables/BindableStack.h"
#include "transform/camera/Camera.h"
#include "viewer/AxisViews.h"
#include "viewer/MenuCommands.h"
#include "viewer/Viewer.h"
#include "viewer/ViewpointsMenu.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"

#include <algorithm>
#include <limits>

namespace tarn {
namespace {

/// How long the camera takes to glide to a view that the user chose.
constexpr double GlideSeconds = 0.5;

/// The view of a VRML 1.0 default camera from `z`, or of a VRML 2.0 and X3D one.
template <int Z>
void DefaultCamera(TViewer& viewer)
{
    if (TTarnCamera* camera = viewer.MainViewport.Camera()) {
        camera->AnimateTo({{0, 0, Z}, {0, 0, -1}, {0, 1, 0}}, GlideSeconds);
        camera->SetGravityUp({0, 1, 0});
    }
}

template <TAxisView View>
void AxisView(TViewer& viewer)
{
    ShowAxisView(viewer, View);
}

template <TMenuItemViewpoint* (TMenuViewpoints::*Select)()>
void Step(TViewer& viewer)
{
    if (TMenuViewpoints* menu = viewer.Viewpoints.Menu())
        viewer.Viewpoints.JumpToItem((menu->*Select)());
}

void JumpToClicked(TViewer& viewer)
{
    if (TMenuViewpoints* menu = viewer.Viewpoints.Menu())
        viewer.Viewpoints.JumpToItem(menu->TakeClicked());
}

constexpr TMenuCommand Commands[] = {
    {51, DefaultCamera<1>},
    {52, DefaultCamera<10>},
    {53, AxisView<TAxisView::Top>},
    {54, AxisView<TAxisView::Bottom>},
    {57, AxisView<TAxisView::Front>},
    {58, AxisView<TAxisView::Back>},
    {59, AxisView<TAxisView::Right>},
    {60, AxisView<TAxisView::Left>},
    {65, Step<&TMenuViewpoints::SelectInitial>},
    {66, Step<&TMenuViewpoints::SelectPrevious>},
    {67, Step<&TMenuViewpoints::SelectNext>},
    {68, Step<&TMenuViewpoints::SelectFinal>},
    {TMenuItemViewpoint::Command, JumpToClicked},
};

} // namespace

std::span<const TMenuCommand> ViewpointsMenuCommands()
{
    return Commands;
}

TViewerViewpoints::TViewerViewpoints(TViewer& viewer) : FViewer(viewer)
{
    viewer.Scene.OnViewpointsChanged = Bind<&TViewerViewpoints::ViewpointsChanged>(this);
    viewer.MainViewport.OnBoundViewpointChanged = Bind<&TViewerViewpoints::BoundViewpointChanged>(this);
}

TViewerViewpoints::~TViewerViewpoints()
{
    // The scene and the viewport go after this.
    FViewer.Scene.OnViewpointsChanged = {};
    FViewer.MainViewport.OnBoundViewpointChanged = {};
}

std::unique_ptr<TMenuViewpoints> TViewerViewpoints::CreateMenu()
{
    auto menu = std::make_unique<TMenuViewpoints>();
    FMenu = menu.get();
    Recalculate();
    return menu;
}

TMenuViewpoints* TViewerViewpoints::Menu() const
{
    return FMenu;
}

void TViewerViewpoints::Recalculate(bool forScene)
{
    if (!FMenu)
        return;
    FMenu->Recalculate(forScene ? &FViewer.Scene : nullptr);
    BoundViewpointChanged(FViewer.Scene);
}

void TViewerViewpoints::BoundViewpointChanged(TTarnComponent&)
{
    if (FMenu)
        FMenu->SetBoundViewpoint(FMenu->ItemOf(FViewer.Scene.ViewpointStack().Top()));
}

void TViewerViewpoints::SetInitialViewpoint(bool useCommandLine)
{
    std::optional<TViewpointChoice> choice;
    if (useCommandLine)
        choice = std::exchange(FViewer.Options.Viewpoint, std::nullopt);
    FAsked = choice;
    const TViewpointChoice wanted = choice.value_or(TViewpointChoice{});
    // A negative index is beyond every viewpoint.
    FViewer.Scene.InitialViewpointIndex =
        wanted.Index < 0 ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(wanted.Index);
    FViewer.Scene.InitialViewpointName = wanted.Name;
}

void TViewerViewpoints::CheckInitialViewpoint()
{
    const std::optional<TViewpointChoice> asked = std::exchange(FAsked, std::nullopt);
    if (!asked)
        return;
    TTarnScene& scene = FViewer.Scene;
    const int count = static_cast<int>(scene.ViewpointsCount());
    std::vector<std::string> names;
    size_t unnamed = 0;
    size_t matching = 0;
    // The menu names a viewpoint by its description: a user asks for it so too, where no node has that name.
    std::vector<int> described;
    for (int index = 0; index < count; ++index) {
        const TAbstractViewpointNode& viewpoint = *scene.GetViewpointNode(index);
        const std::string& name = viewpoint.X3DName();
        matching += asked->Name.empty() || name == asked->Name;
        if (!asked->Name.empty() && !viewpoint.Description().empty() &&
            (viewpoint.Description() == asked->Name || NodeToCaption(viewpoint) == asked->Name))
            described.push_back(index);
        for (const std::string& known : {name, viewpoint.Description()})
            if (!known.empty() && std::ranges::find(names, known) == names.end())
                names.push_back(known);
        unnamed += name.empty() && viewpoint.Description().empty();
    }
    if (asked->Index >= 0 && static_cast<size_t>(asked->Index) < matching)
        return;
    if (matching == 0 && asked->Index >= 0 && static_cast<size_t>(asked->Index) < described.size()) {
        scene.MoveToViewpoint(described[asked->Index], false);
        return;
    }

    std::string known;
    for (const std::string& name : names)
        known += FormatDot("{}\"{}\"", known.empty() ? "" : ", ", name);
    if (unnamed > 0)
        known += FormatDot("{}{} without a name", known.empty() ? "" : " and ", unnamed);
    const std::string asking = asked->Name.empty() ? FormatDot("{}", asked->Index) : "\"" + asked->Name + "\"";
    FMissing =
        FormatDot("--viewpoint {} names no viewpoint of \"{}\": it has ", asking, FViewer.ModelName(FViewer.SceneUrl));
    FMissing += count == 0 ? std::string("none")
                           : FormatDot("{}{}: {}", count, asked->Name.empty() ? ", counted from 0" : "", known);
    // A picture from another camera than the one asked for would pass for it: the run ends there.
    if (FViewer.ScreenShots.MakingScreenShot())
        return;
    WritelnWarning(FMissing);
    // As if nothing were asked; the scene binds no viewpoint by a choice that names none.
    FViewer.Scene.MoveToViewpoint(0, false);
}

void TViewerViewpoints::JumpToViewpoint(TTarnViewport& viewport, TAbstractViewpointNode& viewpoint)
{
    FViewer.Interface.StatusText.Flash("Bakış noktasına geçiliyor: " + StatusTextEscape(NodeToCaption(viewpoint)));

    TTarnScene* scene = viewport.MainScene();
    TTarnCamera* camera = viewport.Camera();
    if (scene && camera && scene->ViewpointStack().Top() == &viewpoint) {
        // Binding it again would not move the camera.
        const TViewWithGravity view = scene->ViewpointWorldView(viewpoint);
        camera->AnimateTo(view, GlideSeconds);
        camera->SetGravityUp(view.GravityUp);
    } else if (scene) {
        scene->BindViewpointChosen(viewpoint);
    } else {
        viewpoint.EventSet_bind.Send(true);
    }
}

void TViewerViewpoints::JumpToItem(const TMenuItemViewpoint* item)
{
    if (TAbstractViewpointNode* viewpoint = item ? item->Viewpoint() : nullptr)
        JumpToViewpoint(FViewer.MainViewport, *viewpoint);
}

} // namespace tarn
