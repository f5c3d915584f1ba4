/*
 * Builds the menus in which the user picks a light of the scene and changes it while the scene is
 * on screen. The list menu gathers the light nodes, and picking one creates the menu that fits the
 * node's dynamic type and hands it to the editor to show. Sliders start from the node's present
 * values and write back through callbacks that capture the menu. The menus refer to nodes that
 * they do not own, so the list menu watches those nodes and closes the editor when one is
 * destroyed.
 */
#include "viewer/LightMenus.h"

#include "base/text/Format.h"
#include "glbase/RenderContext.h"
#include "renderer/RootTransform.h"
#include "renderer/Scene.h"
#include "viewer/LightsEditor.h"
#include "viewer/ShadowSettings.h"
#include "viewport/Viewport.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/lighting/AbstractDirectionalLightNode.h"
#include "x3d/nodes/lighting/AbstractPositionalLightNode.h"
#include "x3d/nodes/lighting/SpotLightNode.h"
#include "x3d/nodes/vrml1/Lights_1.h"

#include <numbers>

namespace tarn {
namespace {

constexpr float MenuMargin = 20;
constexpr float MenuPadding = 12;
constexpr float MenuSpacing = 3;
constexpr float TitlePadding = 5;
// The widest half angle that the spot light sliders offer, in radians: 90 degrees, about 1.5708.
constexpr float RightAngle = std::numbers::pi_v<float> / 2;
// Keeps the angle sliders just above zero, so that the user cannot close the cone completely.
constexpr float MinAngle = 0.01f;

constexpr std::array<std::string_view, 3> ColorAxes{"Kırmızı", "Yeşil", "Mavi"};
constexpr std::array<std::string_view, 3> LocationAxes{"X", "Y", "Z"};
constexpr std::array<std::string_view, 3> AttenuationAxes{"Sabit", "Doğrusal", "Karesel"};

/// A field that VRML 1.0 nodes change without an event; the scene is told all the same.
void AssignWithoutEvent(TSFFloat& field, float value)
{
    // The value goes in first, so that whatever Changed() sets off already finds the new one.
    field.SetValue(value);
    field.Changed();
}

} // namespace

TTarnFloatSlider& MenuFloatSlider(TTarnComponent& owner, float min, float max, float value,
                                  std::function<void(float)> onChange)
{
    auto& slider = owner.Create<TTarnFloatSlider>();
    slider.SetFontSize(TLumoOnScreenMenu::ItemsFontSize);
    slider.SetHeight(TLumoOnScreenMenu::SliderHeight);
    slider.SetMin(min);
    slider.SetMax(max);
    slider.SetValue(value);
    // Attached only after the range and the value are set, so that this set-up cannot reach the
    // caller's callback. The sender is the slider itself, which is why the static cast holds.
    slider.OnChange = [onChange = std::move(onChange)](TTarnUserInterface& sender) {
        onChange(static_cast<TTarnFloatSlider&>(sender).Value());
    };
    return slider;
}

// TLumoOnScreenMenu

TLumoOnScreenMenu::TLumoOnScreenMenu(TLightsEditor& editor) : Editor(editor)
{
    BackgroundOpacityFocused = 0.3f;
    BackgroundOpacityNotFocused = 0.2f;
    NonFocusableItemColor = {0.8f, 0.8f, 1, 1};
    SetFontSize(ItemsFontSize);
    SetRegularSpaceBetweenItems(MenuSpacing);
    MenuItems().SetPadding(MenuPadding);
    Anchor(THorizontalPosition::hpLeft, MenuMargin);
    // The offset is negative because it leads down from the top edge: with a toolbar 40 high, the
    // menu starts 20 + 40 = 60 below the top of the window.
    Anchor(TVerticalPosition::vpTop, -(MenuMargin + editor.ToolbarHeight()));
}

void TLumoOnScreenMenu::AddTitle(const std::string& caption)
{
    auto& title = Create<TTarnLabel>();
    title.SetCaption(caption);
    title.SetColor(NonFocusableItemColor);
    title.SetFontSize(ItemsFontSize);
    title.SetPadding(TitlePadding);
    Add(title);
}

// TMenuVector3Sliders

TMenuVector3Sliders::TMenuVector3Sliders(TTarnComponent& owner, const TBox3D& range, const TVector3& value)
{
    // The callbacks capture `this`, so the object has to stay at its address for as long as the
    // sliders can call it; the menus hold it by unique_ptr. OnChange is looked up at the time of
    // the call, so it may be set after construction, and until then changes are ignored.
    for (int i = 0; i < 3; ++i)
        Floats[i] = &MenuFloatSlider(owner, range.Min()[i], range.Max()[i], value[i], [this](float) {
            if (OnChange)
                OnChange();
        });
}

// Gives the three axes the same range: 0 and 1 become the box from (0, 0, 0) to (1, 1, 1).
TMenuVector3Sliders::TMenuVector3Sliders(TTarnComponent& owner, float min, float max, const TVector3& value)
    : TMenuVector3Sliders(owner, TBox3D({min, min, min}, {max, max, max}), value)
{}

void TMenuVector3Sliders::AddToMenu(TTarnOnScreenMenu& menu, std::string_view baseTitle,
                                    const std::array<std::string_view, 3>& axes)
{
    for (size_t i = 0; i < 3; ++i)
        menu.Add(baseTitle.empty() ? std::string(axes[i]) : FormatDot("{} {}", baseTitle, axes[i]), Floats[i]);
}

TVector3 TMenuVector3Sliders::Value() const
{
    return {Floats[0]->Value(), Floats[1]->Value(), Floats[2]->Value()};
}

void TMenuVector3Sliders::SetValue(const TVector3& value)
{
    for (int i = 0; i < 3; ++i)
        Floats[i]->SetValue(value[i]);
}

// TLightsMenu

TLightsMenu::TLightsMenu(TLightsEditor& editor, TTarnScene& scene) : TLumoOnScreenMenu(editor)
{
    // A scene without a root node leaves the list empty, and the menu then offers only the ambient
    // colour, the headlight and closing.
    if (TX3DRootNode* root = scene.RootNode())
        SearchNodes(*root, [&](TX3DNode& node) {
            if (auto* light = NodeCast<TAbstractLightNode>(&node)) {
                Lights.push_back(light);
                Watch(*light);
            }
            // False lets the search go on, so that it gathers the lights of the whole graph
            // instead of ending at the first.
            return false;
        });

    AddTitle("Işık Düzenleyici:");
    // Captions count from 0, so a first light named Lamp is listed as "Düzenle 0: Lamp". The item
    // keeps the index and not the node, so Lights must keep its order while the menu is in use.
    for (size_t i = 0; i < Lights.size(); ++i)
        Add(FormatDot("Düzenle {}: {}", i, Lights[i]->NiceName()),
            [this, i](TTarnUserInterface&) { OpenLightMenu(i); });

    // Without a render context the sliders start at a grey of 0.2, and moving them changes nothing
    // until there is one.
    const TTarnColorRGB ambient = RenderContext ? RenderContext->GlobalAmbient() : TTarnColorRGB{0.2f, 0.2f, 0.2f};
    AmbientColorSlider = std::make_unique<TMenuVector3Sliders>(*this, 0, 1, ambient);
    AmbientColorSlider->OnChange = [this] {
        if (RenderContext)
            RenderContext->SetGlobalAmbient(AmbientColorSlider->Value());
    };
    AmbientColorSlider->AddToMenu(*this, "Genel Ortam Işığı", ColorAxes);
    Add("Kafa Lambasını Düzenle", [this](TTarnUserInterface&) { OpenHeadLightMenu(); });
    Add("Işık Düzenleyiciyi Kapat", [this](TTarnUserInterface&) { Editor.Close(); });
}

// The nodes can outlive this menu, and would otherwise keep notifications bound to an object that
// is gone.
TLightsMenu::~TLightsMenu()
{
    ClearLights();
}

// The notifications are removed while the pointers are still there to reach the nodes. The menus
// of single lights are freed as well, since they hold references to those nodes. A second call
// finds an empty list and null pointers and does nothing, which lets both the editor's Close() and
// the destructor call it.
void TLightsMenu::ClearLights()
{
    for (TAbstractLightNode* light : Lights)
        Unwatch(*light);
    Lights.clear();
    if (Headlight)
        Unwatch(*Headlight);
    Headlight = nullptr;
    LightMenu.reset();
    HeadLightMenu.reset();
}

void TLightsMenu::Watch(TX3DNode& node)
{
    node.AddDestructionNotification(Bind<&TLightsMenu::WatchedNodeDestroyed>(this));
}

// Has to bind the same method and object as Watch(), since that pair tells which notification to
// remove.
void TLightsMenu::Unwatch(TX3DNode& node)
{
    node.RemoveDestructionNotification(Bind<&TLightsMenu::WatchedNodeDestroyed>(this));
}

void TLightsMenu::WatchedNodeDestroyed(TX3DNode& node)
{
    // The node that goes keeps its list of notifications to itself.
    for (TAbstractLightNode* light : Lights)
        if (light != &node)
            Unwatch(*light);
    // Emptied before Editor.Close(), which calls ClearLights() in its turn: with nothing left in
    // the list, that call does not touch the node being destroyed. With lights A, B and C and B
    // going, A and C are unwatched above and B is skipped.
    Lights.clear();
    if (Headlight && Headlight != &node)
        Unwatch(*Headlight);
    Headlight = nullptr;
    Editor.Close();
}

// The index must be below Lights.size(), so no index is valid after ClearLights().
void TLightsMenu::OpenLightMenu(size_t index)
{
    LightMenu.reset();
    TAbstractLightNode& light = *Lights[index];
    // The order of the tests matters: both kinds of spot light are positional lights too, so
    // testing for the positional one earlier would give them a menu without their angles. A light
    // of no listed kind gets the plain menu with colour, intensities and the switch.
    if (auto* spot1 = dynamic_cast<TSpotLightNode_1*>(&light))
        LightMenu = std::make_unique<TSpot1LightMenu>(Editor, *spot1);
    else if (auto* spot = dynamic_cast<TSpotLightNode*>(&light))
        LightMenu = std::make_unique<TSpotLightMenu>(Editor, *spot);
    else if (auto* directional = dynamic_cast<TAbstractDirectionalLightNode*>(&light))
        LightMenu = std::make_unique<TDirectionalLightMenu>(Editor, *directional);
    else if (auto* positional = dynamic_cast<TAbstractPositionalLightNode*>(&light))
        LightMenu = std::make_unique<TPositionalLightMenu>(Editor, *positional);
    else
        LightMenu = std::make_unique<TLightMenu>(Editor, light);
    // Called here and not from the constructor of TLightMenu, because that one runs before the
    // descendants' constructors have added their items, and the way back would land in the middle
    // of the menu.
    LightMenu->AfterCreate();
    Editor.SetCurrentMenu(LightMenu.get());
}

void TLightsMenu::OpenHeadLightMenu()
{
    HeadLightMenu.reset();
    TAbstractLightNode& headlight = Editor.Viewport().Items().HeadlightNode();
    HeadLightMenu = std::make_unique<THeadLightMenu>(Editor, headlight);
    Editor.SetCurrentMenu(HeadLightMenu.get());
    // The viewport may give a different headlight node than last time, so the watch moves to the
    // new one. For the same node nothing is done, which keeps it from being watched twice.
    if (Headlight != &headlight) {
        if (Headlight)
            Unwatch(*Headlight);
        Headlight = &headlight;
        Watch(headlight);
    }
}

// TLightMenu

TLightMenu::TLightMenu(TLightsEditor& editor, TAbstractLightNode& light) : TLumoOnScreenMenu(editor), Light(light)
{
    AddTitle("Düzenle: " + light.NiceName());

    ColorSlider = std::make_unique<TMenuVector3Sliders>(*this, 0, 1, light.Color());
    ColorSlider->OnChange = [this] { Light.SetColor(ColorSlider->Value()); };
    ColorSlider->AddToMenu(*this, "", ColorAxes);

    IntensitySlider =
        &MenuFloatSlider(*this, 0, 10, light.Intensity(), [this](float value) { Light.SetIntensity(value); });
    Add("Yoğunluk", IntensitySlider);
    AmbientIntensitySlider = &MenuFloatSlider(*this, 0, 1, light.AmbientIntensity(),
                                              [this](float value) { Light.SetAmbientIntensity(value); });
    Add("Ortam Yoğunluğu", AmbientIntensitySlider);

    OnToggle = &Create<TTarnOnScreenMenuItemToggle>();
    OnToggle->SetCaption("Açık");
    OnToggle->SetChecked(light.On());
    // The item flips its own mark, so OnClick only copies the mark to the node.
    OnToggle->AutoToggle = true;
    OnToggle->OnClick = [this](TTarnUserInterface&) { Light.SetOn(OnToggle->Checked()); };
    Add(*OnToggle);
}

void TLightMenu::AfterCreate()
{
    // ClickBack() is virtual, so the menu of a punctual light also hides its gizmo on the way
    // back.
    Add("Işık Menüsüne Dön", [this](TTarnUserInterface&) { ClickBack(); });
}

void TLightMenu::ClickBack()
{
    Editor.SetCurrentMenu(Editor.LightsMenu());
}

// TPunctualLightMenu

TPunctualLightMenu::TPunctualLightMenu(TLightsEditor& editor, TAbstractPunctualLightNode& light)
    : TLightMenu(editor, light), Light(light)
{
    // Read once for both the sliders and the gizmo, so that they start from the same place.
    const TVector3 location = light.ProjectionWorldLocation();
    LocationSlider = std::make_unique<TMenuVector3Sliders>(*this, editor.ViewportLargerBox(), location);
    LocationSlider->OnChange = [this] {
        Light.SetProjectionWorldLocation(LocationSlider->Value());
        Editor.ShowGizmo(LocationSlider->Value());
    };
    LocationSlider->AddToMenu(*this, "Konum", LocationAxes);
    Add("Gölge Ayarları...", [this](TTarnUserInterface&) { OpenShadowsMenu(); });
    editor.ShowGizmo(location);
}

// Defined here because the header only declares TShadowsMenu, and freeing the vector of shadow
// menus needs the complete type.
TPunctualLightMenu::~TPunctualLightMenu() = default;

void TPunctualLightMenu::ClickBack()
{
    TLightMenu::ClickBack();
    Editor.HideGizmo();
}

void TPunctualLightMenu::Update(float secondsPassed, bool& handleInput)
{
    TLightMenu::Update(secondsPassed, handleInput);
    FollowLightLocation();
}

// The node is the authority: if the sliders show (1, 2, 3) and an animation moves the light to (1,
// 5, 3), the sliders and the gizmo go to (1, 5, 3). While they agree, nothing is written.
void TPunctualLightMenu::FollowLightLocation()
{
    const TVector3 location = Light.ProjectionWorldLocation();
    if (!Equals(location, LocationSlider->Value())) {
        LocationSlider->SetValue(location);
        Editor.ShowGizmo(location);
    }
}

void TPunctualLightMenu::ChangeDirection()
{
    TVector3 direction = Light.ProjectionWorldDirection();
    // The present direction goes in as the offered answer and is overwritten by the new one. When
    // the user cancels, the node is left alone.
    if (Editor.MessageInputQueryDirection("Yönü değiştir\r\n(Geçerli kamera yönü için \"C\" girin)", direction))
        Light.SetProjectionWorldDirection(direction);
}

void TPunctualLightMenu::OpenShadowsMenu()
{
    std::unique_ptr<TShadowsMenu> menu;
    if (auto* spot = dynamic_cast<TSpotLightNode*>(&Light))
        menu = std::make_unique<TSpotLightShadowsMenu>(Editor, *spot);
    else if (auto* directional = dynamic_cast<TAbstractDirectionalLightNode*>(&Light))
        menu = std::make_unique<TDirectionalLightShadowsMenu>(Editor, *directional);
    else
        menu = std::make_unique<TShadowsMenu>(Editor, Light);
    menu->ParentLightMenu = this;
    menu->AfterCreate();
    Editor.SetCurrentMenu(menu.get());
    // SetCurrentMenu() received a plain pointer, so the menu must be kept alive here; it lives
    // until this light's menu is freed. Moving the unique_ptr does not move the menu itself, so
    // that pointer stays valid.
    FShadowsMenus.push_back(std::move(menu));
}

// The kinds of lights

TPositionalLightMenu::TPositionalLightMenu(TLightsEditor& editor, TAbstractPositionalLightNode& light)
    : TPunctualLightMenu(editor, light), Light(light)
{
    // The three values weigh a constant, the distance and its square in the divisor of the light's
    // strength. With (0, 0, 1), a point at distance 2 gets 1 / 4 of the light.
    AttenuationSlider = std::make_unique<TMenuVector3Sliders>(*this, 0, 2, light.Attenuation());
    AttenuationSlider->OnChange = [this] { Light.SetAttenuation(AttenuationSlider->Value()); };
    AttenuationSlider->AddToMenu(*this, "Zayıflama", AttenuationAxes);
}

TSpot1LightMenu::TSpot1LightMenu(TLightsEditor& editor, TSpotLightNode_1& light)
    : TPositionalLightMenu(editor, light), Light(light)
{
    Add("Yön ...", [this](TTarnUserInterface&) { ChangeDirection(); });
    // The angle and the drop-off rate go through AssignWithoutEvent(), while the items of the base
    // classes use the node's setters.
    CutOffAngleSlider = &MenuFloatSlider(*this, MinAngle, RightAngle, light.CutOffAngle(),
                                         [this](float value) { AssignWithoutEvent(Light.FdCutOffAngle, value); });
    Add("Kesme Açısı", CutOffAngleSlider);
    DropOffRateSlider = &MenuFloatSlider(*this, 0, 1, light.DropOffRate(),
                                         [this](float value) { AssignWithoutEvent(Light.FdDropOffRate, value); });
    Add("Azalma Oranı", DropOffRateSlider);
}

TSpotLightMenu::TSpotLightMenu(TLightsEditor& editor, TSpotLightNode& light)
    : TPositionalLightMenu(editor, light), Light(light)
{
    Add("Yön ...", [this](TTarnUserInterface&) { ChangeDirection(); });
    CutOffAngleSlider = &MenuFloatSlider(*this, MinAngle, RightAngle, light.CutOffAngle(),
                                         [this](float value) { Light.SetCutOffAngle(value); });
    Add("Kesme Açısı", CutOffAngleSlider);
    BeamWidthSlider = &MenuFloatSlider(*this, MinAngle, RightAngle, light.BeamWidth(),
                                       [this](float value) { Light.SetBeamWidth(value); });
    Add("Hüzme Genişliği", BeamWidthSlider);
}

TDirectionalLightMenu::TDirectionalLightMenu(TLightsEditor& editor, TAbstractDirectionalLightNode& light)
    : TPunctualLightMenu(editor, light), Light(light)
{
    Add("Yön ...", [this](TTarnUserInterface&) { ChangeDirection(); });
}

// THeadLightMenu

THeadLightMenu::THeadLightMenu(TLightsEditor& editor, TAbstractLightNode& headlight)
    : TLumoOnScreenMenu(editor), Headlight(headlight)
{
    AddTitle("Kafa Lambası:");
    AmbientIntensitySlider = &MenuFloatSlider(*this, 0, 1, headlight.AmbientIntensity(),
                                              [this](float value) { Headlight.SetAmbientIntensity(value); });
    Add("Ortam Yoğunluğu", AmbientIntensitySlider);
    ColorSlider = std::make_unique<TMenuVector3Sliders>(*this, 0, 1, headlight.Color());
    ColorSlider->OnChange = [this] { Headlight.SetColor(ColorSlider->Value()); };
    ColorSlider->AddToMenu(*this, "", ColorAxes);
    IntensitySlider =
        &MenuFloatSlider(*this, 0, 10, headlight.Intensity(), [this](float value) { Headlight.SetIntensity(value); });
    Add("Yoğunluk", IntensitySlider);
    // Only a positional headlight has attenuation; for another kind AttenuationSlider stays null
    // and the items are left out. The captured pointer is the same node as Headlight.
    if (auto* positional = dynamic_cast<TAbstractPositionalLightNode*>(&headlight)) {
        AttenuationSlider = std::make_unique<TMenuVector3Sliders>(*this, 0, 2, positional->Attenuation());
        AttenuationSlider->OnChange = [this, positional] { positional->SetAttenuation(AttenuationSlider->Value()); };
        AttenuationSlider->AddToMenu(*this, "Zayıflama", AttenuationAxes);
    }
    // Added by the constructor itself, since this menu is not a TLightMenu and has no
    // AfterCreate() to do it.
    Add("Işık Menüsüne Dön", [this](TTarnUserInterface&) { Editor.SetCurrentMenu(Editor.LightsMenu()); });
}

} // namespace tarn
