#pragma once

#include "base/component/Observer.h"
#include "viewer/CommandLine.h"

#include <memory>
#include <optional>
#include <string>

namespace tarn {

class TAbstractViewpointNode;
class TMenuItemViewpoint;
class TMenuViewpoints;
class TTarnViewport;
class TViewer;

/// The viewpoints of the model shown: their sub-menu, which follows the scene, the jumps between them, and the
/// viewpoint that the command line asks the first model to start from.
class TViewerViewpoints {
public:
    explicit TViewerViewpoints(TViewer& viewer);
    TViewerViewpoints(const TViewerViewpoints&) = delete;
    TViewerViewpoints& operator=(const TViewerViewpoints&) = delete;
    ~TViewerViewpoints();

    /// For the main menu, which owns it. Made for the scene shown.
    std::unique_ptr<TMenuViewpoints> CreateMenu();
    /// Null until the main menu is made.
    TMenuViewpoints* Menu() const;

    /// Rebuilds the menu for the main scene, or for no scene while one model makes way for another, and checks the
    /// bound viewpoint.
    void Recalculate(bool forScene = true);

    /// Before a model loads: the viewpoint it binds first is the command line's choice, if `useCommandLine` and that
    /// was not used yet, or else its first.
    void SetInitialViewpoint(bool useCommandLine);
    /// After that model loaded: when the choice names none of its viewpoints, says so with those it has, and starts
    /// from its first. The text stays for MissingViewpoint().
    void CheckInitialViewpoint();
    /// What CheckInitialViewpoint said of the choice that names no viewpoint; empty when it named one.
    const std::string& MissingViewpoint() const { return FMissing; }

    /// Glides the viewport's camera back to the viewpoint when it is the bound one, and binds it otherwise.
    void JumpToViewpoint(TTarnViewport& viewport, TAbstractViewpointNode& viewpoint);
    /// On the main viewport; nothing for null.
    void JumpToItem(const TMenuItemViewpoint* item);

private:
    void ViewpointsChanged(TTarnComponent&) { Recalculate(); }
    void BoundViewpointChanged(TTarnComponent&);

    TViewer& FViewer;
    TObserver<TMenuViewpoints> FMenu;
    /// The command line's choice while the model that it is for loads.
    std::optional<TViewpointChoice> FAsked;
    std::string FMissing;
};

} // namespace tarn
