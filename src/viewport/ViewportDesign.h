#pragma once

#include "viewport/Viewport.h"

#include <array>

namespace tarn {

class TInternalTarnEditorGizmo;

/// What the viewport keeps only while the visual editor works it. The objects are its own, and transient.
struct TTarnViewport::TDesign {
    TTarnCamera* Camera = nullptr;
    TInternalDesignNavigationType NavigationType = TInternalDesignNavigationType::dnFly;
    std::array<TTarnNavigation*, 3> Navigations{};
    bool GridAxis = false;
    TInternalTarnEditorGizmo* GridAxisGizmo = nullptr;
};

} // namespace tarn
