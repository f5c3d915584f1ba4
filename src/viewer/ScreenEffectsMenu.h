#pragma once

#include "x3d/graph/NodePtr.h"

#include <array>

namespace tarn {

class TMenu;
class TMenuItemChecked;
class TTarnScreenEffects;
class TX3DRootNode;

/// The viewer's built-in screen effects and the sub-menu that switches them; any number can be on at once, and they
/// apply in the menu's order. Each viewport has its own copy of an effect, since an effect's node lives in the scene
/// of the control it is added to. An effect's text is read only when it is first switched on.
class TScreenEffects {
public:
    static constexpr size_t EffectsCount = 9;
    /// The main viewport, then the three extra ones.
    static constexpr size_t ViewportsCount = 4;

    /// Appends "Ekran Efektleri", with the items of the viewport's own screen-space effects before the built-in ones.
    /// The items are kept, so the menu must outlive their use.
    void AppendMenu(TMenu& parent);

    /// Gives the control of one viewport, given with its index, the effects that are checked, in the menu's order.
    void ActiveEffectsApply(TTarnScreenEffects& control, size_t viewport);

    /// Whether the effect's copies have been read.
    bool Loaded(size_t effect) const { return FNodes[effect][0] != nullptr; }

private:
    void Load(size_t effect);

    std::array<TMenuItemChecked*, EffectsCount> FMenuItems{};
    std::array<std::array<TNodePtr<TX3DRootNode>, ViewportsCount>, EffectsCount> FNodes;
};

} // namespace tarn
