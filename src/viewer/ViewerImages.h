#pragma once

namespace tarn {

class TTarnImage;

/// The pictures of the viewer: its toolbar icons, the look of its buttons, the toolbar's background, the light gizmo
/// and the two tooltips of the navigation buttons. The build draws them (tools/viewerimages).
enum class TViewerImage {
    ButtonDisabled,
    ButtonFocused,
    ButtonNormal,
    ButtonPressed,
    Panel,
    TooltipArrow,
    Animations,
    Tarn_game_engine_icon,
    Donate_heart,
    Examine,
    Fly,
    Light_gizmo,
    Nav2d,
    Open,
    Screenshot,
    Walk,
    Warning_icon,
    Examine_tooltip,
    Walk_fly_tooltip,
    /// Of the program's windows.
    Icon,
};

/// Read when first asked for, and kept until the process ends; callers never own it. Its URL is "embedded-image:/"
/// and its name. `doubled` asks for the same picture drawn at twice the size, for a user interface scaled by about 2;
/// the button looks and the panel, stretched as nine parts, have none.
const TTarnImage& ViewerImage(TViewerImage name, bool doubled = false);

} // namespace tarn
