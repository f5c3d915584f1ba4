/*
 * Shows a tree of components as a flat list of buttons, indented by depth. Each update walks the
 * tree again: AddControl, AddTransform and AddComponent append entries in display order, parents
 * before what they contain. Rebuild then brings the number of rows to that of the entries and lets
 * ShowRow change the rows that differ. Rows are matched to entries by position, so a row may stand
 * for another component after the tree changes. A click goes through SetSelectedComponent, which
 * marks the row and tells OnSelect.
 */
#include "viewport/inspector/ComponentsHierarchy.h"

#include "base/component/ComponentClass.h"
#include "base/component/ComponentFactory.h"
#include "base/component/Property.h"
#include "fonts/AbstractFont.h"
#include "glbase/Primitives2D.h"
#include "transform/Behavior.h"
#include "transform/Transform.h"
#include "ui/Container.h"
#include "ui/controls/Button.h"
#include "ui/text/UIFont.h"
#include "viewport/InspectorDesigns.h"
#include "viewport/Viewport.h"

#include <algorithm>

namespace tarn {

const TComponentClass& TSimpleLabel::StaticClass()
{
    static const auto description = DescribeComponent<TSimpleLabel, TTarnUserInterfaceFont>();
    return description;
}

void TSimpleLabel::PreferredSize(float& width, float& height)
{
    width = 10;
    height = Font().Height() + Font().DescenderHeight();
}

void TSimpleLabel::Render()
{
    const TFloatRectangle rect = RenderRect();
    Font().Print(rect.Left, rect.Bottom + 1.5f * Font().DescenderHeight(), Color, Caption);
}

const TComponentClass& THierarchyRowLevelDisplay::StaticClass()
{
    static const auto description = DescribeComponent<THierarchyRowLevelDisplay, TTarnUserInterface>();
    return description;
}

void THierarchyRowLevelDisplay::PreferredSize(float& width, float& height)
{
    // LevelWidth and RowHeight are in real pixels, and a preferred size is in unscaled units: at a
    // UI scale of 2, three levels of 24 pixels ask for a width of 36.
    width = LevelWidth * static_cast<float>(Level) / UIScale();
    height = RowHeight / UIScale();
}

void THierarchyRowLevelDisplay::Render()
{
    const TFloatRectangle rect = RenderRect();
    const float top = rect.Top();
    const float middle = rect.Bottom + rect.Height / 2;
    std::vector<TVector2> lines;
    for (uint32_t i = 0; i < Level; ++i) {
        const float left = rect.Left + static_cast<float>(i) * LevelWidth;
        const float x = left + LevelWidth / 2;
        // Y grows upwards, so a column that the row above has too starts half a row over this
        // row's top, in the middle of that row, and joins its line. With a top at 100 and rows 20
        // high that is 110; a new column starts at 100.
        const float start = i < PreviousLevel ? top + RowHeight / 2 : top;
        if (i + 1 == Level) {
            lines.insert(lines.end(), {{x, start}, {x, middle}, {x, middle}, {left + LevelWidth, middle}});
        } else {
            lines.insert(lines.end(), {{x, start}, {x, rect.Bottom}});
        }
    }
    if (!lines.empty())
        DrawPrimitive2D(TPrimitiveMode::pmLines, lines, {0.5f, 0.5f, 0.5f, 1});
}

/// What one row is to show.
struct TTarnComponentsHierarchy::TEntry {
    // A plain pointer is enough, as the list is filled and used within one Rebuild; a row lives
    // longer and observes its component.
    TTarnComponent* Component = nullptr;
    uint32_t Depth = 0;
    /// The title of a section, which stands for the component that has the section; empty for a component's own row.
    std::string_view Section;
};

/// A row as it is shown, so that an update touches only what changed.
struct TTarnComponentsHierarchy::TRow {
    TTarnButton* Button = nullptr;
    TSimpleLabel* Label = nullptr;
    THierarchyRowLevelDisplay* Levels = nullptr;
    TObserver<TTarnComponent> Component;
    uint32_t Depth = 0;
    uint32_t PreviousDepth = 0;
    // Views one of the string literals of the section titles, so nothing has to own the text.
    std::string_view Section;
    // A copy, so that a later change of the component's name shows up as a difference in ShowRow.
    std::string Name;
    std::string_view ClassName;
};

const TComponentClass& TTarnComponentsHierarchy::StaticClass()
{
    using T = TTarnComponentsHierarchy;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        Property<&T::Root, &T::SetRoot>("Root"),
        Property<&T::ShowEverythingIfRootUnset, &T::SetShowEverythingIfRootUnset>("ShowEverythingIfRootUnset")
            .WithDefault(false),
        Property<&T::SelectedComponent, &T::SetSelectedComponent>("SelectedComponent"),
    });
    return description;
}

