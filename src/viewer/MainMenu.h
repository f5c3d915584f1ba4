#pragma once

#include <array>
#include <memory>
#include <vector>

namespace tarn {

class TMenu;
class TMenuEntryWithCaption;
class TMenuItem;
class TMenuItemChecked;
class TMenuItemRadio;
class TViewer;

/// The number of the first anti-aliasing item, that of none.
constexpr int AntiAliasingMenuBase = 600;

/// The items of the main menu that follow the state of the program. Null until the menu is made.
struct TMainMenuItems {
    /// Enabled while a model is open from a URL.
    TMenuItem* Reopen = nullptr;
    /// Enabled while a triangle is selected.
    std::vector<TMenuEntryWithCaption*> Selection;
    TMenuItemChecked* Headlight = nullptr;
    TMenuItemChecked* Collisions = nullptr;
    TMenuItemChecked* MouseLook = nullptr;
    TMenuItemChecked* Gravity = nullptr;
    TMenuItemChecked* PreferGravityUpForRotations = nullptr;
    TMenuItemChecked* PreferGravityUpForMoving = nullptr;
    TMenuItemChecked* Play = nullptr;
    TMenuItemChecked* AnimationsPanel = nullptr;
    TMenuItemChecked* LightsEditor = nullptr;
    /// Show the whole triangle, visible-shape and collidable-shape octrees.
    std::array<TMenuItemChecked*, 3> OctreeWhole{};
    /// Examine, fly, walk, 2D and none.
    std::array<TMenuItemRadio*, 5> CameraRadios{};
};

/// Brings the items that follow the model up to date, after a load or before the first.
void UpdateSceneMenuItems(TViewer& viewer);
/// Brings the items and buttons that follow the way of moving up to date.
void UpdateCameraUI(TViewer& viewer);

/// The eight menus of the program, from its present state; the items it keeps go to `items`.
std::unique_ptr<TMenu> CreateMainMenu(TViewer& viewer, TMainMenuItems& items);

} // namespace tarn
