/*
 * Moves cameras to the viewpoints of a scene, and makes new viewpoints from a navigation. After a
 * binding, UpdateCamera stores how far the user had strayed from the viewpoint left, picks the new
 * view, and sets it or hands it to Transition. Transition notes a glide under way, and
 * TransitionGoesOn, called on later updates, sends the event owed at its end. FFollowed links one
 * binding to the next, while the two Force flags, held by MoveTo for the length of a call, decide
 * whether the camera glides and whether it goes at all.
 */
#include "scene/bindables/Viewpoints.h"

#include "base/Guards.h"
#include "base/Random.h"
#include "math/FieldOfView.h"
#include "scene/SceneParts.h"
#include "scene/bindables/CameraSetup.h"
#include "scene/bindables/NavigationSettings.h"
#include "scene/bindables/SceneView.h"
#include "transform/Orientation.h"
#include "transform/camera/Camera.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/navigation/CameraNodes.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"

#include <algorithm>

namespace tarn {

namespace {

TX3DCameraVersion CameraVersionFor(const TX3DRootNode& root)
{
    // A graph without a ForceVersion counts as the newer kind, as does a major version of 2 or
    // more.
    const bool isVrml1 = root.ForceVersion && root.ForceVersion->Major <= 1;
    return isVrml1 ? TX3DCameraVersion::cvVrml1_Inventor : TX3DCameraVersion::cvVrml2_X3d;
}

TCameraNodes MakeViewpoint(TX3DCameraVersion version, const TNavigationSnapshot& navigation)
{
    // Reads the camera untested, so the caller must have ruled out a null one, as
    // AddFromNavigation does.
    const TViewVectors view = navigation.Camera->WorldView();
    const TMakeX3DViewpoint description = {.Version = version,
                                           .Position = view.Translation,
                                           .Direction = view.Direction,
                                           .Up = view.Up,
                                           .GravityUp = navigation.Camera->GravityUp(),
                                           .CenterOfRotation = navigation.CenterOfRotation,
                                           .AutoCenterOfRotation = navigation.AutoCenterOfRotation};
    return description.ToNode();
}

std::string RandomName(std::string_view prefix)
{
    return FormatDot("{}{}", prefix, Random(10000));
}

/// `view` as seen from the eye of `frame`, and back. Null for a frame whose direction and up are parallel.
std::optional<TViewVectors> SeenFrom(const TViewVectors& frame, const TViewVectors& view)
{
    // The matrix takes world coordinates to those of the frame's eye. For a frame at (0, 0, 10)
    // that looks along -Z with Y up, an eye at (3, 0, 10) is seen at (3, 0, 0). The inverse is
    // only tried: a view measured in a flat frame could not be placed again.
    const TMatrix4 toFrame = frame.Matrix();
    if (!toFrame.TryInverse())
        return std::nullopt;
    return TViewVectors{toFrame.MultPoint(view.Translation), toFrame.MultDirection(view.Direction),
                        toFrame.MultDirection(view.Up)};
}

std::optional<TViewVectors> PlacedBy(const TViewVectors& frame, const TViewVectors& seen)
{
    // The way back from SeenFrom. The offset (3, 0, 0), placed by a frame that now stands at (0,
    // 0, 20) and looks along -Z, gives an eye at (3, 0, 20), so an offset follows a viewpoint that
    // has moved since.
    const std::optional<TMatrix4> fromFrame = frame.Matrix().TryInverse();
    if (!fromFrame)
        return std::nullopt;
    return TViewVectors{fromFrame->MultPoint(seen.Translation), fromFrame->MultDirection(seen.Direction),
                        fromFrame->MultDirection(seen.Up)};
}

} // namespace

TAbstractViewpointNode* TViewpoints::Item(int index) const
{
    return index >= 0 && size_t(index) < FList.size() ? FList[index] : nullptr;
}

void TViewpoints::MoveTo(int index, bool animated)
{
    if (TAbstractViewpointNode* viewpoint = Item(index))
        MoveTo(*viewpoint, animated);
}

void TViewpoints::MoveTo(TAbstractViewpointNode& node, bool animated)
{
    // Holds the node through the events of unbinding and binding, which may change the graph.
    const TNodePtr<TAbstractViewpointNode> viewpoint(&node);
    // Joined with the old value, so that an animated move within a teleporting one still
    // teleports.
    const TScopedValue teleport(ForceTeleportTransitions, ForceTeleportTransitions || !animated);
    const TScopedValue jump(ForceJump, true);

    // The camera may have left the bound viewpoint; binding it anew brings it back.
    if (viewpoint == FScene.ViewpointStack().Top())
        viewpoint->SetBound(false);
    viewpoint->SetBound(true);
}

void TViewpoints::UpdateCamera(TTarnCamera& camera, const TBox3D& worldBox, bool bindingChanged,
                               bool allowTransitionAnimate, TVector2 viewportSize)
{
    TAbstractViewpointNode* viewpoint = FScene.ViewpointStack().Top();
    SetProjectionFromNodes(camera, viewpoint, FScene.NavigationInfoStack().Top());
    // Must precede the change of FFollowed: the offset is measured from the viewpoint being left,
    // while the camera still has the view that the user gave it.
    if (bindingChanged)
        KeepUserOffset(camera);
    FFollowed.Set(viewpoint);

    // What the user did to the view is then counted from this viewpoint; the view itself does not change.
    if (bindingChanged && viewpoint && !viewpoint->Jump() && !ForceJump)
        return;

    TViewWithGravity view;
    if (viewpoint) {
        view = FScene.ViewpointWorldView(*viewpoint);
        // The offset replaces eye, direction and up, but the gravity stays the viewpoint's own.
        // Where no offset is stored, the viewpoint's view stands unchanged.
        if (bindingChanged && viewpoint->RetainUserOffsets())
            if (const std::optional<TViewVectors> retained = RetainedView(*viewpoint, view))
                static_cast<TViewVectors&>(view) = *retained;
    } else {
        // Stays empty for a camera that is not in perspective, or a viewport without an area,
        // which has no aspect to reckon with.
        std::optional<TVector2> fieldOfView;
        if (camera.ProjectionType() == TProjectionType::ptPerspective && viewportSize.X > 0 && viewportSize.Y > 0)
            fieldOfView = InternalFieldOfView(camera.Perspective().FieldOfView(),
                                              camera.Perspective().FieldOfViewAxis(), viewportSize.X, viewportSize.Y);
        const TViewVectors alongMinusZ = CameraViewpointForWholeScene(worldBox, 2, 1, false, true, fieldOfView);
        // No node names a gravity here, so the up of the view serves as one.
        view = {alongMinusZ, alongMinusZ.Up};
    }

    // Set apart from the view for both branches, as Transition takes plain TViewVectors, which
    // carry no gravity.
    camera.SetGravityUp(view.GravityUp);
    if (allowTransitionAnimate && !ForceTeleportTransitions)
        Transition(camera, view);
    else
        camera.SetWorldView(view);
}

void TViewpoints::KeepUserOffset(const TTarnCamera& camera)
{
    TAbstractViewpointNode* left = FFollowed.Get();
    // A camera that still glides to the viewpoint has not been moved from where the binding put it.
    if (!left || left->Scene() != &FScene || camera.Animation())
        return;

    // Keeps at most one offset for each viewpoint, and drops those whose viewpoint is gone. Should
    // SeenFrom then fail, the viewpoint left has no offset at all rather than an outdated one.
    std::erase_if(FUserOffsets,
                  [&](const TUserOffset& offset) { return !offset.Viewpoint || offset.Viewpoint.Get() == left; });
    if (const std::optional<TViewVectors> seen = SeenFrom(FScene.ViewpointWorldView(*left), camera.WorldView()))
        FUserOffsets.push_back({left, *seen});
}

std::optional<TViewVectors> TViewpoints::RetainedView(const TAbstractViewpointNode& viewpoint,
                                                      const TViewVectors& own) const
{
    // An offset whose viewpoint was freed observes null, so it cannot match a new node at the same
    // address.
    const auto found = std::ranges::find_if(
        FUserOffsets, [&](const TUserOffset& offset) { return offset.Viewpoint.Get() == &viewpoint; });
    return found == FUserOffsets.end() ? std::nullopt : PlacedBy(own, found->View);
}

void TViewpoints::Transition(TTarnCamera& camera, const TViewVectors& worldView)
{
    TNavigationInfoNode* info = FScene.NavigationInfoStack().Top();
    const bool gliding = MoveCameraByTransition(camera, worldView, info);
    // Both fields are set anew by each move, so a new one makes the scene forget an earlier glide.
    // With no NavigationInfo bound nobody awaits the end, and TransitionGoesOn has nothing to do.
    FGlidingCamera = gliding ? &camera : nullptr;
    FGlideAwaiter = gliding ? info : nullptr;
}

void TViewpoints::TransitionGoesOn()
{
    if (!FGlideAwaiter || (FGlidingCamera && FGlidingCamera->Animation()))
        return;
    // Both fields are emptied before the event goes out, as its routes may start another move,
    // whose glide must not be wiped afterwards.
    const TNodePtr<TNavigationInfoNode> info = std::exchange(FGlideAwaiter, nullptr);
    const bool cameraStayed = FGlidingCamera.Get() != nullptr;
    FGlidingCamera = nullptr;
    // Neither a camera that went nor a NavigationInfo that left the scene has ended a move.
    if (cameraStayed && info->Scene() == &FScene)
        FScene.InChangesSchedule([&] { info->EventTransitionComplete.Send(true, FScene.NextEventTime()); });
}

void TViewpoints::AddFromNavigation(const TNavigationSnapshot& navigation, std::string_view name)
{
    TX3DRootNode* root = FScene.RootNode();
    if (!root)
        throw EError("You have to initialize RootNode, usually just by loading some scene to TTarnSceneCore.Load, "
                     "before adding viewpoints");
    if (!navigation.Camera)
        throw EError("Navigation must be part of some Viewport before using AddViewpointFromNavigation");

    const TX3DCameraVersion version = CameraVersionFor(*root);
    const TCameraNodes camera = MakeViewpoint(version, navigation);
    camera.Viewpoint->SetDescription(std::string(name));
    camera.Viewpoint->SetX3DName(RandomName("Viewpoint"));

    // The order of X3D's avatarSize: the distance for collisions, the eye's height, the tallest
    // step.
    const TVector3 avatarSize = {navigation.Radius, navigation.PreferredHeight, navigation.ClimbHeight};
    const TNodePtr<TNavigationInfoNode> info =
        MakeCameraNavNode(version, "", navigation.Type, navigation.MoveSpeed, 0, avatarSize, FScene.HeadlightOn());
    info->SetX3DName(RandomName("NavInfo"));

    const auto group = MakeNode<TGroupNode>();
    group->FdChildren.Add(camera.Top);
    group->FdChildren.Add(info);
    // Binding or unbinding the viewpoint does the same to this NavigationInfo, so the stored speed
    // and sizes come and go with the stored view.
    AddRoute(*group, camera.Viewpoint->EventIsBound, info->EventSet_bind);

    // A traversal gives the viewpoint the tilt of the Transform that it may stand in.
    TryFindNodeState<TAbstractViewpointNode>(*group);

    root->FdChildren.Add(group);
    // The new nodes are registered and listed by hand, which puts the viewpoint at the end of the
    // list, so the indexes of the others hold.
    FScene.InternalParts().Nodes.Register(*group);
    Add(*camera.Viewpoint);
}

TSceneView TViewpoints::FindFirst(bool onlyPerspective, std::string_view description) const
{
    TSceneView found;
    const auto visit = [&](TX3DNode& node, TX3DGraphTraverseStateStack&, const TTraversingInfo*) {
        auto& viewpoint = static_cast<TAbstractViewpointNode&>(node);
        if ((onlyPerspective && viewpoint.ProjectionType() != TProjectionType::ptPerspective) ||
            (!description.empty() && viewpoint.Description() != description))
            return TTraversal::Continue;

        // The view stays in the scene's coordinates; ViewpointWorldView is what takes one to the
        // world.
        found = {&viewpoint, viewpoint.ProjectionType(), viewpoint.GetView()};
        return TTraversal::Stop;
    };

    if (TX3DRootNode* root = FScene.RootNode())
        TraverseWhereFound(*root, TAbstractViewpointNode::ClassInfo, visit);
    return found;
}

} // namespace tarn
