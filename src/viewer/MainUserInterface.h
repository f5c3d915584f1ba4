#pragma once

#include "base/component/Component.h"
#include "viewer/BesideInspector.h"
#include "viewer/ExtendedStatusText.h"
#include "viewer/NavigationTypes.h"

#include <array>
#include <memory>
#include <vector>

namespace tarn {

class TTarnButton;
class TTarnHorizontalGroup;
class TTarnImageControl;
class TViewer;

/// What stands in front of the viewports: the toolbar from its design, its shorter form at the top right that keeps
/// the warnings button within reach while the toolbar is hidden, the status text, the navigation buttons and the
/// move-speed display. Made before any model and kept for the viewer's life.
class TMainUserInterface {
    TViewer& FViewer;
    /// Owns the components of the design; made before the references into it.
    std::unique_ptr<TTarnComponent> FDesign;
    TTarnUserInterface& FRoot;
    /// Holds the root, so that an open inspector's panels are not blurred by the toolbar beneath them.
    TBesideInspector FFront;

public:
    explicit TMainUserInterface(TViewer& viewer);
    TMainUserInterface(const TMainUserInterface&) = delete;
    TMainUserInterface& operator=(const TMainUserInterface&) = delete;
    ~TMainUserInterface();

    /// The full toolbar and the status text, or the shorter toolbar; neither in a screenshot.
    bool ShowStatus() const;
    void SetShowStatus(bool value);
    void UpdateStatusToolbarVisible();

    /// The warnings button shows the count, and only while there are warnings the user has not read.
    void UpdateButtonWarnings();
    /// Presses the button of the main viewport's way of moving.
    void UpdateNavigationButtons();
    /// Turns the collisions of the scene on or off, and with them the collisions button and, when asked, the menu
    /// item. Turning them on lets the octree that they and picking need be made; turning them off keeps it.
    void SetCollisions(bool value, bool updateMenuItem = true);

    TExtendedStatusText StatusText;
    TTarnUserInterface& ToolbarPanel;
    TTarnUserInterface& ToolbarPanelShorter;
    TTarnHorizontalGroup& ToolbarHorizGroup;
    TTarnHorizontalGroup& ToolbarHorizGroupShorter;
    TTarnButton& ButtonOpen;
    TTarnButton& ButtonCollisions;
    TTarnButton& ButtonScreenshot;
    TTarnButton& ButtonAnimations;
    TTarnButton& ButtonWarnings;
    TTarnButton& ButtonDonate;
    /// By way of moving; none for untNone.
    std::array<std::unique_ptr<TNavigationTypeButton>, 4> NavigationButtons;
    std::unique_ptr<TNavigationUi> NavigationUi;

private:
    /// Those of a size that suits the user-interface scale: those drawn at twice the size from a scale of 1.5 on.
    void AssignImages(bool doubled);
    /// Whether the toolbar leaves room for the donate button beside it.
    bool DonateFits() const;
    /// The toolbar's buttons, to draw them smaller.
    std::vector<TTarnButton*> ToolbarButtons() const;
    void SetToolbarScale(float scale);
    /// Draws the toolbar's buttons as large as the window leaves room for beside the donate button, down to a limit.
    void FitToolbar();
    void EveryFrame();

    std::optional<bool> FImagesDoubled;
    float FToolbarScale = 1;
    /// What the toolbar was last fitted to: the room and the width that it took.
    float FFittedRoom = -1;
    float FFittedWidth = -1;
};

} // namespace tarn
