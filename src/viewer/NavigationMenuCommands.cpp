/*
 * Holds the commands of the Navigation menu as a table from item numbers to functions that take
 * the viewer. Each command changes the viewport's navigation, the camera or the scene, then brings
 * the menu items and buttons that show the change up to date, directly or through UpdateCameraUI.
 * The table is built while compiling and handed out as a span.
 */
#include "math/Directions.h"
#include "viewer/MenuCommands.h"
#include "viewer/NavigationTypes.h"
#include "viewer/NumberPrompts.h"
#include "viewer/Viewer.h"
#include "viewport/navigation/WalkNavigation.h"
#include "window/Messages.h"
#include "window/menu/MenuItem.h"

// The Navigation menu: walking settings and which way is up.

namespace tarn {
namespace {

/// Without walking there is nothing to set.
template <bool TTarnWalkNavigation::*Setting, TMenuItemChecked* TMainMenuItems::*Item>
void ToggleWalkPreference(TViewer& viewer)
{
    // The pointer is null when there is no walk navigation, and then both the setting and the
    // item's check stay as they are.
    if (TTarnWalkNavigation* walk = viewer.MainViewport.WalkNavigation(false)) {
        walk->*Setting = !(walk->*Setting);
        // The item takes the value of the setting rather than flipping its own, so the two cannot
        // drift apart. It is null until the menu is made.
        if (TMenuItemChecked* item = viewer.MenuItems.*Item)
            item->SetChecked(walk->*Setting);
    }
}

// Gravity is reached through a getter and a setter, not a plain member, so the template above does
// not serve for it. The item shows what the getter says after the change.
void ToggleGravity(TViewer& viewer)
{
    if (TTarnWalkNavigation* walk = viewer.MainViewport.WalkNavigation(false)) {
        walk->SetGravity(!walk->Gravity());
        if (viewer.MenuItems.Gravity)
            viewer.MenuItems.Gravity->SetChecked(walk->Gravity());
    }
}

/// Any speed is taken: 0 stands still, as a NavigationInfo may ask, and one below 0 walks backwards.
void ChangeMoveSpeed(TViewer& viewer)
{
    TTarnWalkNavigation& walk = viewer.MainViewport.InternalWalkNavigation();
    // No answer leaves the speed alone. Numbers beyond the range of a float are refused in the
    // query, so the cast from double below stays in range.
    if (const std::optional<double> speed = MessageInputQuery(
            viewer.Window, "Yürürken ya da uçarken yeni hareket hızı (birim/saniye):", walk.MoveSpeed(),
            OfferedFloat(walk.MoveSpeed()), {}, TurkishNumbersExcept(RefusedBeyondAFloat))) {
        walk.SetMoveSpeed(static_cast<float>(*speed));
        viewer.Window.Invalidate();
    }
}

// Axis is the index into the vector: 1 makes (0, 1, 0) the up direction, 2 makes it (0, 0, 1).
template <int Axis>
void MakeGravityUp(TViewer& viewer)
{
    TVector3 up{};
    up[Axis] = 1;
    TTarnCamera& camera = *viewer.MainViewport.Camera();
    TViewVectors view = camera.WorldView();
    // A camera cannot look along its own up vector. If it looks along Y when Y becomes up, it is
    // turned to some direction at a right angle; any other direction of view is kept.
    if (VectorsParallel(view.Direction, up))
        view.Direction = AnyOrthogonalVector(up);
    view.Up = up;
    camera.SetWorldView(view, false);
    // The view's up vector and the gravity's are separate, so both are set.
    camera.SetGravityUp(up);
}

/// Examine follows no navigation.
void NextNavigationType(TViewer& viewer)
{
    const TUserNavigationType current = UserNavigationType(viewer.MainViewport.NavigationType());
    // Steps to the next value of the enumeration, so 2D leads to none. From none it goes back to
    // the first, as adding 1 there would leave the enumeration.
    SetNavigationType(viewer.Viewports, current == TUserNavigationType::untNone
                                            ? TUserNavigationType::untExamine
                                            : static_cast<TUserNavigationType>(static_cast<int>(current) + 1));
    UpdateCameraUI(viewer);
}

void ToggleMouseLook(TViewer& viewer)
{
    if (TNavigationUi* ui = viewer.Interface.NavigationUi.get()) {
        ui->PersistentMouseLook = !ui->PersistentMouseLook;
        UpdateCameraUI(viewer);
    }
}

/// The menu item checks itself.
void ToggleCollisions(TViewer& viewer)
{
    // Passing false keeps SetCollisions from setting the item too; the toolbar's button is still
    // updated.
    viewer.Interface.SetCollisions(!viewer.Scene.Collides, false);
}

// Single items come first, then a run numbered from 1300 with one item for each caption. The
// offset is the way of moving, so item 1302 chooses the value 2, and the captions must keep the
// order of TUserNavigationType.
constexpr auto Commands = JoinCommands(std::to_array<TMenuCommand>({
                                           {111, NextNavigationType},
                                           {123, ToggleCollisions},
                                           {128, ToggleMouseLook},
                                           {201, ToggleGravity},
                                           {202, ToggleWalkPreference<&TTarnWalkNavigation::PreferGravityUpForRotations,
                                                                      &TMainMenuItems::PreferGravityUpForRotations>},
                                           {203, ToggleWalkPreference<&TTarnWalkNavigation::PreferGravityUpForMoving,
                                                                      &TMainMenuItems::PreferGravityUpForMoving>},
                                           {205, ChangeMoveSpeed},
                                           {3010, MakeGravityUp<1>},
                                           {3020, MakeGravityUp<2>},
                                       }),
                                       CommandRange<1300, NavigationTypeCaptions.size()>([](TViewer& viewer, int type) {
                                           SetNavigationType(viewer.Viewports, static_cast<TUserNavigationType>(type));
                                           UpdateCameraUI(viewer);
                                       }));

} // namespace

// The span points into a table that lasts for the whole run, so callers may keep it.
std::span<const TMenuCommand> NavigationMenuCommands()
{
    return Commands;
}

} // namespace tarn
