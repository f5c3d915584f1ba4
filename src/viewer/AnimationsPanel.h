#pragma once

#include "viewer/NamedAnimationsUi.h"

#include <memory>

namespace tarn {

class TViewer;

/// The viewer's panel of the named animations, at the top left below the toolbar. Each model gets a panel of its
/// own; whether it shows and how it plays stay as the user left them.
class TAnimationsPanel {
public:
    explicit TAnimationsPanel(TViewer& viewer);

    /// Replaces the panel by one for the main scene, or by an empty one while one model makes way for another.
    void Refresh(bool forScene = true);

    /// Null before the first model.
    TNamedAnimationsUi* Panel() const { return FPanel.get(); }

    /// Hidden until the user shows it.
    bool Shown() const;
    void SetShown(bool value);
    /// Shows or hides it, with the menu item and the toolbar button.
    void Toggle();

    TNamedAnimationsSettings Settings;

private:
    TViewer& FViewer;
    std::unique_ptr<TNamedAnimationsUi> FPanel;
};

} // namespace tarn
