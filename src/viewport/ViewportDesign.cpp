/*
 * Gives a viewport the camera, three navigations and grid gizmo that the visual editor uses in
 * place of the game's own, and fills new viewports with starter content. All editor state hangs on
 * FDesign, which CreateDesignObjects makes; without it the accessors return null or a default, and
 * the setters do nothing. DesignSerialization carries that state through saving, loading and undo,
 * while DesignCameraLoaded derives an editor view from a game camera. The two SetupChildren
 * methods build the game's objects first and then, if FDesign exists, place the editor's camera to
 * suit them.
 */
#include "viewport/ViewportDesign.h"

#include "base/ApplicationProperties.h"
#include "base/EnumNames.h"
#include "base/Log.h"
#include "base/component/ComponentNames.h"
#include "base/component/Design.h"
#include "base/component/SerializationProcess.h"
#include "base/text/Format.h"
#include "renderer/components/EditorGizmo.h"
#include "renderer/components/Lights.h"
#include "renderer/components/Primitives.h"
#include "viewport/navigation/DesignNavigations.h"
#include "x3d/graph/RootNode.h"
#include "x3d/load/LoadSave.h"

#include <algorithm>

namespace tarn {

// FItems must already be set, because the camera and the grid are added to it. From the first line
// on, InternalCamera answers from FDesign rather than from FCamera.
void TTarnViewport::CreateDesignObjects()
{
    FDesign = std::make_unique<TDesign>();
    TTarnCamera& camera = Create<TTarnCamera>(TTarnCamera::TGizmoUse::Never);
    camera.SetTransient();
    camera.InternalOnCameraChanged = Bind<&TTarnViewport::CameraChanged>(this);
    FDesign->Camera = &camera;
    FItems->Add(camera);
    FItems->SetMainCamera(&camera);

    // The order must match TInternalDesignNavigationType, whose values index this array: dnFly is
    // 0, dnExamine 1, dn2D 2.
    FDesign->Navigations = {&Create<TTarnWalkNavigationDesign>(), &Create<TTarnExamineNavigationDesign>(),
                            &Create<TTarn2DNavigationDesign>()};
    for (size_t type = 0; type < FDesign->Navigations.size(); ++type) {
        TTarnNavigation& navigation = *FDesign->Navigations[type];
        // The transient mark also keeps these navigations out of the graph that InternalBuildNode
        // makes.
        navigation.SetTransient();
        // Starts the rule that one of the three exists at a time: NavigationType is dnFly at
        // first, so index 0 exists and 1 and 2 do not.
        navigation.SetExists(type == static_cast<size_t>(FDesign->NavigationType));
        InsertControl(0, navigation);
    }

    TInternalTarnEditorGizmo& grid = Create<TInternalTarnEditorGizmo>();
    // Without design data the gizmo is still made, only with nothing to show, so
    // SetInternalGridAxis can use the pointer unchecked.
    if (!InternalTarnDesignData.empty())
        grid.LoadVisualization(LoadNode(InternalTarnDesignData + "gizmos/grid_axis/grid_axis.gltf"));
    // Must agree with GridAxis, which starts false: SetInternalGridAxis returns early on an equal
    // value and would not correct a mismatch.
    grid.SetExists(false);
    FItems->Add(grid);
    FDesign->GridAxisGizmo = &grid;
}

TTarnCamera* TTarnViewport::InternalCamera() const
{
    return FDesign ? FDesign->Camera : FCamera.Get();
}

TTarnCamera* TTarnViewport::InternalDesignCamera() const
{
    return FDesign ? FDesign->Camera : nullptr;
}

TTarnNavigation* TTarnViewport::InternalDesignNavigations(TInternalDesignNavigationType type) const
{
    return FDesign ? FDesign->Navigations[static_cast<size_t>(type)] : nullptr;
}

// Compares addresses, so another navigation of the same class does not count.
bool TTarnViewport::IsDesignNavigation(const TTarnNavigation& navigation) const
{
    return FDesign && std::ranges::find(FDesign->Navigations, &navigation) != FDesign->Navigations.end();
}

TTarnNavigation* TTarnViewport::InternalDesignNavigation() const
{
    return FDesign ? InternalDesignNavigations(FDesign->NavigationType) : nullptr;
}

TInternalDesignNavigationType TTarnViewport::InternalDesignNavigationType() const
{
    return FDesign ? FDesign->NavigationType : TInternalDesignNavigationType::dnFly;
}

void TTarnViewport::SetInternalDesignNavigationType(TInternalDesignNavigationType type)
{
    if (!FDesign || FDesign->NavigationType == type)
        return;
    // InternalDesignNavigation looks up the current NavigationType, so the old navigation has to
    // be switched off before the type changes, and the new one switched on after.
    InternalDesignNavigation()->SetExists(false);
    FDesign->NavigationType = type;
    InternalDesignNavigation()->SetExists(true);
}

bool TTarnViewport::InternalGridAxis() const
{
    return FDesign && FDesign->GridAxis;
}

void TTarnViewport::SetInternalGridAxis(bool value)
{
    if (!FDesign || FDesign->GridAxis == value)
        return;
    FDesign->GridAxis = value;
    FDesign->GridAxisGizmo->SetExists(value);
}

// Needs FDesign. Copies the projection settings of a game camera to the editor's camera, then its
// view, and picks the navigation that fits the projection: fly for perspective, 2D for the rest.
void TTarnViewport::DesignCameraLoaded(TTarnCamera& camera)
{
    TTarnCamera& design = *FDesign->Camera;
    design.SetProjectionType(camera.ProjectionType());
    design.Perspective().SetFieldOfView(camera.Perspective().FieldOfView());
    design.Perspective().SetFieldOfViewAxis(camera.Perspective().FieldOfViewAxis());
    design.Orthographic().SetOrigin(camera.Orthographic().Origin());
    design.Orthographic().SetWidth(camera.Orthographic().Width());
    design.Orthographic().SetHeight(camera.Orthographic().Height());

    // A copy, so the shift for non-perspective cameras leaves the game's camera where it is. With
    // an effective near of -500, for example, Z grows by 100 + 500 = 600.
    TViewVectors view = camera.WorldView();
    if (camera.ProjectionType() == TProjectionType::ptPerspective) {
        SetInternalDesignNavigationType(TInternalDesignNavigationType::dnFly);
    } else {
        // Far enough back to see what lies in front of the game's camera.
        view.Translation += TVector3{0, 0, 100 - camera.EffectiveProjectionNear()};
        SetInternalDesignNavigationType(TInternalDesignNavigationType::dn2D);
    }
    design.SetWorldView(view);

    // Needs an owner, since the new name is proposed against its components. The log line runs
    // after the renaming, so it reads the new name from the camera.
    if (camera.Name() == "Camera" && Owner()) {
        camera.SetName(ProposeComponentName(TTarnCamera::StaticClass(), *Owner()));
        WritelnLog("", "Camera in viewport \"{}\" renamed to \"{}\" to not conflict with other components", Name(),
                   camera.Name());
    }
}

// Needs FDesign. Takes the editor state from one of two sources: during undo, from the viewport of
// the same name in the preserved component tree; otherwise from the process. An unnamed viewport
// cannot be looked up, so it uses the process.
void TTarnViewport::DesignSerialization(TSerializationProcess& process)
{
    TDesign& design = *FDesign;
    if (TTarnComponent* preserved = process.InternalPreserveDataAcrossUndo; preserved && !Name().empty())
        if (auto* previous = dynamic_cast<TTarnViewport*>(preserved->FindComponent(Name()));
            previous && previous->FDesign) {
            InternalAssignUsingSerialization(*design.Camera, *previous->FDesign->Camera);
            SetInternalDesignNavigationType(previous->FDesign->NavigationType);
            for (size_t type = 0; type < design.Navigations.size(); ++type)
                InternalAssignUsingSerialization(*design.Navigations[type], *previous->FDesign->Navigations[type]);
            SetInternalGridAxis(previous->FDesign->GridAxis);
            // Leaves before the process is asked, so that its values do not replace those just
            // copied.
            return;
        }

    process.ReadWriteSubComponent("InternalDesignCamera", *design.Camera, true);
    // Goes through a local and the setter, so that a value read from the process also shows or
    // hides the gizmo.
    bool gridAxis = design.GridAxis;
    process.ReadWriteBoolean("InternalGridAxis", gridAxis, gridAxis);
    SetInternalGridAxis(gridAxis);
    int type = static_cast<int>(design.NavigationType);
    process.ReadWriteInteger("InternalDesignNavigationType", type, type != 0);
    // The number indexes Navigations, so one outside 0 to 2, such as 3 or -1, is ignored and the
    // current type stays.
    if (type >= 0 && type < static_cast<int>(design.Navigations.size()))
        SetInternalDesignNavigationType(static_cast<TInternalDesignNavigationType>(type));
    // The keys are built from EnumName, so what it returns for each type is part of the saved
    // format.
    for (size_t i = 0; i < design.Navigations.size(); ++i)
        process.ReadWriteSubComponent(
            FormatDot("InternalDesignNavigations[{}]", EnumName(static_cast<TInternalDesignNavigationType>(i))),
            *design.Navigations[i], true);
}

void TTarnViewport::SetupDesignTimeCamera()
{
    // A viewport without an owner owns the camera itself; the name is proposed against whichever
    // component owns it.
    TTarnComponent& owner = Owner() ? *Owner() : *this;
    TTarnCamera& camera = owner.Create<TTarnCamera>();
    camera.SetName(ProposeComponentName(TTarnCamera::StaticClass(), owner));
    SetCamera(&camera);
    FItems->Add(camera);
}

void TTarnViewport::SetupChildren3D()
{
    SetFullSize(true);
    SetupDesignTimeCamera();
    // FCamera was set by SetupDesignTimeCamera just above, so that call has to come first.
    FCamera->SetTranslation({0, 2, 4});
    TTarnComponent& owner = Owner() ? *Owner() : *this;

    TTarnPointLight& light = owner.Create<TTarnPointLight>();
    light.SetName(ProposeComponentName(TTarnPointLight::StaticClass(), owner));
    light.SetTranslation({4, 3, 1});
    FItems->Add(light);

    TTarnPlane& plane = owner.Create<TTarnPlane>();
    plane.SetName(ProposeComponentName(TTarnPlane::StaticClass(), owner));
    plane.SetSize({10, 10});
    FItems->Add(plane);

    if (FDesign) {
        FDesign->Camera->SetTranslation({7.7023463f, 3.3161113f, 8.003294f});
        FDesign->Camera->SetRotation({-0.29199448f, 0.9482162f, 0.12500145f, 0.86496735f});
    }

    TTarnBackground& background = owner.Create<TTarnBackground>();
    background.SetName(ProposeComponentName(TTarnBackground::StaticClass(), owner));
    // The background joins the viewport's non-visual components instead of the world. Adding it
    // does not select it, hence the separate SetBackground.
    AddNonVisualComponent(background);
    SetBackground(&background);
}

void TTarnViewport::SetupChildren2D()
{
    SetFullSize(true);
    SetupDesignTimeCamera();
    TTarnCamera& camera = *FCamera;
    camera.Orthographic().SetOrigin({0.5f, 0.5f});
    camera.Orthographic().SetHeight(1000);
    Setup2D();
    TTarnComponent& owner = Owner() ? *Owner() : *this;

    TTarnPlane& plane = owner.Create<TTarnPlane>();
    plane.SetName(ProposeComponentName(TTarnPlane::StaticClass(), owner));
    plane.SetAxis(T3DAxis::Z);
    // A fifth of the view's height, which is set to 1000 above.
    plane.SetSize({200, 200});
    plane.SetMaterial(TPrimitiveMaterial::pmUnlit);
    FItems->Add(plane);

    if (FDesign) {
        TTarnCamera& design = *FDesign->Camera;
        design.SetProjectionType(TProjectionType::ptOrthographic);
        // Looks along -Z with +Y up. Setup2D leaves the game's camera at Z = 500, so an effective
        // near of -1000, for example, puts the editor's camera at 500 + 1000 + 100 = 1600.
        design.SetWorldView(
            {{0, 0, camera.Translation().Z - camera.EffectiveProjectionNear() + 100}, {0, 0, -1}, {0, 1, 0}});
        design.Orthographic().SetOrigin({0.5f, 0.5f});
        // 1000 + 200 = 1200, so the editor sees somewhat more than the game's view.
        design.Orthographic().SetHeight(camera.Orthographic().Height() + 200);
        SetInternalDesignNavigationType(TInternalDesignNavigationType::dn2D);
    }
    // Unlike SetupChildren3D, this adds no background, so the clear colour matters here.
    BackgroundColor = {0.25f, 0.25f, 0.25f, 1};
}

} // namespace tarn
