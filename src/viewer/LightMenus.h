#pragma once

#include "math/Box.h"
#include "ui/controls/Sliders.h"
#include "ui/menu/OnScreenMenu.h"

#include <array>
#include <functional>
#include <memory>

// The on-screen menus of the lights editor. Each writes what the user changes straight into the nodes, as events, so
// that the scene shows it at once; nothing is saved.

namespace tarn {

class TAbstractDirectionalLightNode;
class TAbstractLightNode;
class TAbstractPositionalLightNode;
class TAbstractPunctualLightNode;
class THeadLightMenu;
class TLightMenu;
class TLightsEditor;
class TShadowsMenu;
class TSpotLightNode;
class TSpotLightNode_1;
class TTarnScene;
class TX3DNode;

/// The look that the editor's menus share, at the top left of the window below the toolbar.
class TLumoOnScreenMenu : public TTarnOnScreenMenu {
public:
    /// Smaller than the theme's, so that the longest menu, of a spot light, fits a window of the default size on a
    /// small screen, above the status text.
    static constexpr float ItemsFontSize = 16;
    static constexpr float SliderHeight = 22;

    explicit TLumoOnScreenMenu(TLightsEditor& editor);

    /// A line that the keys skip.
    void AddTitle(const std::string& caption);

protected:
    TLightsEditor& Editor;
};

/// Three sliders for the X, Y and Z of one vector, owned by the menu that shows them.
class TMenuVector3Sliders {
public:
    /// Axis i ranges over the box on that axis.
    TMenuVector3Sliders(TTarnComponent& owner, const TBox3D& range, const TVector3& value);
    TMenuVector3Sliders(TTarnComponent& owner, float min, float max, const TVector3& value);

    /// Three items captioned by the base title, a space and the axis title; only the axis title for no base title.
    void AddToMenu(TTarnOnScreenMenu& menu, std::string_view baseTitle, const std::array<std::string_view, 3>& axes);

    TVector3 Value() const;
    void SetValue(const TVector3& value);

    /// After the user changes any of the three.
    std::function<void()> OnChange;

    std::array<TTarnFloatSlider*, 3> Floats{};
};

/// Lists the scene's lights, then the global ambient colour, the headlight and closing.
class TLightsMenu : public TLumoOnScreenMenu {
public:
    /// Reads the lights of the scene now, each once, in the order of its graph.
    TLightsMenu(TLightsEditor& editor, TTarnScene& scene);
    ~TLightsMenu() override;

    /// Stops watching the nodes and frees the menus of the light and the headlight.
    void ClearLights();

    std::vector<TAbstractLightNode*> Lights;
    std::unique_ptr<TMenuVector3Sliders> AmbientColorSlider;
    TAbstractLightNode* Headlight = nullptr;
    std::unique_ptr<TLightMenu> LightMenu;
    std::unique_ptr<THeadLightMenu> HeadLightMenu;

private:
    void OpenLightMenu(size_t index);
    void OpenHeadLightMenu();
    void Watch(TX3DNode& node);
    void Unwatch(TX3DNode& node);
    void WatchedNodeDestroyed(TX3DNode& node);
};

/// The menu of one light; the descendants add the items of their kinds of light.
class TLightMenu : public TLumoOnScreenMenu {
public:
    TLightMenu(TLightsEditor& editor, TAbstractLightNode& light);

    /// Appends the last item, which leads back to the lights.
    void AfterCreate();
    virtual void ClickBack();

    TAbstractLightNode& Light;
    std::unique_ptr<TMenuVector3Sliders> ColorSlider;
    TTarnFloatSlider* IntensitySlider = nullptr;
    TTarnFloatSlider* AmbientIntensitySlider = nullptr;
    TTarnOnScreenMenuItemToggle* OnToggle = nullptr;
};

/// Of a light that has a location or a direction: the gizmo shows where it is, and follows it.
class TPunctualLightMenu : public TLightMenu {
public:
    TPunctualLightMenu(TLightsEditor& editor, TAbstractPunctualLightNode& light);
    ~TPunctualLightMenu() override;

    void ClickBack() override;
    void Update(float secondsPassed, bool& handleInput) override;
    /// Takes the light's present location into the sliders and the gizmo, when it moved by itself.
    void FollowLightLocation();

    TAbstractPunctualLightNode& Light;
    std::unique_ptr<TMenuVector3Sliders> LocationSlider;

protected:
    /// Asks for a new direction of the light, in world coordinates.
    void ChangeDirection();

private:
    void OpenShadowsMenu();

    std::vector<std::unique_ptr<TShadowsMenu>> FShadowsMenus;
};

class TPositionalLightMenu : public TPunctualLightMenu {
public:
    TPositionalLightMenu(TLightsEditor& editor, TAbstractPositionalLightNode& light);

    TAbstractPositionalLightNode& Light;
    std::unique_ptr<TMenuVector3Sliders> AttenuationSlider;
};

/// Of the VRML 1.0 spot light.
class TSpot1LightMenu : public TPositionalLightMenu {
public:
    TSpot1LightMenu(TLightsEditor& editor, TSpotLightNode_1& light);

    TSpotLightNode_1& Light;
    TTarnFloatSlider* CutOffAngleSlider = nullptr;
    TTarnFloatSlider* DropOffRateSlider = nullptr;
};

class TSpotLightMenu : public TPositionalLightMenu {
public:
    TSpotLightMenu(TLightsEditor& editor, TSpotLightNode& light);

    TSpotLightNode& Light;
    TTarnFloatSlider* CutOffAngleSlider = nullptr;
    TTarnFloatSlider* BeamWidthSlider = nullptr;
};

class TDirectionalLightMenu : public TPunctualLightMenu {
public:
    TDirectionalLightMenu(TLightsEditor& editor, TAbstractDirectionalLightNode& light);

    TAbstractDirectionalLightNode& Light;
};

/// Of the viewport's headlight.
class THeadLightMenu : public TLumoOnScreenMenu {
public:
    THeadLightMenu(TLightsEditor& editor, TAbstractLightNode& headlight);

    TAbstractLightNode& Headlight;
    TTarnFloatSlider* AmbientIntensitySlider = nullptr;
    std::unique_ptr<TMenuVector3Sliders> ColorSlider;
    TTarnFloatSlider* IntensitySlider = nullptr;
    std::unique_ptr<TMenuVector3Sliders> AttenuationSlider;
};

/// A slider owned by the menu, already in the range and at the value, calling `onChange` after the user's changes.
TTarnFloatSlider& MenuFloatSlider(TTarnComponent& owner, float min, float max, float value,
                                  std::function<void(float)> onChange);

} // namespace tarn
