/*
 * Rebuilds, shows and hides the panel of named animations, keeping the menu item and the toolbar
 * button in step when it is toggled.
 */
#include "viewer/AnimationsPanel.h"

#include "viewer/Viewer.h"
#include "window/menu/MenuItem.h"

namespace tarn {

TAnimationsPanel::TAnimationsPanel(TViewer& viewer) : FViewer(viewer) {}

void TAnimationsPanel::Refresh(bool forScene)
{
    // Read before the old panel is replaced, so that the new one stays shown or hidden as it was.
    // Before the first Refresh it counts as hidden.
    const bool shown = Shown();
    FPanel = std::make_unique<TNamedAnimationsUi>(forScene ? &FViewer.Scene : nullptr, Settings);
    FPanel->SetExists(shown);
    FPanel->Anchor(THorizontalPosition::hpLeft, 10);
    FPanel->Anchor(TVerticalPosition::vpTop, -10 - FViewer.Interface.ToolbarPanel.EffectiveHeight());
    FViewer.Window.Controls().InsertFront(*FPanel);
}

bool TAnimationsPanel::Shown() const
{
    return FPanel && FPanel->Exists();
}

void TAnimationsPanel::SetShown(bool value)
{
    if (FPanel)
        FPanel->SetExists(value);
}

void TAnimationsPanel::Toggle()
{
    SetShown(!Shown());
    if (TMenuItemChecked* item = FViewer.MenuItems.AnimationsPanel)
        item->SetChecked(Shown());
    FViewer.Interface.ButtonAnimations.SetPressed(Shown());
}

} // namespace tarn
