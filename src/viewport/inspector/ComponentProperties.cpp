/*
 * Shows the readable properties of one component as rows made from a template in the inspector's
 * design. A new selection throws the rows away and builds them again, while Update only has the
 * existing rows read their values again. Each row observes its component, and shows nothing new
 * once that is gone. A checkbox writes its state straight to the property and then has the row
 * read it back.
 */
#include "viewport/inspector/ComponentProperties.h"

#include "base/Log.h"
#include "base/component/ComponentClass.h"
#include "base/component/ComponentFactory.h"
#include "base/component/Property.h"
#include "ui/controls/Checkbox.h"
#include "ui/controls/Edit.h"
#include "ui/controls/Label.h"
#include "ui/controls/ScrollView.h"
#include "ui/text/UIFont.h"
#include "viewport/InspectorDesigns.h"

namespace tarn {

const TComponentClass& TPropertyDisplay::StaticClass()
{
    static const auto description = DescribeComponent<TPropertyDisplay, TTarnComponent>();
    return description;
}

void TPropertyDisplay::ShowValue()
{
    if (!PropObject)
        return;
    const std::optional<TPropertyText> text = PropertyGet(*PropObject, *PropInfo);
    if (!text) {
        WritelnWarning("Cannot read property name/value, but it was possible to read it earlier");
        return;
    }
    const bool isDefault = PropertyHasDefaultValue(*PropObject, *PropInfo, true);
    // RebuildRows gives a row either a checkbox or an edit, so a null checkbox means that
    // EditValue is set.
    if (CheckboxValue) {
        CheckboxValue->SetChecked(PropertyGetBoolean(*PropObject, *PropInfo));
        CheckboxValue->SetCheckboxColor(isDefault ? TTarnColor{0, 0, 0, 1} : TTarnColor{0, 0, 1, 1});
    } else {
        EditValue->SetText(text->Value);
        EditValue->SetFocusedColor(isDefault ? TTarnColor{0, 0, 0, 1} : TTarnColor{0, 0, 1, 1});
        EditValue->SetUnfocusedColor(isDefault ? TTarnColor{0.25f, 0.25f, 0.25f, 1} : TTarnColor{0.25f, 0.25f, 1, 1});
    }
}

const TComponentClass& TTarnComponentProperties::StaticClass()
{
    using T = TTarnComponentProperties;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        Property<&T::SelectedComponent, &T::SetSelectedComponent>("SelectedComponent"),
    });
    return description;
}

TTarnComponentProperties::TTarnComponentProperties() : FDesign(std::make_unique<TTarnComponent>())
{
    // When the selected component is freed, its rows and header go at once instead of at the next
    // selection.
    FSelectedComponent.OnFreeNotification = Bind<&TTarnComponentProperties::SelectedFreed>(this);
    auto& root =
        dynamic_cast<TTarnUserInterface&>(StringToComponent(InspectorDesigns["InspectorProperties.json"], *FDesign));
    InsertFront(root);
    FHeader = &FDesign->FindRequiredComponent<TTarnLabel>("LabelPropertiesHeader");
    FScroll = &FDesign->FindRequiredComponent<TTarnScrollView>("ScrollProperties");
    FRowParent = &FDesign->FindRequiredComponent<TTarnUserInterface>("PropertyRowParent");
    auto& rowTemplate = FDesign->FindRequiredComponent<TTarnUserInterface>("PropertyRowTemplate");
    FRowFactory = std::make_unique<TTarnComponentFactory>();
    FRowFactory->LoadFromComponent(rowTemplate);
    rowTemplate.Free();
}

TTarnComponentProperties::~TTarnComponentProperties()
{
    BeginDestruction();
    // The controls belong to FDesign, which is destroyed after this body, so the panel lets go of
    // them first.
    ClearControls();
}

void TTarnComponentProperties::SelectedFreed(TTarnComponent&)
{
    SetSelectedComponent(nullptr);
}

