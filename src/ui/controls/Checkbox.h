/*
 * Declares a checkbox that keeps its box size, colours, font and tooltip in its child controls:
 * getters read the square or the label, and setters write to them. The caption and the checked
 * state are also held in fields, so each must change through its setter, which updates the child
 * too.
 */
#pragma once

#include "ui/controls/Label.h"
#include "ui/controls/RectangleControl.h"

namespace tarn {

/// A square with a caption. A click, Space or Enter toggles it.
class TTarnCheckbox : public TTarnUserInterface {
    TARN_COMPONENT

    TTarnCheckbox();

    /// Called when the user has toggled it.
    TUiNotifyEvent OnChange;

    bool Checked() const { return FChecked; }
    void SetChecked(bool value);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    bool CaptionTranslate = true;
    /// Between the square and the caption.
    float CaptionMargin() const { return FCaptionMargin; }
    void SetCaptionMargin(float value);

    float CheckboxSize() const { return FSquare.Width(); }
    void SetCheckboxSize(float value);
    const TTarnColor& CheckboxColor() const { return FSquare.Color(); }
    void SetCheckboxColor(const TTarnColor& value);

    bool AutoSize() const { return FAutoSize; }
    // Reports a rectangle change because AutoSize decides whether PreferredSize follows the
    // content.
    void SetAutoSize(bool value) { Change(FAutoSize, value, chRectangle); }

    // These are the caption's.

    const TTarnColor& TextColor() const { return FLabel.Color(); }
    void SetTextColor(const TTarnColor& value) { FLabel.SetColor(value); }
    float FontSize() const { return FLabel.FontSize(); }
    void SetFontSize(float value) { FLabel.SetFontSize(value); }
    TTarnAbstractFont* CustomFont() const { return FLabel.CustomFont(); }
    void SetCustomFont(TTarnAbstractFont* font) { FLabel.SetCustomFont(font); }
    const std::string& Tooltip() const { return FLabel.Tooltip; }
    void SetTooltip(std::string value) { FLabel.Tooltip = std::move(value); }

    bool Press(const TInputPressRelease& event) override;
    bool Release(const TInputPressRelease& event) override;
    TEditorResize EditorAllowResize() const override;
    std::string GetInternalText() const override { return FCaption; }
    // Goes through SetCaption so that the label gets the text as well.
    void SetInternalText(const std::string& text) override { SetCaption(text); }
    void TranslateProperties(const TTranslatePropertyEvent& translate) override;

protected:
    // Called from Release, after FChecked has its new value.
    virtual void DoChange();
    void PreferredSize(float& width, float& height) override;

private:
    void PlaceLabel();

    /// Exists while the checkbox is pressed.
    TTarnRectangleControl& FPressedBackground;
    // CheckboxSize and CheckboxColor are read from here, so the pressed background must be given
    // the same values.
    TTarnRectangleControl& FSquare;
    TTarnLabel& FLabel;

    std::string FCaption;
    float FCaptionMargin = 10;
    // Goes together with the square's image, tiSquareChecked or tiSquareEmpty.
    bool FChecked = false;
    bool FAutoSize = true;
};

} // namespace tarn