TTarnComponentsHierarchy::TTarnComponentsHierarchy() : FDesign(std::make_unique<TTarnComponent>())
{
    auto& root =
        dynamic_cast<TTarnUserInterface&>(StringToComponent(InspectorDesigns["InspectorHierarchy.json"], *FDesign));
    InsertFront(root);
    FRowParent = &FDesign->FindRequiredComponent<TTarnUserInterface>("HierarchyRowParent");
    auto& rowTemplate = FDesign->FindRequiredComponent<TTarnButton>("HierarchyRowTemplate");
    FRowFactory = std::make_unique<TTarnComponentFactory>();
    FRowFactory->LoadFromComponent(rowTemplate);
    rowTemplate.Free();
}

TTarnComponentsHierarchy::~TTarnComponentsHierarchy()
{
    BeginDestruction();
    FRows.clear();
    ClearControls();
}

void TTarnComponentsHierarchy::SetRoot(TTarnComponent* root)
{
    if (root == FRoot)
        return;
    FRoot = root;
    Rebuild();
}

void TTarnComponentsHierarchy::SetShowEverythingIfRootUnset(bool value)
{
    if (std::exchange(FShowEverythingIfRootUnset, value) != value)
        Rebuild();
}

void TTarnComponentsHierarchy::SetSelectedComponent(TTarnComponent* component)
{
    FSelectedComponent = component;
    ShowSelection();
    if (OnSelect)
        OnSelect(component);
}

std::string TTarnComponentsHierarchy::RowCaption(size_t index) const
{
    return FRows.at(index)->Button->Caption();
}

TTarnComponent* TTarnComponentsHierarchy::RowComponent(size_t index) const
{
    return FRows.at(index)->Component;
}

TTarnButton& TTarnComponentsHierarchy::RowButton(size_t index) const
{
    return *FRows.at(index)->Button;
}

// The walks ask this before they go into a child, so a component that is refused keeps what lies
// below it out of the list as well. The panel leaves itself out, or it would list its own rows.
bool TTarnComponentsHierarchy::Selectable(const TTarnComponent& component) const
{
    return !component.IsTransient() && &component != this && std::ranges::find(Hidden, &component) == Hidden.end();
}

void TTarnComponentsHierarchy::AddNonVisual(std::vector<TEntry>& entries, TTarnComponent& owner, uint32_t depth) const
{
    // By index: most components have none, and asking for a list of them would allocate for each.
    const size_t count = owner.NonVisualComponentsCount();
    bool any = false;
    for (size_t i = 0; i < count && !any; ++i)
        any = Selectable(owner.NonVisualComponent(i));
    if (!any)
        return;
    // The section row carries the owner, so a click on it selects the owner. For an owner at depth
    // 1 the callers pass 2: the section stands at 2 and its components at 3.
    entries.push_back({&owner, depth, "Non-Visual Components"});
    for (size_t i = 0; i < count; ++i)
        if (TTarnComponent& component = owner.NonVisualComponent(i); Selectable(component))
            AddComponent(entries, component, depth + 1);
}

