#pragma once

#include "viewer/LightMenus.h"

namespace tarn {

class TGeneratedShadowMapNode;
class TTarnLabel;

/// An integer slider that shows 2 to the power of its value.
class TTarn2ExponentSlider : public TTarnIntegerSlider {
public:
    std::string ValueToStr(int value) const override;
};

/// The shadow volumes and the shadow map of a punctual light, reached from the light's menu.
class TShadowsMenu : public TLumoOnScreenMenu {
public:
    TShadowsMenu(TLightsEditor& editor, TAbstractPunctualLightNode& light);

    /// Appends the way back and fills the projection label.
    void AfterCreate();
    virtual void ClickBack();
    /// The lines of the projection that the light's shadow map uses now, to read as X3D.
    virtual void UpdateCurrentProjectionLabel(TTarnLabel& label);

    void Update(float secondsPassed, bool& handleInput) override;

    TAbstractPunctualLightNode& Light;
    TTarnOnScreenMenuItemToggle* ShadowsToggle = nullptr;
    TTarnOnScreenMenuItemToggle* ShadowVolumesToggle = nullptr;
    TTarnOnScreenMenuItemToggle* ShadowVolumesMainToggle = nullptr;
    TTarn2ExponentSlider* SliderMapSizeExponent = nullptr;
    TTarnFloatSlider* SliderMapBias = nullptr;
    TTarnFloatSlider* SliderMapScale = nullptr;
    TTarnLabel* CurrentProjectionLabel = nullptr;
    /// Where the way back leads.
    TPunctualLightMenu* ParentLightMenu = nullptr;

protected:
    /// The lines that all lights have.
    void ProjectionLines(TTarnLabel& label, std::vector<std::string> more) const;

private:
    TGeneratedShadowMapNode& ShadowMap();
    bool IsPointLight() const;
    void ShowPointLightMessage();
    void ClickShadows();
    void RecalculateProjection();
    void CopyProjection();
};

class TSpotLightShadowsMenu : public TShadowsMenu {
public:
    TSpotLightShadowsMenu(TLightsEditor& editor, TSpotLightNode& light);
    void UpdateCurrentProjectionLabel(TTarnLabel& label) override;

    TSpotLightNode& Light;
};

class TDirectionalLightShadowsMenu : public TShadowsMenu {
public:
    TDirectionalLightShadowsMenu(TLightsEditor& editor, TAbstractDirectionalLightNode& light);
    void UpdateCurrentProjectionLabel(TTarnLabel& label) override;

    TAbstractDirectionalLightNode& Light;
};

} // namespace tarn
