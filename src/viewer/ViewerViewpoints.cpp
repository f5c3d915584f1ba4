/*
 * Keeps the viewpoints sub-menu in step with the scene, turns its commands into camera moves and
 * applies the viewpoint asked for on the command line. The constructor hooks two callbacks: one
 * rebuilds the menu, the other only moves the mark to the bound item, and both do nothing while
 * FMenu is null. Commands from the table that pick a viewpoint go through JumpToItem to
 * JumpToViewpoint. A load calls SetInitialViewpoint before the scene takes the model and
 * CheckInitialViewpoint after it, with FAsked carrying the choice from one to the other.
 */
#include "viewer/ViewerViewpoints.h"

#include "base/Log.h"
#include "scene/bindables/BindableStack.h"
#include "transform/camera/Camera.h"
#include "viewer/AxisViews.h"
#include "viewer/MenuCommands.h"
#include "viewer/Viewer.h"
#include "viewer/ViewpointsMenu.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/graph/traverse/TraverseState.h"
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
        // Position, direction and up: DefaultCamera<10> stands at (0, 0, 10) and looks along -Z.
        // These hold no gravity, so it is set apart.
        camera->AnimateTo({{0, 0, Z}, {0, 0, -1}, {0, 1, 0}}, GlideSeconds);
        camera->SetGravityUp({0, 1, 0});
    }
}

template <TAxisView View>
void AxisView(TViewer& viewer)
{
    ShowAxisView(viewer, View);
}

// Select marks an item in the menu and returns it, or returns null when the model has no
// viewpoints, which JumpToItem ignores.
template <TMenuItemViewpoint* (TMenuViewpoints::*Select)()>
void Step(TViewer& viewer)
{
    if (TMenuViewpoints* menu = viewer.Viewpoints.Menu())
        viewer.Viewpoints.JumpToItem((menu->*Select)());
}

// The viewpoint items share one command number, so the number cannot tell which was clicked. The
// item notes itself in the menu in DoClick, and it is fetched here.
void JumpToClicked(TViewer& viewer)
{
    if (TMenuViewpoints* menu = viewer.Viewpoints.Menu())
        viewer.Viewpoints.JumpToItem(menu->TakeClicked());
}

// The numbers must agree with those that TMenuViewpoints::AppendFixedItems gives its entries.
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
    // FMenu has to be set by now, as Recalculate returns at once without it.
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
    // With null the menu keeps only its fixed entries and has no radio group, so the call below
    // changes nothing.
    FMenu->Recalculate(forScene ? &FViewer.Scene : nullptr);
    BoundViewpointChanged(FViewer.Scene);
}

void TViewerViewpoints::BoundViewpointChanged(TTarnComponent&)
{
    // A bound node that the menu does not list, such as one in a hidden group, gives a null item
    // here.
    if (FMenu)
        FMenu->SetBoundViewpoint(FMenu->ItemOf(FViewer.Scene.ViewpointStack().Top()));
}

void TViewerViewpoints::SetInitialViewpoint(bool useCommandLine)
{
    std::optional<TViewpointChoice> choice;
    // The exchange empties the option, so one load uses the choice up. A scene built in passes
    // false and leaves it for the first real model.
    if (useCommandLine)
        choice = std::exchange(FViewer.Options.Viewpoint, std::nullopt);
    // Set even when there is no choice, so that nothing asked for an earlier load is checked
    // against this one.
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
    size_t matching = 0;
    // The index counts among the viewpoints that have the asked name, or among all of them when no
    // name is given.
    for (int index = 0; index < count; ++index)
        matching += asked->Name.empty() || scene.GetViewpointNode(index)->X3DName() == asked->Name;
    // With five viewpoints and no name, index 4 returns here and index 5 goes on to the message.
    // With a name that two nodes share, index 1 is the last that returns.
    if (asked->Index >= 0 && static_cast<size_t>(asked->Index) < matching)
        return;

    std::vector<TAbstractViewpointNode*> known;
    for (int index = 0; index < count; ++index)
        known.push_back(scene.GetViewpointNode(index));
    // A load binds no viewpoint of an inlined file, but the menu lists them, and a name asks for one of those too.
    if (!asked->Name.empty() && scene.RootNode())
        TraverseWhereFound(*scene.RootNode(), TAbstractViewpointNode::ClassInfo,
                           [&](TX3DNode& node, TX3DGraphTraverseStateStack& stack, const TTraversingInfo*) {
                               // The loop above took the scene's own viewpoints, so only those of
                               // inlined files are added, after them. The scene's own therefore
                               // win when both match.
                               if (stack.Top().InsideInline > 0)
                                   known.push_back(static_cast<TAbstractViewpointNode*>(&node));
                               return TTraversal::Continue;
                           });
    // By the node's name, then by its description as the menu shows it, where no node has that name.
    if (!asked->Name.empty() && asked->Index == 0) {
        // Reached for index 0 alone: a name with another index asks for one of several matches,
        // and the count above was too small for it.
        const auto named = std::ranges::find_if(
            known, [&](const TAbstractViewpointNode* viewpoint) { return viewpoint->X3DName() == asked->Name; });
        const auto described = std::ranges::find_if(known, [&](const TAbstractViewpointNode* viewpoint) {
            return !viewpoint->Description().empty() &&
                   (viewpoint->Description() == asked->Name || NodeToCaption(*viewpoint) == asked->Name);
        });
        // A match by name wins even over a match by description that comes earlier in the list.
        if (const auto chosen = named != known.end() ? named : described; chosen != known.end()) {
            scene.MoveToViewpoint(**chosen, false);
            return;
        }
    }

    std::vector<std::string> names;
    size_t unnamed = 0;
    // Texts are listed once each, while the total below counts nodes: two viewpoints both named
    // "Top" are reported as 2 with a single "Top".
    for (const TAbstractViewpointNode* viewpoint : known) {
        for (const std::string& name : {viewpoint->X3DName(), viewpoint->Description()})
            if (!name.empty() && std::ranges::find(names, name) == names.end())
                names.push_back(name);
        unnamed += viewpoint->X3DName().empty() && viewpoint->Description().empty();
    }
    std::string listed;
    for (const std::string& name : names)
        listed += FormatDot("{}\"{}\"", listed.empty() ? "" : ", ", name);
    if (unnamed > 0)
        listed += FormatDot("{}{} without a name", listed.empty() ? "" : " and ", unnamed);
    const std::string asking = asked->Name.empty() ? FormatDot("{}", asked->Index) : "\"" + asked->Name + "\"";
    // For index 7 in a model with viewpoints named "A" and "B" and one with neither name nor
    // description, the text ends: it has 3, counted from 0: "A", "B" and 1 without a name.
    FMissing =
        FormatDot("--viewpoint {} names no viewpoint of \"{}\": it has ", asking, FViewer.ModelName(FViewer.SceneUrl));
    FMissing += known.empty()
                    ? std::string("none")
                    : FormatDot("{}{}: {}", known.size(), asked->Name.empty() ? ", counted from 0" : "", listed);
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
        // Also taken when the viewpoint is bound already but the viewport has no camera to move.
        scene->BindViewpointChosen(viewpoint);
    } else {
        // With no main scene there is no stack to bind it on, so the node itself gets the X3D
        // event that asks for binding.
        viewpoint.EventSet_bind.Send(true);
    }
}

void TViewerViewpoints::JumpToItem(const TMenuItemViewpoint* item)
{
    if (TAbstractViewpointNode* viewpoint = item ? item->Viewpoint() : nullptr)
        JumpToViewpoint(FViewer.MainViewport, *viewpoint);
}

} // namespace tarn
