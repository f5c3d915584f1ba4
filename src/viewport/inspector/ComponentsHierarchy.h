#pragma once

#include "ui/text/UserInterfaceFont.h"

#include <memory>
#include <vector>

namespace tarn {

class TTarnButton;
class TTarnComponentFactory;
class TTarnTransform;

/// One line of small text, drawn at its left edge, without the layout of a label.
class TSimpleLabel : public TTarnUserInterfaceFont {
    TARN_COMPONENT

    std::string Caption;
    TTarnColor Color{0, 0, 0, 1};

    void Render() override;

protected:
    void PreferredSize(float& width, float& height) override;
};

/// The lines of the tree in front of a hierarchy row, one column for each level of depth.
class THierarchyRowLevelDisplay : public TTarnUserInterface {
    TARN_COMPONENT

    uint32_t PreviousLevel = 0;
    uint32_t Level = 0;

    /// Measured from the first row before the rows are drawn; in container pixels.
    static inline float LevelWidth = 0;
    static inline float RowHeight = 0;

    void Render() override;

protected:
    void PreferredSize(float& width, float& height) override;
};

/// The tree of controls, transforms, behaviors and non-visual components below Root, or of the whole container, as
/// rows of buttons. Clicking a row selects what it stands for.
class TTarnComponentsHierarchy : public TTarnUserInterface {
    TARN_COMPONENT

    TTarnComponentsHierarchy();
    ~TTarnComponentsHierarchy() override;

    TTarnComponent* Root() const { return FRoot; }
    void SetRoot(TTarnComponent* root);
    /// Without Root, lists every control of the container.
    bool ShowEverythingIfRootUnset() const { return FShowEverythingIfRootUnset; }
    void SetShowEverythingIfRootUnset(bool value);

    TTarnComponent* SelectedComponent() const { return FSelectedComponent; }
    void SetSelectedComponent(TTarnComponent* component);
    /// Called after the selection changed, and when a row is clicked, with the row's component already selected.
    std::function<void(TTarnComponent* selected)> OnSelect;

    /// Never listed: the inspector and its panels.
    std::vector<const TTarnComponent*> Hidden;

    /// How many rows there are now.
    size_t RowsCount() const { return FRows.size(); }
    /// The caption of the row, and what it stands for.
    std::string RowCaption(size_t index) const;
    TTarnComponent* RowComponent(size_t index) const;
    TTarnButton& RowButton(size_t index) const;

    void Update(float secondsPassed, bool& handleInput) override;
    void Resize() override;
    void BeforeRender() override;

    /// The panel's own controls.
    TTarnComponent& Design() { return *FDesign; }

private:
    struct TEntry;
    struct TRow;

    bool Selectable(const TTarnComponent& component) const;
    void AddControl(std::vector<TEntry>& entries, TTarnUserInterface& control, uint32_t depth) const;
    void AddTransform(std::vector<TEntry>& entries, TTarnTransform& transform, uint32_t depth) const;
    void AddComponent(std::vector<TEntry>& entries, TTarnComponent& component, uint32_t depth) const;
    void AddNonVisual(std::vector<TEntry>& entries, TTarnComponent& owner, uint32_t depth) const;
    void Rebuild();
    void ShowRow(TRow& row, const TEntry& entry, uint32_t previousDepth);
    void ShowSelection();
    float RowWidth() const;

    std::unique_ptr<TTarnComponent> FDesign;
    std::unique_ptr<TTarnComponentFactory> FRowFactory;
    TTarnUserInterface* FRowParent = nullptr;
    std::vector<std::unique_ptr<TRow>> FRows;
    std::vector<TEntry> FEntries;
    TObserver<TTarnComponent> FRoot;
    TObserver<TTarnComponent> FSelectedComponent;
    bool FShowEverythingIfRootUnset = false;
};

} // namespace tarn
