/*
 * Builds the on-screen menu for the shadows of one light and writes each change straight to the
 * light or to its shadow map. The controls start from the light's present values, and a shadow map
 * node is made only when a slider first departs from the values in effect. Update refreshes the
 * projection label through a virtual method, to which the spot and directional menus add lines of
 * their own. AfterCreate has to be called once the menu is fully constructed, because it uses that
 * virtual method.
 */
#include "viewer/ShadowSettings.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "ui/controls/Label.h"
#include "ui/text/Clipboard.h"
#include "viewer/LightsEditor.h"
#include "window/Messages.h"
#include "x3d/nodes/lighting/AbstractDirectionalLightNode.h"
#include "x3d/nodes/lighting/DirectionalLightNode.h"
#include "x3d/nodes/lighting/PointLightNode.h"
#include "x3d/nodes/lighting/SpotLightNode.h"
#include "x3d/nodes/tarnengine/GeneratedShadowMapNode.h"
#include "x3d/nodes/vrml1/Lights_1.h"

#include <bit>

namespace tarn {
namespace {

// What a light without a shadow map of its own gets.
constexpr int DefaultMapSizeExponent = 7;
// The defaults are both the sliders' starting values and what the handlers compare with, so a
// slider left at its default creates no map.
constexpr float DefaultMapBias = 4;
constexpr float DefaultMapScale = 4;

int MapSizeExponent(const TGeneratedShadowMapNode* map)
{
    // A size below 1 has no logarithm: for 0 the line below would give -1.
    if (!map || map->Size() < 1)
        return DefaultMapSizeExponent;
    // The base 2 logarithm, rounded down: 128 is 8 bits wide and gives 7, 100 is 7 bits wide and
    // gives 6.
    return std::bit_width(static_cast<uint32_t>(map->Size())) - 1;
}

/// A toggle that shows `checked`; `autoToggle` inverts it before `onClick`.
TTarnOnScreenMenuItemToggle& AddToggle(TTarnOnScreenMenu& menu, const std::string& caption, bool checked,
                                       bool autoToggle, std::function<void(bool checked)> onClick)
{
    auto& toggle = menu.Create<TTarnOnScreenMenuItemToggle>();
    toggle.SetCaption(caption);
    toggle.SetChecked(checked);
    toggle.AutoToggle = autoToggle;
    // The state is read from the sender at the click: already inverted with AutoToggle, still the
    // old one without it. The cast holds because the handler is only ever set on a toggle.
    toggle.OnClick = [onClick = std::move(onClick)](TTarnUserInterface& sender) {
        onClick(static_cast<TTarnOnScreenMenuItemToggle&>(sender).Checked());
    };
    menu.Add(toggle);
    return toggle;
}

} // namespace

std::string TTarn2ExponentSlider::ValueToStr(int value) const
{
    // 7 reads "128" and 13 reads "8192". The clamp keeps the shift within 64 bits, since a
    // negative or too large count is undefined.
    return std::to_string(uint64_t{1} << std::clamp(value, 0, 62));
}

TShadowsMenu::TShadowsMenu(TLightsEditor& editor, TAbstractPunctualLightNode& light)
    : TLumoOnScreenMenu(editor), Light(light)
{
    AddTitle("Düzenle: " + light.NiceName() + " -> Gölge Ayarları");
    AddTitle("    Shadow Volumes Settings:");
    ShadowVolumesMainToggle = &AddToggle(*this, "        Main (Determines Shadows)", light.ShadowVolumesMain(), true,
                                         [this](bool checked) { Light.SetShadowVolumesMain(checked); });
    ShadowVolumesToggle = &AddToggle(*this, "        Off In Shadows", light.ShadowVolumes(), true,
                                     [this](bool checked) { Light.SetShadowVolumes(checked); });
    AddTitle("    Shadow Maps Settings:");
    // Point lights refuse, so the toggle is inverted only when the light takes the value.
    ShadowsToggle = &AddToggle(*this, "        Enable", light.Shadows(), false, [this](bool) { ClickShadows(); });

    const TGeneratedShadowMapNode* map = light.DefaultShadowMap();
    SliderMapSizeExponent = &Create<TTarn2ExponentSlider>();
    SliderMapSizeExponent->SetFontSize(ItemsFontSize);
    SliderMapSizeExponent->SetHeight(SliderHeight);
    // The range from 4 to 13 stands for map sizes from 16 to 8192.
    SliderMapSizeExponent->SetMin(4);
    SliderMapSizeExponent->SetMax(13);
    // Set before OnChange is assigned, so filling in the first value does not run the handler.
    SliderMapSizeExponent->SetValue(MapSizeExponent(map));
    SliderMapSizeExponent->OnChange = [this](TTarnUserInterface&) {
        const int exponent = SliderMapSizeExponent->Value();
        // Compares exponents, not sizes: a map of size 100 shows as 6, and a slider at 6 leaves it
        // at 100 instead of making it 64. It also keeps an unchanged value from creating a map.
        if (exponent != MapSizeExponent(Light.DefaultShadowMap()))
            ShadowMap().SetSize(int32_t{1} << exponent);
    };
    Add("        Map Size", SliderMapSizeExponent);

    SliderMapBias = &MenuFloatSlider(*this, 0, 10, map ? map->Bias() : DefaultMapBias, [this](float value) {
        const TGeneratedShadowMapNode* current = Light.DefaultShadowMap();
        // The same rule as for the size: ShadowMap() may create a node, so it is called only for a
        // value that differs from the one in effect.
        if (value != (current ? current->Bias() : DefaultMapBias))
            ShadowMap().SetBias(value);
    });
    Add("        Map Bias (adjust to polygons slope)", SliderMapBias);
    SliderMapScale = &MenuFloatSlider(*this, 0, 10, map ? map->Scale() : DefaultMapScale, [this](float value) {
        const TGeneratedShadowMapNode* current = Light.DefaultShadowMap();
        if (value != (current ? current->Scale() : DefaultMapScale))
            ShadowMap().SetScale(value);
    });
    Add("        Map Scale (adjust to polygons slope)", SliderMapScale);

    Add("        Recalculate Projection Parameters", [this](TTarnUserInterface&) { RecalculateProjection(); });
    CurrentProjectionLabel = &Create<TTarnLabel>();
    CurrentProjectionLabel->SetColor({0.7f, 0.7f, 0.7f, 1});
    CurrentProjectionLabel->SetFontSize(ItemsFontSize);
    Add(*CurrentProjectionLabel);
    Add("        Copy \"Current projection for shadow maps\" as X3D to clipboard",
        [this](TTarnUserInterface&) { CopyProjection(); });
}

void TShadowsMenu::AfterCreate()
{
    // Kept out of the constructor because a virtual call from there would reach the base version,
    // before a derived menu has bound its own Light. The way back is added here so that it comes
    // after the other items.
    Add("Geri", [this](TTarnUserInterface&) { ClickBack(); });
    UpdateCurrentProjectionLabel(*CurrentProjectionLabel);
}

void TShadowsMenu::ClickBack()
{
    Editor.SetCurrentMenu(ParentLightMenu);
}

void TShadowsMenu::Update(float secondsPassed, bool& handleInput)
{
    TLumoOnScreenMenu::Update(secondsPassed, handleInput);
    // Passed on from here because the light's own menu is not the current one while this menu is
    // shown.
    if (ParentLightMenu)
        ParentLightMenu->FollowLightLocation();
    // The projection can change without a click in this menu, for example when the shadow map is
    // next prepared after RecalculateProjection, so the label is checked on each update.
    UpdateCurrentProjectionLabel(*CurrentProjectionLabel);
}

TGeneratedShadowMapNode& TShadowsMenu::ShadowMap()
{
    // Makes the map on first use and gives it to the light, which keeps it alive, so the returned
    // reference outlasts the local pointer. Base URL and scene are set before the light receives
    // it.
    if (!Light.DefaultShadowMap()) {
        auto map = MakeNode<TGeneratedShadowMapNode>({}, Light.BaseUrl());
        map->SetScene(Light.Scene());
        Light.SetDefaultShadowMap(map);
    }
    return *Light.DefaultShadowMap();
}

bool TShadowsMenu::IsPointLight() const
{
    // VRML 1.0 has a point light class of its own, so both have to be tested.
    return dynamic_cast<const TPointLightNode*>(&Light) || dynamic_cast<const TPointLightNode_1*>(&Light);
}

void TShadowsMenu::ShowPointLightMessage()
{
    MessageOK(Editor.Window(), "Shadow maps on point lights are not supported yet. They work on other lights (spot and "
                               "directional).");
}

void TShadowsMenu::ClickShadows()
{
    if (IsPointLight()) {
        ShowPointLightMessage();
        return;
    }
    // This toggle has no AutoToggle, so it is inverted by hand, after point lights have been
    // turned away. The light then takes the toggle's new state, which keeps the two in step.
    ShadowsToggle->SetChecked(!ShadowsToggle->Checked());
    Light.SetShadows(ShadowsToggle->Checked());
}

void TShadowsMenu::RecalculateProjection()
{
    if (IsPointLight()) {
        ShowPointLightMessage();
        return;
    }
    // With zeros the shadow map's next preparation works the projection out again from the scene.
    const bool shadows = Light.Shadows();
    // Shadows stay off while the values are cleared and then return to what they were, so a light
    // that had them disabled does not end up with them enabled.
    Light.SetShadows(false);
    Light.SetProjectionNear(0);
    Light.SetProjectionFar(0);
    // This node type has two more projection values to clear.
    if (auto* directional = dynamic_cast<TDirectionalLightNode*>(&Light)) {
        directional->SetProjectionLocation({});
        directional->SetProjectionRectangle({});
    }
    Light.SetShadows(shadows);
}

void TShadowsMenu::CopyProjection()
{
    // Takes the text as the label shows it, so near and far have two decimals. The heading starts
    // with #, a comment in the classic encoding of X3D.
    Clipboard().SetAsText(CurrentProjectionLabel->Caption());
}

void TShadowsMenu::ProjectionLines(TTarnLabel& label, std::vector<std::string> more) const
{
    // Always with a dot, since the lines are X3D.
    std::vector<std::string> lines{"        # Current projection for shadow maps",
                                   FormatDot("          projectionNear {:.2f}", Light.ProjectionNear()),
                                   FormatDot("          projectionFar  {:.2f}", Light.ProjectionFar())};
    std::ranges::move(more, std::back_inserter(lines));
    // Called on each update, so the label is written only when a line differs.
    if (label.Text() != lines)
        label.SetText(lines);
}

void TShadowsMenu::UpdateCurrentProjectionLabel(TTarnLabel& label)
{
    ProjectionLines(label, {});
}

// Light hides the base member of the same name. Both refer to the same node, but this one has the
// type that offers the projection angle.
TSpotLightShadowsMenu::TSpotLightShadowsMenu(TLightsEditor& editor, TSpotLightNode& light)
    : TShadowsMenu(editor, light), Light(light)
{}

void TSpotLightShadowsMenu::UpdateCurrentProjectionLabel(TTarnLabel& label)
{
    ProjectionLines(label, {FormatDot("          projectionAngle {:.2f}", Light.EffectiveProjectionAngle())});
}

// Here too a second reference to the same node keeps its type, for the projection's location and
// rectangle.
TDirectionalLightShadowsMenu::TDirectionalLightShadowsMenu(TLightsEditor& editor, TAbstractDirectionalLightNode& light)
    : TShadowsMenu(editor, light), Light(light)
{}

void TDirectionalLightShadowsMenu::UpdateCurrentProjectionLabel(TTarnLabel& label)
{
    const TVector4 rectangle = Light.ProjectionRectangle();
    ProjectionLines(label, {"          projectionLocation " + Light.ProjectionLocation().ToString(),
                            FormatDot("          projectionRectangle {:.2f} {:.2f} {:.2f} {:.2f}", rectangle.X,
                                      rectangle.Y, rectangle.Z, rectangle.W)});
}

} // namespace tarn