void TTarnComponentsHierarchy::AddControl(std::vector<TEntry>& entries, TTarnUserInterface& control,
                                          uint32_t depth) const
{
    entries.push_back({&control, depth});
    AddNonVisual(entries, control, depth + 1);
    for (TTarnUserInterface* child : control.Controls())
        if (Selectable(*child))
            AddControl(entries, *child, depth + 1);
    // The world of a viewport is not among its controls, so it is added here, after them; its root
    // is listed without asking Selectable.
    if (auto* viewport = dynamic_cast<TTarnViewport*>(&control))
        AddTransform(entries, viewport->Items(), depth + 1);
}

void TTarnComponentsHierarchy::AddTransform(std::vector<TEntry>& entries, TTarnTransform& transform,
                                            uint32_t depth) const
{
    entries.push_back({&transform, depth});
    AddNonVisual(entries, transform, depth + 1);
    const auto behaviors = transform.Behaviors();
    if (std::ranges::any_of(behaviors, [&](const TTarnBehavior* b) { return Selectable(*b); })) {
        entries.push_back({&transform, depth + 1, "Behaviors"});
        for (TTarnBehavior* behavior : behaviors)
            if (Selectable(*behavior))
                AddComponent(entries, *behavior, depth + 2);
    }
    for (TTarnTransform* child : transform.Children())
        if (Selectable(*child))
            AddTransform(entries, *child, depth + 1);
}

void TTarnComponentsHierarchy::AddComponent(std::vector<TEntry>& entries, TTarnComponent& component,
                                            uint32_t depth) const
{
    // Non-visual components may list each other; a component is listed once on its own path.
    for (size_t i = entries.size(); i-- > 0 && entries[i].Depth < depth;)
        if (entries[i].Component == &component)
            return;
    entries.push_back({&component, depth});
    for (size_t i = 0; i < component.NonVisualComponentsCount(); ++i)
        if (TTarnComponent& nonVisual = component.NonVisualComponent(i); Selectable(nonVisual))
            AddComponent(entries, nonVisual, depth + 1);
}

float TTarnComponentsHierarchy::RowWidth() const
{
    return std::max(0.0f, EffectiveWidthForChildren() - 20);
}

void TTarnComponentsHierarchy::Rebuild()
{
    // Kept between frames, so that a tree that stays the same costs no allocation.
    std::vector<TEntry>& entries = FEntries;
    entries.clear();
    if (FRoot) {
        if (Selectable(*FRoot)) {
            if (auto* control = dynamic_cast<TTarnUserInterface*>(FRoot.Get()))
                AddControl(entries, *control, 0);
            else if (auto* transform = dynamic_cast<TTarnTransform*>(FRoot.Get()))
                AddTransform(entries, *transform, 0);
            else
                AddComponent(entries, *FRoot, 0);
        }
    } else if (FShowEverythingIfRootUnset && Container()) {
        for (TTarnUserInterface* control : Container()->Controls())
            if (Selectable(*control))
                AddControl(entries, *control, 0);
    }

    while (FRows.size() < entries.size()) {
        auto row = std::make_unique<TRow>();
        row->Button = &dynamic_cast<TTarnButton&>(FRowFactory->ComponentLoad(*FDesign));
        row->Button->SetCulling(true);
        row->Button->SetWidth(RowWidth());
        // The handler keeps the address of the row's record, which stays put when FRows grows
        // because the vector holds pointers. It reads the component at the time of the click,
        // since the row may show another by then.
        TRow* rowPointer = row.get();
        row->Button->OnClick = [this, rowPointer](TTarnUserInterface&) { SetSelectedComponent(rowPointer->Component); };
        row->Label = &row->Button->Create<TSimpleLabel>();
        row->Label->Color = {0.6f, 0.6f, 0.6f, 1};
        row->Label->Anchor(TVerticalPosition::vpMiddle);
        row->Button->InsertFront(*row->Label);
        row->Levels = &row->Button->Create<THierarchyRowLevelDisplay>();
        row->Levels->Anchor(TVerticalPosition::vpMiddle);
        row->Button->InsertFront(*row->Levels);
        ForceFallbackLook(*row->Button);
        FRowParent->InsertFront(*row->Button);
        FRows.push_back(std::move(row));
    }
    while (FRows.size() > entries.size()) {
        // The button goes before its record, as its click handler points at the record.
        FRows.back()->Button->Free();
        FRows.pop_back();
    }

    uint32_t previousDepth = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        ShowRow(*FRows[i], entries[i], previousDepth);
        previousDepth = entries[i].Depth;
    }
    ShowSelection();
}

