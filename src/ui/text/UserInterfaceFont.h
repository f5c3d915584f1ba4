#pragma once

#include "ui/UserInterface.h"

namespace tarn {

class TTarnAbstractFont;
class TTarnFontFamily;
class TTarnLabel;

/// Base of the controls that draw text. It chooses and adapts their font, and shows their text tooltip.
class TTarnUserInterfaceFont : public TTarnUserInterface {
    TARN_COMPONENT

    TTarnUserInterfaceFont();
    ~TTarnUserInterfaceFont() override;

    /// Shown beside a resting pointer, unless there is a TooltipControl.
    std::string Tooltip;

    /// The font to measure and print with, in pixels: the custom one, else the container's, else the built-in one,
    /// with the settings below applied. It is good until FontChanged.
    TTarnAbstractFont& Font() const;

    /// Not owned.
    TTarnAbstractFont* CustomFont() const;
    void SetCustomFont(TTarnAbstractFont* font);

    /// In units; 0 keeps the size that the font has.
    float FontSize() const { return FFontSize; }
    void SetFontSize(float value) { ChangeFont(FFontSize, value); }
    float FontScale() const { return FFontScale; }
    void SetFontScale(float value) { ChangeFont(FFontScale, value); }

    /// In pixels.
    uint32_t Outline() const { return FOutline; }
    void SetOutline(uint32_t value) { ChangeFont(FOutline, value); }
    const TTarnColor& OutlineColor() const { return FOutlineColor; }
    void SetOutlineColor(const TTarnColor& value) { ChangeFont(FOutlineColor, value); }
    bool OutlineHighQuality() const { return FOutlineHighQuality; }
    void SetOutlineHighQuality(bool value) { ChangeFont(FOutlineHighQuality, value); }

    /// Copies the custom font, the size and the scale, but not the outline.
    void AssignFont(const TTarnUserInterfaceFont& source);

    void BeforeRender() override;
    void Render() override;
    bool TooltipExists() const override;
    void TooltipRender(const TVector2& tooltipPosition) override;
    void InternalSetTooltipExists(bool value) override;

protected:
    /// An override drops what it has measured, and then calls the inherited one.
    virtual void FontChanged() { VisibleChange(chRectangle); }
    void UIScaleChanged() override;

private:
    template <class T>
    void ChangeFont(T& setting, const T& value)
    {
        if (std::exchange(setting, value) != value)
            FontChanged();
    }

    TTarnAbstractFont& BaseFont() const;
    void AdaptFont(TTarnAbstractFont& base) const;
    void CheckFontChanged();
    void UsedFontChanged(TTarnComponent& font);
    void CreateTooltipPanel();

    TObserver<TTarnAbstractFont> FCustomFont;
    TObserver<TTarnAbstractFont> FLastSeenDefaultFont;
    mutable std::unique_ptr<TTarnFontFamily> FCustomizedFont;
    float FFontSize = 0;
    float FFontScale = 1;
    uint32_t FOutline = 0;
    TTarnColor FOutlineColor = Black;
    bool FOutlineHighQuality = false;

    /// Made when the tooltip first shows. The panel is a top-level control, so that nothing covers or clips it.
    TTarnUserInterface* FTooltipPanel = nullptr;
    TTarnLabel* FTooltipLabel = nullptr;
};

} // namespace tarn
