#pragma once

#include "math/Vector.h"

#include <string>

// What a scene and a navigation tell each other. Navigations belong to the viewport, which the scene does not know.

namespace tarn {

/// What the bound NavigationInfo and viewpoint ask of a navigation.
struct TNavigationSettings {
    float Radius = 0;

    /// For walking. The navigation is still to correct the preferred height for its radius.
    float PreferredHeight = 0;
    float ClimbHeight = 0;
    float HeadBobbing = 0;
    float HeadBobbingTime = 0;
    float MoveSpeed = 0;

    /// For examining. The centre is in the scene's coordinates.
    bool AutoCenterOfRotation = true;
    TVector3 CenterOfRotation = {};
};

class TTarnCamera;

/// A navigation as it is now, for keeping as a viewpoint. What its kind does not have stays as it is here.
struct TNavigationSnapshot {
    /// Null for a navigation outside a viewport.
    const TTarnCamera* Camera = nullptr;
    /// As in a NavigationInfo: "WALK", "FLY", "EXAMINE", "TURNTABLE", or empty for any other kind.
    std::string Type = {};
    float Radius = 0;
    float PreferredHeight = 0;
    float ClimbHeight = 0;
    float MoveSpeed = 0;
    bool AutoCenterOfRotation = false;
    TVector3 CenterOfRotation = {};
};

} // namespace tarn