void TTarnComponentProperties::SetSelectedComponent(TTarnComponent* component)
{
    // A null selection with rows still there goes on: the observer may already be null when
    // SelectedFreed asks for null, and the rows of the freed component must still be cleared.
    if (component == FSelectedComponent && (component || FRows.empty()))
        return;
    FSelectedComponent = component;
    const std::string header =
        component ? "Properties - " + component->Name() + " (" + std::string(component->ClassName()) + ")"
                  : "Properties";
    FHeader->SetCaption(header);
    // The header is as wide as the panel, which may cut a long name off: it shows whole by the pointer.
    FHeader->Tooltip = header;
    FScroll->SetScroll(0);
    RebuildRows();
}

float TTarnComponentProperties::RowWidth() const
{
    // Leaves 20 units of the width free and does not go below zero: a panel 300 wide gives 280,
    // one 15 wide gives 0.
    return std::max(0.0f, EffectiveWidthForChildren() - 20);
}

void TTarnComponentProperties::RebuildRows()
{
    for (TPropertyDisplay* row : FRows)
        row->Free();
    FRows.clear();
    // Makes the next Update refresh the values without waiting out the rest of the half second.
    TimeToUpdatePropertiesValues = 0;
    if (!FSelectedComponent)
        return;

    for (const TPropInfo& property : FSelectedComponent->Class().Properties()) {
        if (property.Name == "Name" && FSelectedComponent->IsSubComponent())
            continue;
        const std::optional<TPropertyText> text = PropertyGet(*FSelectedComponent, property);
        if (!text)
            continue;
        auto& display = Create<TPropertyDisplay>();
        display.PropObject = FSelectedComponent.Get();
        display.PropInfo = &property;
        display.Ui = &dynamic_cast<TTarnUserInterface&>(FRowFactory->ComponentLoad(display));
        display.Ui->SetCulling(true);
        display.Ui->SetWidth(RowWidth());
        display.LabelName = &display.FindRequiredComponent<TTarnLabel>("PropName");
        display.LabelName->SetCaption(text->Name);
        // The value takes the right half of a row, which may cut a long name off: it shows whole by the pointer.
        display.LabelName->Tooltip = text->Name;
        auto& edit = display.FindRequiredComponent<TTarnEdit>("PropValue");
        auto& checkboxParent = display.FindRequiredComponent<TTarnUserInterface>("PropValueCheckboxParent");
        // A row is loaded with both an edit and a checkbox; the one that does not fit the kind of
        // the property is freed, so exactly one of the two pointers is set.
        if (property.Kind == TPropertyKind::Boolean) {
            edit.Free();
            display.CheckboxValue = &display.FindRequiredComponent<TTarnCheckbox>("PropValueCheckbox");
            TPropertyDisplay* displayPointer = &display;
            display.CheckboxValue->OnChange = [displayPointer](TTarnUserInterface&) {
                if (displayPointer->PropObject)
                    PropertySetBoolean(*displayPointer->PropObject, *displayPointer->PropInfo,
                                       displayPointer->CheckboxValue->Checked());
                // Reads the value back, so the box shows what the property really holds, and its
                // colour follows when the value reaches or leaves the default.
                displayPointer->ShowValue();
            };
        } else {
            checkboxParent.Free();
            display.EditValue = &edit;
        }
        ForceFallbackLook(*display.Ui);
        // Filled before it joins the panel, so the row does not appear there with the template's
        // value.
        display.ShowValue();
        FRowParent->InsertFront(*display.Ui);
        FRows.push_back(&display);
    }
}

void TTarnComponentProperties::Update(float secondsPassed, bool& handleInput)
{
    TTarnUserInterface::Update(secondsPassed, handleInput);
    TimeToUpdatePropertiesValues -= secondsPassed;
    if (TimeToUpdatePropertiesValues > 0)
        return;
    // Set afresh, not added to, so time past the limit is not carried over: with frames of 0.2 s
    // the count runs 0.5, 0.3, 0.1, -0.1 and the third frame refreshes.
    TimeToUpdatePropertiesValues = 0.5;
    for (TPropertyDisplay* row : FRows)
        row->ShowValue();
}

void TTarnComponentProperties::Resize()
{
    TTarnUserInterface::Resize();
    for (TPropertyDisplay* row : FRows)
        row->Ui->SetWidth(RowWidth());
}

} // namespace tarn