void TTarnComponentsHierarchy::ShowRow(TRow& row, const TEntry& entry, uint32_t previousDepth)
{
    TTarnComponent& component = *entry.Component;
    // The depth of the row above counts as well, since the lines drawn in this row depend on it.
    // When all is equal the row is left alone, which keeps a rebuild on each update cheap.
    if (row.Component == &component && row.Depth == entry.Depth && row.PreviousDepth == previousDepth &&
        row.Section == entry.Section && row.Name == component.Name() && row.ClassName == component.ClassName())
        return;
    row.Component = &component;
    row.Depth = entry.Depth;
    row.PreviousDepth = previousDepth;
    row.Section = entry.Section;
    row.Name = component.Name();
    row.ClassName = component.ClassName();

    // Four spaces for each level, the same text that BeforeRender measures for LevelWidth; the two
    // must stay in step, or the lines drift from the captions. A name Box at depth 2 becomes eight
    // spaces and Box.
    const std::string caption =
        std::string(4 * entry.Depth, ' ') + (entry.Section.empty() ? row.Name : std::string(entry.Section));
    row.Button->SetCaption(caption);
    row.Label->Caption = entry.Section.empty() ? " (" + std::string(row.ClassName) + ")" : std::string();
    const TTarnAbstractFont& font = row.Button->Font();
    // The class name is a label of its own, placed behind the caption. Text is measured in real
    // pixels and the translation is in unscaled units: a padding of 5 and a width of 90 at a UI
    // scale of 1.5 give 65.
    const float captionWidth = font.TextWidth(row.Name.empty() ? caption : caption + " ");
    row.Label->SetTranslation({row.Button->PaddingHorizontal() + captionWidth / UIScale(), 0});
    // Caption, Level and PreviousLevel are plain fields, so the changes have to be announced by
    // hand. The level display announces its rectangle, since its width follows Level.
    row.Label->VisibleChange({TTarnUserInterfaceChange::chRender});
    row.Levels->PreviousLevel = previousDepth;
    row.Levels->Level = entry.Depth;
    row.Levels->VisibleChange({TTarnUserInterfaceChange::chRectangle});
}

void TTarnComponentsHierarchy::ShowSelection()
{
    // A section row shares its component with the owner's own row, and only the latter is marked.
    // The check for null keeps a row whose component is gone from matching an empty selection.
    for (const auto& row : FRows)
        row->Button->SetPressed(row->Component && row->Component == FSelectedComponent && row->Section.empty());
}

void TTarnComponentsHierarchy::Update(float secondsPassed, bool& handleInput)
{
    TTarnUserInterface::Update(secondsPassed, handleInput);
    Rebuild();
}

void TTarnComponentsHierarchy::BeforeRender()
{
    TTarnUserInterface::BeforeRender();
    if (FRows.empty())
        return;
    const TTarnButton& first = *FRows.front()->Button;
    // These sizes are shared by the level displays and taken from the first row only, so the rows
    // are expected to have one font and height. They must be set before the rows draw their lines
    // with them.
    THierarchyRowLevelDisplay::LevelWidth = first.Font().TextWidth("    ");
    THierarchyRowLevelDisplay::RowHeight = first.EffectiveHeight() * first.UIScale();
}

void TTarnComponentsHierarchy::Resize()
{
    TTarnUserInterface::Resize();
    for (const auto& row : FRows)
        row->Button->SetWidth(RowWidth());
}

} // namespace tarn
