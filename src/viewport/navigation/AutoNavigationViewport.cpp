/*
 * Chooses which navigation drives the viewport and keeps its sizes and speeds in step with the
 * main scene. AssignDefaultNavigation makes the first choice from the scene; after that the two
 * Bound...Changed overrides react to a new viewpoint or NavigationInfo by rescaling or reloading
 * the settings. Changes of type pass through SetNavigationType, which calls ExamineNavigation or
 * WalkNavigation, and these call it back, so FWithinSetNavigationType cuts the loop.
 * FViewpointScale records the scale that the stored sizes are in, and has to change together with
 * them.
 */
#include "viewport/navigation/AutoNavigationViewport.h"

#include "base/Guards.h"
#include "base/component/Property.h"
#include "renderer/Scene.h"
#include "scene/bindables/BindableStack.h"
#include "scene/bindables/CameraSetup.h"
#include "scene/bindables/NavigationSettings.h"
#include "viewport/navigation/Navigation2D.h"
#include "viewport/navigation/WalkNavigation.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"

#include <utility>

namespace tarn {

const TComponentClass& TTarnAutoNavigationViewport::StaticClass()
{
    using T = TTarnAutoNavigationViewport;
    // The default given here matches the initial value of FAutoNavigation in the header; change
    // both together.
    static const auto description = DescribeComponent<T, TTarnViewport>({
        Property<&T::AutoNavigation, &T::SetAutoNavigation>("AutoNavigation").WithDefault(false),
    });
    return description;
}

// Defined here because the header only forward-declares the navigation classes that the observer
// members refer to.
TTarnAutoNavigationViewport::~TTarnAutoNavigationViewport() = default;

// Fills the slot on first use and returns the same object afterwards. Should the slot become empty
// again, the next call makes a new navigation, so ask again rather than hold on to the reference.
template <class T>
T& TTarnAutoNavigationViewport::Kept(TObserver<T>& slot)
{
    if (!slot) {
        T& navigation = Create<T>();
        navigation.SetTransient();
        slot = &navigation;
    }
    return *slot;
}

TTarnExamineNavigation& TTarnAutoNavigationViewport::InternalExamineNavigation()
{
    return Kept(FExamineNavigation);
}

TTarnWalkNavigation& TTarnAutoNavigationViewport::InternalWalkNavigation()
{
    return Kept(FWalkNavigation);
}

TTarn2DNavigation& TTarnAutoNavigationViewport::Internal2DNavigation()
{
    return Kept(F2DNavigation);
}

void TTarnAutoNavigationViewport::SwitchTo(TTarnNavigation& navigation)
{
    // The settings are copied while the old navigation is still current. Asking for the one
    // already in use changes nothing, and with no navigation yet there is nothing to copy.
    if (TTarnNavigation* current = Navigation()) {
        if (current == &navigation)
            return;
        navigation.Assign(*current);
    }
    SetNavigation(&navigation);
}

TTarnExamineNavigation* TTarnAutoNavigationViewport::ExamineNavigation(bool switchNavigationTypeIfNeeded)
{
    TTarnNavigation* current = Navigation();
    // A 2D navigation can pass the examine cast too, so it is ruled out explicitly; otherwise
    // asking for examine in a 2D view would hand back the flat one.
    if (auto* examine = dynamic_cast<TTarnExamineNavigation*>(current);
        examine && !dynamic_cast<TTarn2DNavigation*>(examine))
        return examine;
    if (!switchNavigationTypeIfNeeded)
        return nullptr;

    EnsureCameraDetected();
    TTarnExamineNavigation& examine = InternalExamineNavigation();
    // With no navigation yet, the scene's default is set up first, so that SwitchTo has settings
    // to carry over. If that default is already the examine one, SwitchTo returns at once.
    if (!Navigation())
        AssignDefaultNavigation();
    SwitchTo(examine);
    // On a direct call this sets the input and turns turntable off. When
    // SetNavigationType(ntTurntable) led here, the nested call returns immediately and the outer
    // one goes on to turn turntable on.
    SetNavigationType(TNavigationType::ntExamine);
    return &examine;
}

TTarnWalkNavigation* TTarnAutoNavigationViewport::WalkNavigation(bool switchNavigationTypeIfNeeded)
{
    // Accepts whichever walk navigation is current, including a derived one, not just the kept
    // one.
    if (auto* walk = dynamic_cast<TTarnWalkNavigation*>(Navigation()))
        return walk;
    if (!switchNavigationTypeIfNeeded)
        return nullptr;

    EnsureCameraDetected();
    TTarnWalkNavigation& walk = InternalWalkNavigation();
    if (!Navigation())
        AssignDefaultNavigation();
    SwitchTo(walk);
    SetNavigationType(TNavigationType::ntWalk);
    return &walk;
}

void TTarnAutoNavigationViewport::SetNavigationType(TNavigationType value)
{
    using enum TNavigationType;
    // Reached again through ExamineNavigation, WalkNavigation or AssignDefaultNavigation. The
    // outer call finishes the job with the type that was first asked for.
    if (FWithinSetNavigationType)
        return;
    {
        const TScopedValue within(FWithinSetNavigationType, true);
        switch (value) {
        case ntExamine:
        case ntTurntable: {
            // With true as the argument the result is never null, so it can be dereferenced; the
            // same holds for WalkNavigation below.
            TTarnExamineNavigation& examine = *ExamineNavigation(true);
            examine.SetInput(AllNavigationInputs);
            examine.SetTurntable(value == ntTurntable);
            break;
        }
        case ntWalk:
        case ntFly: {
            TTarnWalkNavigation& walk = *WalkNavigation(true);
            walk.SetInput(AllNavigationInputs);
            walk.PreferGravityUpForRotations = true;
            // Walking and flying share one object, so every flag in which they differ is set both
            // ways here; one left out would linger from the previous type.
            walk.PreferGravityUpForMoving = value == ntWalk;
            walk.SetGravity(value == ntWalk);
            break;
        }
        case nt2D: {
            TTarn2DNavigation& flat = Internal2DNavigation();
            SwitchTo(flat);
            // A navigation that took no input must not leave the 2D one dead, reading back as none.
            if (flat.Input().IsEmpty())
                flat.SetInput(AllNavigationInputs);
            break;
        }
        // The input is emptied on the shared walk object. The walk and examine cases therefore set
        // the full input again each time.
        case ntNone: {
            TTarnWalkNavigation& walk = *WalkNavigation(true);
            walk.SetInput({});
            walk.SetGravity(false);
            break;
        }
        default: throw EInternalError("TTarnViewport.SetNavigationType: Value?");
        }
    }
    // Calls the base version by name. The override in this class would call SetNavigationType
    // again.
    TTarnViewport::BoundNavigationInfoChanged();
}

void TTarnAutoNavigationViewport::UpdateFromScene(TTarnNavigation& navigation, const TNavigationSettings& settings)
{
    // The radius goes in first, because CorrectPreferredHeight below has to see the final radius,
    // heights and bobbing together.
    navigation.SetRadius(settings.Radius);
    if (auto* walk = dynamic_cast<TTarnWalkNavigation*>(&navigation)) {
        walk->SetPreferredHeight(settings.PreferredHeight);
        walk->SetClimbHeight(settings.ClimbHeight);
        walk->SetHeadBobbing(settings.HeadBobbing);
        walk->SetHeadBobbingTime(settings.HeadBobbingTime);
        walk->SetMoveSpeed(settings.MoveSpeed);
        // The room the collision sphere needs depends on how low the head bobs.
        walk->CorrectPreferredHeight();
    } else if (auto* examine = dynamic_cast<TTarnExamineNavigation*>(&navigation)) {
        examine->SetAutoCenterOfRotation(settings.AutoCenterOfRotation);
        examine->SetCenterOfRotation(settings.CenterOfRotation);
    }
}

void TTarnAutoNavigationViewport::AssignDefaultNavigation()
{
    using enum TNavigationType;
    const TTarnScene* scene = MainScene();
    // Without a scene there are no settings to read, so an examine navigation with a small fixed
    // radius is used, and FViewpointScale stays as it is.
    if (!scene) {
        TTarnExamineNavigation& examine = InternalExamineNavigation();
        examine.SetRadius(0.1f);
        SetNavigation(&examine);
        return;
    }

    const TNavigationType type = NavigationTypeFromNavigationInfo(*scene);
    // The navigation is made current before SetNavigationType runs, which then finds one of the
    // right kind and just sets its input and flags, without coming back here. Fly and none land in
    // the last branch, as both are forms of walking.
    if (type == ntExamine || type == ntTurntable)
        SetNavigation(&InternalExamineNavigation());
    else if (type == nt2D)
        SetNavigation(&Internal2DNavigation());
    else
        SetNavigation(&InternalWalkNavigation());
    SetNavigationType(type);

    // All three kept navigations get the scene's sizes, not just the current one, so a later
    // switch starts from them. The scale is stored along with them for RescaleToBoundViewpoint.
    const TNavigationSettings settings = scene->InternalNavigationSettings();
    FViewpointScale = NavigationScale(scene->ViewpointStack().Top());
    UpdateFromScene(InternalExamineNavigation(), settings);
    UpdateFromScene(InternalWalkNavigation(), settings);
    UpdateFromScene(Internal2DNavigation(), settings);
}

TTarnNavigation& TTarnAutoNavigationViewport::RequiredNavigation()
{
    EnsureCameraDetected();
    // AssignDefaultNavigation is virtual, and an override must leave a navigation set, since the
    // result is dereferenced right after.
    if (!Navigation())
        AssignDefaultNavigation();
    return *Navigation();
}

void TTarnAutoNavigationViewport::ApplyProjection()
{
    // An automatic viewport gets its navigation at its first frame.
    if (FAutoNavigation && !Navigation())
        AssignDefaultNavigation();
    TTarnViewport::ApplyProjection();
}

void TTarnAutoNavigationViewport::BoundViewpointChanged()
{
    // RescaleToBoundViewpoint dereferences the main scene without a test of its own, so the test
    // belongs here.
    if (FAutoNavigation && Navigation() && MainScene())
        RescaleToBoundViewpoint();
    TTarnViewport::BoundViewpointChanged();
}

void TTarnAutoNavigationViewport::RescaleToBoundViewpoint()
{
    const TTarnScene& scene = *MainScene();
    // For example, going from scale 1 to 2 gives a factor of 2: a radius of 0.3 becomes 0.6, and a
    // speed the user had raised from 1 to 3 becomes 6.
    const float scale = NavigationScale(scene.ViewpointStack().Top());
    // Without a NavigationInfo the sizes are the viewer's own, in world units, whatever the viewpoint.
    if (!scene.NavigationInfoStack().Top() || scale == FViewpointScale)
        return;
    // What the user changed since, such as the speed, keeps its part of the scene's value.
    const float factor = scale / std::exchange(FViewpointScale, scale);
    for (TTarnNavigation* navigation : std::initializer_list<TTarnNavigation*>{
             &InternalWalkNavigation(), &InternalExamineNavigation(), &Internal2DNavigation()}) {
        navigation->SetRadius(navigation->Radius() * factor);
        if (auto* walk = dynamic_cast<TTarnWalkNavigation*>(navigation)) {
            walk->SetPreferredHeight(walk->PreferredHeight() * factor);
            walk->SetClimbHeight(walk->ClimbHeight() * factor);
            walk->SetMoveSpeed(walk->MoveSpeed() * factor);
            // Has to follow the scaling of both the radius and the heights, as it weighs them
            // against each other.
            walk->CorrectPreferredHeight();
        }
    }
}

void TTarnAutoNavigationViewport::BoundNavigationInfoChanged()
{
    // A nested call leaves before the base version as well; the outer call runs that once its own
    // work is done.
    if (FInsideBoundNavigationInfoChanged)
        return;
    {
        const TScopedValue inside(FInsideBoundNavigationInfoChanged, true);
        const TTarnScene* scene = MainScene();
        if (FAutoNavigation && Navigation() && scene) {
            SetNavigationType(NavigationTypeFromNavigationInfo(*scene));
            const TNavigationSettings settings = scene->InternalNavigationSettings();
            FViewpointScale = NavigationScale(scene->ViewpointStack().Top());
            // Read after SetNavigationType, which may have switched. The current navigation may be
            // one that is not kept here, such as a derived walk navigation, so it is updated by
            // itself and skipped in the loop if it is a kept one.
            TTarnNavigation* current = Navigation();
            UpdateFromScene(*current, settings);
            for (TTarnNavigation* kept : std::initializer_list<TTarnNavigation*>{
                     &InternalWalkNavigation(), &InternalExamineNavigation(), &Internal2DNavigation()})
                if (kept != current)
                    UpdateFromScene(*kept, settings);
        }
    }
    TTarnViewport::BoundNavigationInfoChanged();
}

} // namespace tarn
