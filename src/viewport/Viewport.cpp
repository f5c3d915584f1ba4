/*
 * Ties a world of transforms to a camera inside a control. Several viewports may show one world,
 * so one of them holds the world's callback for freed nodes and passes the news on through a list
 * of all living viewports. Update advances the world and asks for a redraw when its state counter
 * has grown, while ApplyProjection settles the automatic camera before it computes the matrix.
 * Changes of the camera come back through callbacks, which raise the world's counters and fire the
 * viewport's events. Outside destruction FItems is kept non-null, and much of the code relies on
 * that.
 */
#include "viewport/Viewport.h"

#include "audio/RepoSoundEngine.h"
#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/Log.h"
#include "base/component/ComponentNames.h"
#include "base/component/Design.h"
#include "base/component/Property.h"
#include "base/component/SerializationProcess.h"
#include "glbase/RenderContext.h"
#include "math/FieldOfView.h"
#include "math/persistent/ValueProperties.h"
#include "renderer/Scene.h"
#include "renderer/components/EditorGizmo.h"
#include "transform/Orientation.h"
#include "ui/controls/Label.h"
#include "ui/controls/RectangleControl.h"
#include "viewport/ViewportDesign.h"
#include "viewport/ViewportRendering.h"
#include "viewport/navigation/Navigation.h"

#include <numbers>

