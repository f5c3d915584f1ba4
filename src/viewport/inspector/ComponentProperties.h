#pragma once

#include "ui/UserInterface.h"

#include <memory>
#include <vector>

namespace tarn {

class TTarnCheckbox;
class TTarnComponentFactory;
class TTarnEdit;
class TTarnLabel;
class TTarnScrollView;
struct TPropInfo;

/// One row of the properties panel: the name of a published property and its value. A Boolean can be switched in
/// its checkbox; any other value is shown only.
class TPropertyDisplay : public TTarnComponent {
    TARN_COMPONENT

    TTarnLabel* LabelName = nullptr;
    TTarnEdit* EditValue = nullptr;
    TTarnCheckbox* CheckboxValue = nullptr;
    TObserver<TTarnComponent> PropObject;
    const TPropInfo* PropInfo = nullptr;
    /// The row's root control, owned by this display.
    TTarnUserInterface* Ui = nullptr;

    /// Shows the value as it is now, in blue when it is not the default.
    void ShowValue();
};

/// The published properties of the selected component, refreshed twice a second.
class TTarnComponentProperties : public TTarnUserInterface {
    TARN_COMPONENT

    TTarnComponentProperties();
    ~TTarnComponentProperties() override;

    TTarnComponent* SelectedComponent() const { return FSelectedComponent; }
    void SetSelectedComponent(TTarnComponent* component);

    const std::vector<TPropertyDisplay*>& Rows() const { return FRows; }

    void Update(float secondsPassed, bool& handleInput) override;
    void Resize() override;

    /// The panel's own controls.
    TTarnComponent& Design() { return *FDesign; }

private:
    void SelectedFreed(TTarnComponent&);
    void RebuildRows();
    float RowWidth() const;

    std::unique_ptr<TTarnComponent> FDesign;
    std::unique_ptr<TTarnComponentFactory> FRowFactory;
    TTarnUserInterface* FRowParent = nullptr;
    TTarnScrollView* FScroll = nullptr;
    TTarnLabel* FHeader = nullptr;
    std::vector<TPropertyDisplay*> FRows;
    TObserver<TTarnComponent> FSelectedComponent;
    double TimeToUpdatePropertiesValues = 0;
};

} // namespace tarn
