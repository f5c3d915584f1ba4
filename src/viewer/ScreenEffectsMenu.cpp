/*
 * Builds the sub-menu of screen effects and gives a viewport's control those that are checked. One
 * index ties together the table row, the menu item and the loaded copies of an effect.
 * ActiveEffectsApply reads the check marks and calls Load for an effect on first need; before
 * AppendMenu has run there are no items, so it adds nothing.
 */
#include "viewer/ScreenEffectsMenu.h"

#include "viewer/ViewerScreenEffects.h"
#include "viewport/ScreenEffects.h"
#include "window/menu/Menu.h"
#include "window/menu/MenuItem.h"
#include "x3d/classic/ClassicReader.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/shaders/ComposedShaderNode.h"

namespace tarn {
namespace {

struct TEffect {
    std::string_view Caption;
    std::string_view File;
    /// Sent to the "exponent" of the shader "MyShader"; 0 for a text that has none.
    float Exponent = 0;
};

// With fewer rows than EffectsCount the rest would be empty effects, without a compile error.
constexpr std::array<TEffect, TScreenEffects::EffectsCount> Effects{{
    {"Derinliği Göster", "Depth.x3dv"},
    {"Gri Tonlama", "Grayscale.x3dv"},
    {"Kenar Algılama", "EdgeDetect.x3dv"},
    {"Üs 1 / 2.2 (Aydınlat)", "Power.x3dv", 1 / 2.2f},
    {"Üs 1 / 4.0 (Daha Çok Aydınlat)", "Power.x3dv", 1 / 4.0f},
    {"Üs 1.5 (Karart)", "Power.x3dv", 1.5f},
    {"Üs 2.2 (Daha Çok Karart)", "Power.x3dv", 2.2f},
    {"El Feneri (Güzel Kafa Lambası)", "Flashlight.x3dv"},
    {"Negatif", "Negative.x3dv"},
}};

/// All effects share the item number; the command looks at every item.
constexpr int EffectItem = 350;

} // namespace

void TScreenEffects::AppendMenu(TMenu& parent)
{
    auto& menu = parent.Append<TMenu>("Ekran Efektleri");
    // These two items are not kept in FMenuItems, so ActiveEffectsApply does not look at them.
    menu.Append<TMenuItemChecked>("Ekran Uzayı Ortam Örtmesi (SSAO)", 340, false, true);
    menu.Append<TMenuItemChecked>("Ekran Uzayı Yansımaları (SSR)", 342, false, true);
    menu.Append<TMenuSeparator>();
    for (size_t i = 0; i < EffectsCount; ++i)
        FMenuItems[i] =
            &menu.Append<TMenuItemChecked>(SQuoteMenuEntryCaption(Effects[i].Caption), EffectItem, false, true);
}

void TScreenEffects::Load(size_t effect)
{
    const TEffect& description = Effects[effect];
    // Filled here and moved into FNodes last: if reading throws, Loaded stays false and the next
    // use tries again.
    std::array<TNodePtr<TX3DRootNode>, ViewportsCount> copies;
    for (TNodePtr<TX3DRootNode>& copy : copies) {
        copy = LoadX3DClassicInternal(std::string(ViewerScreenEffects[description.File]), "");
        if (description.Exponent != 0)
            FindNodeByName<TComposedShaderNode>(*copy, "MyShader")
                .Field("exponent")
                .Send(TSFFloat(description.Exponent));
    }
    FNodes[effect] = std::move(copies);
}

void TScreenEffects::ActiveEffectsApply(TTarnScreenEffects& control, size_t viewport)
{
    // Loaded effects are taken out first, checked or not. Otherwise an effect switched on later
    // would come after those already there, whatever its place in the menu.
    for (const auto& copies : FNodes)
        if (copies[viewport])
            control.RemoveScreenEffect(*copies[viewport]);
    for (size_t i = 0; i < EffectsCount; ++i)
        if (FMenuItems[i] && FMenuItems[i]->Checked()) {
            if (!Loaded(i))
                Load(i);
            control.AddScreenEffect(*FNodes[i][viewport]);
        }
}

} // namespace tarn
