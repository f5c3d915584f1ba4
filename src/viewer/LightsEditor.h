#pragma once

#include "math/Box.h"

#include <memory>
#include <string_view>

namespace tarn {

class TLightsMenu;
class TMenuItemChecked;
class TTarnOnScreenMenu;
class TTarnScene;
class TTarnViewport;
class TTarnWindow;

/// Edits the lights of a viewport's main scene, its headlight and the global ambient colour from on-screen menus, one
/// shown at a time at the top left of the window, with a gizmo at the light being edited. Main thread only.
class TLightsEditor {
public:
    TLightsEditor();
    TLightsEditor(const TLightsEditor&) = delete;
    TLightsEditor& operator=(const TLightsEditor&) = delete;
    ~TLightsEditor();

    bool IsOpen() const { return FViewport != nullptr; }
    /// Nothing when it edits this viewport already. The menus go below a toolbar of that height, in units.
    void Open(TTarnViewport& viewport, TTarnWindow& window, float toolbarHeight);
    void Close();

    /// The main menu's check item, which shows whether the editor is open; null until the menu is made.
    TMenuItemChecked* MenuItem = nullptr;

    // For the menus.

    TTarnViewport& Viewport() const { return *FViewport; }
    TTarnWindow& Window() const { return *FWindow; }
    float ToolbarHeight() const { return FToolbarHeight; }
    TLightsMenu* LightsMenu() const { return FLightsMenu.get(); }

    /// Shows the menu in place of the on-screen menu that the window shows, or in front of all when it shows none.
    /// Null removes it.
    void SetCurrentMenu(TTarnOnScreenMenu* menu);
    /// The first on-screen menu of the window; null when none is shown.
    TTarnOnScreenMenu* CurrentMenu() const;

    /// The viewport's world grown by its size on every side: where a light may be moved.
    TBox3D ViewportLargerBox() const;
    /// Asks for a direction: three numbers, or "c" for that of the camera. False when cancelled or not read.
    bool MessageInputQueryDirection(std::string_view title, TVector3& value);

    /// The gizmo is shown at a light's location in world coordinates, or hidden. Null while the editor is closed.
    void ShowGizmo(const TVector3& location);
    void HideGizmo();
    TTarnScene* Gizmo() const { return FGizmo.get(); }

private:
    void InitializeGizmo();

    TTarnViewport* FViewport = nullptr;
    TTarnWindow* FWindow = nullptr;
    float FToolbarHeight = 0;
    std::unique_ptr<TLightsMenu> FLightsMenu;
    std::unique_ptr<TTarnScene> FGizmo;
};

} // namespace tarn