namespace tarn {
namespace {

/// Every viewport that lives. A world tells one of those that show it when it frees nodes, and that one tells them all.
std::vector<TTarnViewport*>& Viewports()
{
    // Created on the first call, so it exists before the first viewport registers, whatever the
    // order of static initialisation. Nothing locks the list, so viewports must be made and
    // destroyed on one thread.
    static std::vector<TTarnViewport*> viewports;
    return viewports;
}

} // namespace

const TComponentClass& TTarnViewport::StaticClass()
{
    using T = TTarnViewport;
    // The background colour is stored as BackgroundColorPersistent, not under the name of its
    // member; saved designs depend on these strings.
    static const auto description = DescribeComponent<T, TTarnScreenEffects>({
        SubComponentProperty<&T::Items>("Items").Basic(),
        Property<&T::Camera, &T::SetCamera>("Camera").Basic(),
        Property<&T::Background, &T::SetBackground>("Background").Basic(),
        Property<&T::Fog, &T::SetFog>("Fog").Basic(),
        Property<&T::Transparent>("Transparent").WithDefault(false).Basic(),
        ColorProperty<&T::BackgroundColor>("BackgroundColorPersistent", TTarnColor{0.1f, 0.1f, 0.1f, 1}).Basic(),
        Property<&T::BackgroundWireframe>("BackgroundWireframe").WithDefault(false),
        Property<&T::ClearDepth>("ClearDepth").WithDefault(true),
        Property<&T::ShadowVolumes>("ShadowVolumes").WithDefault(true),
        Property<&T::ShadowVolumesRender>("ShadowVolumesRender").WithDefault(false),
        Property<&T::UseGlobalLights>("UseGlobalLights").WithDefault(true),
        Property<&T::UseGlobalFog>("UseGlobalFog").WithDefault(true),
        Property<&T::ApproximateActivation>("ApproximateActivation").WithDefault(false),
        Property<&T::EnableParentDragging>("EnableParentDragging").WithDefault(false),
        Property<&T::AutoCamera, &T::SetAutoCamera>("AutoCamera").WithDefault(false),
        Property<&T::PreventInfiniteFallingDown>("PreventInfiniteFallingDown").WithDefault(false),
        Property<&T::DynamicBatching, &T::SetDynamicBatching>("DynamicBatching").WithDefault(false).Basic(),
        Property<&T::OcclusionCulling, &T::SetOcclusionCulling>("OcclusionCulling").WithDefault(false).Basic(),
        Property<&T::OcclusionSort>("OcclusionSort").WithDefault(TShapeSort::sortAuto).Basic(),
        Property<&T::BlendingSort>("BlendingSort").WithDefault(TShapeSort::sortAuto).Basic(),
        Property<&T::UpdateSoundListener>("UpdateSoundListener").WithDefault(true),
    });
    return description;
}

TTarnViewport::TTarnViewport(TDesignUse designUse)
    : FDesignManipulation(designUse == TDesignUse::InDesignMode && TarnDesignMode()),
      FRendering(std::make_unique<TRendering>())
{
    Viewports().push_back(this);
    FItems.OnFreeNotification = Bind<&TTarnViewport::ItemsFreed>(this);
    FCamera.OnFreeNotification = Bind<&TTarnViewport::ReferenceFreed>(this);
    FBackground.OnFreeNotification = Bind<&TTarnViewport::ReferenceFreed>(this);
    FFog.OnFreeNotification = Bind<&TTarnViewport::ReferenceFreed>(this);
    FCapturePointingDevice.OnFreeNotification = Bind<&TTarnViewport::ReferenceFreed>(this);
    FAvoidNavigationCollisions.OnFreeNotification = Bind<&TTarnViewport::ReferenceFreed>(this);
    // Null asks for a new, empty world. This must come after the notifications are set and before
    // the camera below, which is added to FItems.
    SetItems(nullptr);

    TTarnRectangleControl& missingCamera = Create<TTarnRectangleControl>();
    missingCamera.SetTransient();
    missingCamera.SetExists(false);
    missingCamera.SetFullSize(true);
    // Alpha 0 leaves the rectangle itself invisible, so that only its label shows when it is made
    // to exist.
    missingCamera.SetColor({0, 0, 0, 0});
    InsertBack(missingCamera);
    TTarnLabel& label = missingCamera.Create<TTarnLabel>();
    label.SetTransient();
    label.SetText({"No camera selected.", "", "To see the viewport contents,", "set TTarnViewport.Camera."});
    label.SetAlignment(THorizontalPosition::hpMiddle);
    label.SetFontSize(20);
    label.Anchor(THorizontalPosition::hpMiddle);
    label.Anchor(TVerticalPosition::vpMiddle);
    missingCamera.InsertFront(label);
    FMissingCameraRect = &missingCamera;

    if (FDesignManipulation)
        CreateDesignObjects();
    // A design brings its own camera.
    if (!FDesignManipulation && InternalLoadingComponent == 0) {
        TTarnCamera& camera = Create<TTarnCamera>(TTarnCamera::TGizmoUse::Never);
        // Named, so that a saved viewport refers to the camera that it saves in its world.
        camera.SetName(ProposeComponentName(TTarnCamera::StaticClass(), *this));
        // SetCamera also makes this the world's main camera if the world has none; it does not put
        // it into the world, hence the Add after it.
        SetCamera(&camera);
        FItems->Add(camera);
    }
}

TTarnViewport::~TTarnViewport()
{
    // Marks the viewport as being destroyed first, so that a SetItems(nullptr) from here on
    // returns and does not create another world.
    BeginDestruction();
    ClearMouseRayHit();
    SetAvoidNavigationCollisions(nullptr);
    // The camera may live longer than the viewport, and its callbacks would then lead to a
    // destroyed object.
    if (FCamera)
        UnhookCamera(*FCamera);
    LeaveWorld();
    std::erase(Viewports(), this);
}

// Clears the four callbacks as one group. SetCamera checks that they all name the same object, so
// clearing only some would make that check fail later.
void TTarnViewport::UnhookCamera(TTarnCamera& camera)
{
    camera.InternalOnCameraChanged = {};
    camera.InternalOnSceneBoundViewpointChanged = {};
    camera.InternalOnSceneBoundViewpointVectorsChanged = {};
    camera.InternalOnSceneBoundNavigationInfoChanged = {};
}

void TTarnViewport::SetItems(TTarnRootTransform* items)
{
    // Null passes this test even when FItems is null too, as in the constructor or after the world
    // was freed; both need a new world.
    if (items && items == FItems.Get())
        return;
    if (!items) {
        if (IsDestroying())
            return;
        items = &Create<TTarnRootTransform>();
        items->SetSubComponent();
    }
    // Works on the world in FItems, so it must run before FItems changes.
    LeaveWorld();
    ClearMouseRayHit();
    TTarnRootTransform* old = FItems;
    FItems = items;
    if (TTarnCamera* designCamera = InternalDesignCamera()) {
        // A world that is being destroyed lets go of its children itself.
        if (old && designCamera->World() == old && !old->IsDestroying())
            old->Remove(*designCamera);
        if (!designCamera->World())
            items->Add(*designCamera);
        items->SetMainCamera(designCamera);
    }
    // Takes the callback over even if another viewport of this world held it. Nothing is lost, as
    // NodesFreed reaches every viewport that shows the world.
    items->InternalOnNodesFree = Bind<&TTarnViewport::NodesFreed>(this);
    FItemsBox.reset();
    // Counters of different worlds cannot be compared. Had the old world reached 500 and the new
    // one stood at 3, Update would see no change; against 0 it asks for a redraw.
    FLastVisibleStateIdForVisibleChange = 0;
}

// The world was freed from outside, so an empty one takes its place, and code that uses FItems
// without a test keeps working.
void TTarnViewport::ItemsFreed(TTarnComponent&)
{
    ClearMouseRayHit();
    SetItems(nullptr);
}

void TTarnViewport::ReferenceFreed(TTarnComponent&)
{
    VisibleChange(chRender);
}

// A stored mouse hit may refer to the freed nodes, so each viewport of this world drops its own,
// this one included.
void TTarnViewport::NodesFreed(TTarnComponent&)
{
    for (TTarnViewport* viewport : Viewports())
        if (viewport->FItems.Get() == FItems.Get())
            viewport->ClearMouseRayHit();
}

void TTarnViewport::LeaveWorld()
{
    // Only the viewport that holds the callback has something to pass on; for the others, leaving
    // changes nothing in the world.
    if (!FItems || FItems->InternalOnNodesFree != Bind<&TTarnViewport::NodesFreed>(this))
        return;
    FItems->InternalOnNodesFree = {};
    for (TTarnViewport* viewport : Viewports())
        if (viewport != this && viewport->FItems.Get() == FItems.Get()) {
            // The first other viewport of this world takes over. If A and B share a world and A
            // leaves, B now hears of freed nodes; if A was alone, the callback stays empty.
            FItems->InternalOnNodesFree = Bind<&TTarnViewport::NodesFreed>(viewport);
            break;
        }
}

void TTarnViewport::SetCamera(TTarnCamera* camera)
{
    TTarnCamera* old = FCamera;
    if (camera == old)
        return;

    // Must be read before FCamera changes. If the old camera was the world's main one, the new
    // camera takes that role, and a null camera leaves the world without a main one.
    const bool wasMain = old && FItems && FItems->MainCamera() == old;
    if (old) {
        // The four callbacks are set together, to one viewport.
        const void* object = old->InternalOnCameraChanged.Key().Object;
        Check(old->InternalOnSceneBoundViewpointChanged.Key().Object == object &&
                  old->InternalOnSceneBoundViewpointVectorsChanged.Key().Object == object &&
                  old->InternalOnSceneBoundNavigationInfoChanged.Key().Object == object,
              "Inconsistent values of internal TTarnCamera callbacks; do not modify TTarnCamera.InternalXxx "
              "callbacks manually.");
        UnhookCamera(*old);
    }

    FCamera = camera;
    if (camera) {
        // A camera reports to a single viewport: setting it on another one replaces these
        // callbacks.
        camera->InternalOnCameraChanged = Bind<&TTarnViewport::CameraChanged>(this);
        camera->InternalOnSceneBoundViewpointChanged = Bind<&TTarnViewport::SceneBoundViewpointChanged>(this);
        camera->InternalOnSceneBoundViewpointVectorsChanged =
            Bind<&TTarnViewport::SceneBoundViewpointVectorsChanged>(this);
        camera->InternalOnSceneBoundNavigationInfoChanged = Bind<&TTarnViewport::SceneBoundNavigationInfoChanged>(this);
    }
    // A world without a main camera would tell no viewport of its bound nodes, and have no headlight.
    if (wasMain || (camera && !FItems->MainCamera()))
        FItems->SetMainCamera(camera);
    VisibleChange(chRender);
}

// Searches from the end of the control list, so the last navigation wins if there are several.
// Those that belong to the design tools are passed over.
TTarnNavigation* TTarnViewport::Navigation() const
{
    const TControlSpan controls = Controls();
    for (auto i = controls.rbegin(); i != controls.rend(); ++i)
        if (auto* navigation = dynamic_cast<TTarnNavigation*>(*i); navigation && !IsDesignNavigation(*navigation))
            return navigation;
    return nullptr;
}

void TTarnViewport::SetNavigation(TTarnNavigation* navigation)
{
    // Counts down so that a removal does not shift the controls still to be visited. The index is
    // compared with the count again because removing one control may take others with it.
    for (size_t i = ControlsCount(); i-- > 0;)
        if (auto* old = i < ControlsCount() ? dynamic_cast<TTarnNavigation*>(&Controls(i)) : nullptr;
            old && !IsDesignNavigation(*old))
            RemoveControl(*old);
    if (navigation)
        InsertBack(*navigation);
}

void TTarnViewport::SetBackground(TTarnBackground* background)
{
    if (FBackground != background) {
        FBackground = background;
        VisibleChange(chRender);
    }
}

void TTarnViewport::SetFog(TTarnFog* fog)
{
    if (FFog != fog) {
        FFog = fog;
        VisibleChange(chRender);
    }
}

TBox3D TTarnViewport::ItemsBoundingBox() const
{
    if (!FItems)
        return {};
    // Whatever moves, adds, removes or hides geometry counts as a change of the visible geometry, so the box is good
    // until the next; the camera moving is no such change.
    if (!FItemsBox || FItemsBoxStateId != FItems->InternalVisibleGeometryStateId) {
        // Adds one to a counter where a flag could be set, so that exclusions can nest: an outer
        // one still holds after this one is restored.
        const TScopedValue gizmos(GizmosExcludedFromBoundingBox, GizmosExcludedFromBoundingBox + 1);
        FItemsBox = FItems->BoundingBox();
        FItemsBoxStateId = FItems->InternalVisibleGeometryStateId;
    }
    return *FItemsBox;
}

TBox3D TTarnViewport::ItemsWithGizmosBoundingBox() const
{
    if (!FItems)
        return {};
    // Computed anew on each call, unlike ItemsBoundingBox, whose stored box leaves the gizmos out.
    const TScopedValue gizmos(InternalGizmoBoundingBox, true);
    return FItems->BoundingBox();
}

void TTarnViewport::SetAutoCamera(bool value)
{
    FAutoCamera = value;
    // In design mode, switching this on makes the next ApplyProjection place the camera again. In
    // a running program a camera that was already settled stays where it is.
    if (value && FDesignManipulation)
        FAssignDefaultCameraDone = false;
}

void TTarnViewport::SetDynamicBatching(bool value)
{
    FDynamicBatching = value;
    // The renderer works from its own copy of the setting, so the two must change together;
    // SetOcclusionCulling does the same.
    FRendering->ShapesRenderer.DynamicBatching = value;
}

void TTarnViewport::SetOcclusionCulling(bool value)
{
    FOcclusionCulling = value;
    FRendering->ShapesRenderer.OcclusionCulling = value;
}

void TTarnViewport::CameraChanged(TTarnComponent& camera)
{
    // Only the world's main camera counts for its state and for the sound listener. The event at
    // the end fires for any camera of this viewport.
    if (&camera == FItems->MainCamera()) {
        ++FItems->InternalMainCameraStateId;
        ++FItems->InternalVisibleStateId;
        // A headlight goes with the main camera, so moving the camera changes the lighting
        // although no geometry has changed.
        if (FItems->InternalHeadlight())
            ++FItems->InternalVisibleNonGeometryStateId;
        if (UpdateSoundListener) {
            const TTarnCamera& main = static_cast<TTarnCamera&>(camera);
            const TViewVectors view = main.WorldView();
            SoundEngine().InternalUpdateListener(view.Translation, view.Direction, view.Up);
        }
    }
    if (OnCameraChanged)
        OnCameraChanged(*this);
}

void TTarnViewport::SceneBoundViewpointChanged(TTarnComponent&)
{
    if (FAutoCamera && FCamera && MainScene())
        MainScene()->InternalBoundViewpointChanged(*FCamera, ItemsBoundingBox(), ViewSize());
    // Reported even when AutoCamera is off and the camera was left alone.
    BoundViewpointChanged();
}

void TTarnViewport::SceneBoundViewpointVectorsChanged(TTarnComponent&)
{
    if (FAutoCamera && FCamera && MainScene())
        MainScene()->InternalUpdateCamera(*FCamera, ItemsBoundingBox(), false, ViewSize());
}

void TTarnViewport::SceneBoundNavigationInfoChanged(TTarnComponent&)
{
    BoundNavigationInfoChanged();
}

void TTarnViewport::BoundViewpointChanged()
{
    if (OnBoundViewpointChanged)
        OnBoundViewpointChanged(*this);
}

void TTarnViewport::BoundNavigationInfoChanged()
{
    if (OnBoundNavigationInfoChanged)
        OnBoundNavigationInfoChanged(*this);
}

void TTarnViewport::EnsureCameraDetected()
{
    // The flag stays unset here, so the detection is still to come once a camera is given.
    if (!FCamera)
        return;
    if (FAutoCamera && !FAssignDefaultCameraDone)
        AssignDefaultCamera();
    // Set even with AutoCamera off, so the camera is settled from the first projection on and is
    // not moved if AutoCamera is turned on later outside design mode.
    FAssignDefaultCameraDone = true;
}

void TTarnViewport::AssignDefaultCamera()
{
    if (!FCamera)
        return;
    const TBox3D worldBox = ItemsBoundingBox();
    if (TTarnScene* scene = MainScene()) {
        scene->InternalUpdateCamera(*FCamera, worldBox, false, ViewSize());
    } else {
        const TViewVectors view = CameraViewpointForWholeScene(worldBox, 2, 1, false, true);
        FCamera->SetWorldView(view);
        FCamera->SetGravityUp(view.Up);
    }
    // Set here as well, so that a direct call is not repeated by the next EnsureCameraDetected.
    FAssignDefaultCameraDone = true;
}

// Looks from Z = 500 towards negative Z with Y up, so what lies at a Z below 500 is in front of
// the camera. The camera must exist.
void TTarnViewport::Setup2D()
{
    TTarnCamera& camera = *FCamera;
    camera.SetWorldView({{0, 0, 500}, {0, 0, -1}, {0, 1, 0}});
    camera.SetGravityUp({0, 1, 0});
    camera.SetProjectionType(TProjectionType::ptOrthographic);
    // Otherwise the next ApplyProjection could place the camera from the scene and undo the view
    // set above.
    FAutoCamera = false;
}

TVector2 TTarnViewport::ViewSize()
{
    const TTarnUserInterface* sizing = InternalOverride2DProjectionSizing();
    if (!sizing)
        sizing = this;
    return {sizing->EffectiveWidthForChildren(), sizing->EffectiveHeightForChildren()};
}

TProjection TTarnViewport::CalculateProjection()
{
    const TVector2 size = ViewSize();
    const float width = size.X;
    const float height = size.Y;

    TTarnCamera* camera = InternalCamera();
    // Without a camera in the world a plain perspective of 45 degrees is used, from 1 to 1000.
    // Neither distance is 0, so Update accepts it as a computed projection.
    if (!camera || !camera->ExistsInRoot()) {
        constexpr float DefaultFieldOfView = std::numbers::pi_v<float> / 4;
        TProjection projection;
        projection.ProjectionType = TProjectionType::ptPerspective;
        projection.PerspectiveAnglesRad =
            InternalFieldOfView(DefaultFieldOfView, TFieldOfViewAxis::faSmallest, width, height);
        projection.ProjectionNear = 1;
        projection.ProjectionFar = 1000;
        return projection;
    }
    // The boxes go in as functions, not values, so they are computed only if the camera's
    // projection asks for them.
    return camera->InternalProjection(Bind<&TTarnViewport::ItemsBoundingBox>(this),
                                      Bind<&TTarnViewport::ItemsWithGizmosBoundingBox>(this), width, height);
}

void TTarnViewport::ApplyProjection()
{
    // Must come first, as it may move the camera whose projection is computed below.
    EnsureCameraDetected();
    const TRectangle rect = RenderRect().Round();
    RenderContext->SetViewport(rect);

    FProjection = CalculateProjection();
    FProjection.PerspectiveAnglesRad.Y *= InternalDistortFieldOfViewY;
    // 1600 by 900 pixels give about 1.78 when InternalDistortViewAspect is 1. A height of 0 gives
    // 1, which avoids a division by zero.
    const float aspectRatio = rect.Height != 0 ? InternalDistortViewAspect * rect.Width / rect.Height : 1;
    const TMatrix4 matrix = FProjection.Matrix(aspectRatio);
    if (TTarnCamera* camera = InternalCamera())
        camera->SetProjectionMatrix(matrix);
    RenderContext->SetProjectionMatrix(matrix);
}

bool TTarnViewport::FillsWholeContainer() const
{
    if (!Container())
        return FullSize();
    // Compares actual pixels, so a viewport that covers the container counts even if FullSize is
    // not set.
    return RenderRect().Round() == ContainerRect();
}

void TTarnViewport::Update(float secondsPassed, bool& handleInput)
{
    TTarnScreenEffects::Update(secondsPassed, handleInput);
    // The world may move under a resting mouse, so a hit from the last frame is not kept, even
    // while the world is paused.
    ClearMouseRayHit();
    if (FItems->Paused)
        return;

    const float scaledSeconds = secondsPassed * FItems->TimeScale;
    // Zero means that no projection has been computed yet, as when Update runs before the first
    // drawing; the world needs the distances below.
    if (FProjection.ProjectionNear == 0 || FProjection.ProjectionFar == 0)
        FProjection = CalculateProjection();
    // Set again on each update, because another viewport of the same world may have put its own
    // values there since.
    FItems->InternalRenderEverythingEvent = Bind<&TTarnViewport::RenderFromViewEverything>(this);
    FItems->InternalProjectionNear = FProjection.ProjectionNear;
    FItems->InternalProjectionFar = FProjection.ProjectionFar;

    if (FItems->Exists())
        FItems->Update(scaledSeconds);

    // However many changes the counter saw since the last update, they lead to one request for a
    // redraw.
    if (FItems->InternalVisibleStateId > FLastVisibleStateIdForVisibleChange) {
        FLastVisibleStateIdForVisibleChange = FItems->InternalVisibleStateId;
        VisibleChange(chRender);
    }
    UpdateBackground(scaledSeconds);
}

bool TTarnViewport::AllowSuspendForInput() const
{
    // An unpaused world may change by itself, so it needs updates even when no input arrives.
    return FItems->Paused;
}

void TTarnViewport::Loaded()
{
    TTarnScreenEffects::Loaded();
    // A camera without a world that has the same owner as the viewport is put into the viewport's
    // world; one with another owner is left alone.
    if (FCamera && !FCamera->World() && FCamera->Owner() == Owner()) {
        FItems->Add(*FCamera);
        WritelnLog("", "Camera in viewport \"{}\" was not part of Viewport.Items, adding it to Viewport.Items", Name());
        if (FDesign)
            DesignCameraLoaded(*FCamera);
    }
    // This and the warnings below only report; the deprecated settings keep their values.
    if (FAutoCamera)
        WritelnWarning("",
                       "AutoCamera is deprecated (on TTarnViewport named \"{}\"). Instead: It is simpler to set camera "
                       "at design-time explicitly, or use CameraViewpointForWholeScene from code to auto-adjust "
                       "camera. If you want to animate the camera, attach TTarnCamera to a bone transformation "
                       "exposed by Scene.ExposeTransforms",
                       Name());
    if (!UseGlobalFog)
        WritelnWarning("",
                       "UseGlobalFog is deprecated (on TTarnViewport named \"{}\"). Instead: Assign TTarnViewport.Fog "
                       "to use fog, and leave deprecated MyViewport.Items.MainScene = nil",
                       Name());
    if (!UseGlobalLights)
        WritelnWarning("",
                       "UseGlobalLights is deprecated (on TTarnViewport named \"{}\"). Instead: If you need to tweak "
                       "lighting, then use regular TTarnScene and set CastGlobalLights as needed; leave deprecated "
                       "MyViewport.Items.MainScene = nil",
                       Name());
}

void TTarnViewport::CustomSerialization(TSerializationProcess& process)
{
    TTarnScreenEffects::CustomSerialization(process);
    if (FDesign)
        DesignSerialization(process);
    // Old designs chose the navigation from the scene; that is now the work of a viewport class of its own, whose
    // property of that name is not this.
    if (Class().FindProperty("AutoNavigation"))
        return;
    // The value is not kept. It starts as the default, false, so only a stored true leads to the
    // warning.
    bool autoNavigation = false;
    process.ReadWriteBoolean("AutoNavigation", autoNavigation, false);
    if (autoNavigation)
        WritelnWarning("",
                       "Viewport named \"{}\" uses AutoNavigation, this is no longer supported. Instead: 1. "
                       "(Advised) Add explicit navigation instance to viewport. 2. (Eventually, a temporary "
                       "solution) Use TTarnAutoNavigationViewport.",
                       Name());
}

} // namespace tarn
