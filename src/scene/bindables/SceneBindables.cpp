/*
 * Gives a scene's callers its four bindable stacks and its viewpoints, and carries what the bound
 * nodes ask to cameras, navigations and the headlight. Nearly all of it forwards to FParts, which
 * holds the stacks and the viewpoint list; what is added here is the choice of flags, the step
 * from scene to world coordinates and the headlight state. The headlight goes both ways: a bound
 * NavigationInfo sets it, and a change of it is written back to that node.
 */
#include "base/Guards.h"
#include "scene/SceneCore.h"
#include "scene/SceneParts.h"
#include "scene/bindables/CameraSetup.h"
#include "scene/bindables/SceneView.h"
#include "transform/camera/Camera.h"
#include "x3d/nodes/lighting/AbstractLightNode.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"

namespace tarn {

// What a scene offers of its bound nodes and its viewpoints.

TBackgroundStack& TTarnSceneCore::BackgroundStack() const
{
    return FParts->Stacks.Background;
}

TFogStack& TTarnSceneCore::FogStack() const
{
    return FParts->Stacks.Fog;
}

TNavigationInfoStack& TTarnSceneCore::NavigationInfoStack() const
{
    return FParts->Stacks.NavigationInfo;
}

TViewpointStack& TTarnSceneCore::ViewpointStack() const
{
    return FParts->Stacks.Viewpoint;
}

TX3DBindableStackBasic& TTarnSceneCore::GetBackgroundStack()
{
    return BackgroundStack();
}

TX3DBindableStackBasic& TTarnSceneCore::GetFogStack()
{
    return FogStack();
}

TX3DBindableStackBasic& TTarnSceneCore::GetNavigationInfoStack()
{
    return NavigationInfoStack();
}

TX3DBindableStackBasic& TTarnSceneCore::GetViewpointStack()
{
    return ViewpointStack();
}

void TTarnSceneCore::DoBoundViewpointVectorsChanged()
{
    if (OnBoundViewpointVectorsChanged)
        OnBoundViewpointVectorsChanged(*this);
}

void TTarnSceneCore::DoBoundNavigationInfoFieldsChanged()
{
    if (OnBoundNavigationInfoFieldsChanged)
        OnBoundNavigationInfoFieldsChanged(*this);
}

// Viewpoints.

size_t TTarnSceneCore::ViewpointsCount() const
{
    return FParts->Viewpoints.Count();
}

TAbstractViewpointNode* TTarnSceneCore::GetViewpointNode(int index) const
{
    return FParts->Viewpoints.Item(index);
}

std::string TTarnSceneCore::GetViewpointName(int index) const
{
    const TAbstractViewpointNode* viewpoint = GetViewpointNode(index);
    // A bad index gives an empty name, as Item answers null for it.
    return viewpoint ? viewpoint->SmartDescription() : std::string();
}

void TTarnSceneCore::MoveToViewpoint(int index, bool animated)
{
    FParts->Viewpoints.MoveTo(index, animated);
}

void TTarnSceneCore::MoveToViewpoint(TAbstractViewpointNode& viewpoint, bool animated)
{
    FParts->Viewpoints.MoveTo(viewpoint, animated);
}

TSceneView TTarnSceneCore::GetViewpoint(std::string_view description) const
{
    // An empty description matches any viewpoint. With no match the result keeps its default view
    // and a null Node.
    return FParts->Viewpoints.FindFirst(false, description);
}

TSceneView TTarnSceneCore::GetPerspectiveViewpoint(std::string_view description) const
{
    return FParts->Viewpoints.FindFirst(true, description);
}

void TTarnSceneCore::AddViewpointFromNavigation(const TNavigationSnapshot& navigation, std::string_view name)
{
    FParts->Viewpoints.AddFromNavigation(navigation, name);
}

// The camera and the navigation.

void TTarnSceneCore::InternalUpdateCamera(TTarnCamera& camera, const TBox3D& worldBox, bool allowTransitionAnimate,
                                          TVector2 viewportSize)
{
    // The false says that nothing was bound: no user offset is stored or given back, and even a
    // viewpoint that does not jump gives the camera its view.
    FParts->Viewpoints.UpdateCamera(camera, worldBox, false, allowTransitionAnimate, viewportSize);
}

void TTarnSceneCore::InternalBoundViewpointChanged(TTarnCamera& camera, const TBox3D& worldBox, TVector2 viewportSize)
{
    FParts->Viewpoints.UpdateCamera(camera, worldBox, true, true, viewportSize);
}

void TTarnSceneCore::BindViewpointChosen(TAbstractViewpointNode& viewpoint)
{
    // The flag is put back on return, so it reaches only the camera updates that run within Send.
    const TScopedValue jump(FParts->Viewpoints.ForceJump, true);
    viewpoint.EventSet_bind.Send(true);
}

TViewWithGravity TTarnSceneCore::ViewpointWorldView(const TAbstractViewpointNode& viewpoint) const
{
    const TViewWithGravity view = viewpoint.GetView();
    if (!HasWorldTransform())
        return view;
    // Only the eye is a point; the rest are directions, which a shift must not change. In a scene
    // moved by (5, 0, 0), an eye at (0, 0, 10) comes to (5, 0, 10), while the direction (0, 0, -1)
    // stays.
    return {{LocalToWorld(view.Translation), LocalToWorldDirection(view.Direction), LocalToWorldDirection(view.Up)},
            LocalToWorldDirection(view.GravityUp)};
}

TNavigationSettings TTarnSceneCore::InternalNavigationSettings() const
{
    return NavigationSettingsFromNodes(ViewpointStack().Top(), NavigationInfoStack().Top());
}

void TTarnSceneCore::CameraTransition(TTarnCamera& camera, const TViewVectors& worldView,
                                      std::optional<TVector3> gravityUp)
{
    if (gravityUp)
        camera.SetGravityUp(*gravityUp);
    FParts->Viewpoints.Transition(camera, worldView);
}

// The headlight.

void TTarnSceneCore::SetHeadlightOn(bool on)
{
    // The field is set before anyone is told, so a call that comes back with the same value, from
    // the callback or through the node, ends here instead of going round.
    if (std::exchange(FHeadlightOn, on) == on)
        return;

    if (OnHeadlightOnChanged)
        OnHeadlightOnChanged(*this);
    if (TNavigationInfoNode* info = NavigationInfoStack().Top())
        info->SetHeadlight(on);
}

void TTarnSceneCore::UpdateHeadlightOnFromNavigationInfo()
{
    const TNavigationInfoNode* info = NavigationInfoStack().Top();
    // With no NavigationInfo bound the headlight is on.
    SetHeadlightOn(!info || info->Headlight());
}

TAbstractLightNode* TTarnSceneCore::CustomHeadlight() const
{
    const TNavigationInfoNode* info = NavigationInfoStack().Top();
    return info ? info->HeadlightNode() : nullptr;
}

} // namespace tarn
