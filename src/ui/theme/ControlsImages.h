#pragma once

namespace tarn {

class TTarnImage;

/// The pictures of the default theme.
enum class TControlsImage {
    Panel,
    PanelSeparator,
    ButtonNormal,
    ButtonPressed,
    ButtonDisabled,
    ButtonFocused,
    WindowDark,
    WindowGray,
    ScrollbarFrame,
    ScrollbarSlider,
    SliderBackground,
    SliderThumb,
    FrameWhiteBlack,
    FrameWhite,
    FrameYellowBlack,
    Tooltip,
    TouchCtlInner,
    TouchCtlOuter,
    TouchCtlFlyInner,
    TouchCtlFlyOuter,
    Crosshair1,
    Crosshair2,
    SquareEmpty,
    SquareChecked,
    SquarePressedBackground,
    Loading,
    Edit,
};

/// Each is drawn when it is first asked for, and stays until the process ends.
const TTarnImage& ControlsImage(TControlsImage name);

} // namespace tarn
