#pragma once

#include "base/EnumNames.h"
#include "base/MaybeOwned.h"
#include "base/component/Component.h"
#include "math/Color.h"
#include "math/Rectangle.h"
#include "ui/container/UIScaling.h"

namespace tarn {

class TTarnAbstractFont;
class TTarnImagePersistent;

enum class TThemeImage {
    tiPanel,
    tiPanelSeparator,
    tiButtonPressed,
    tiButtonDisabled,
    tiButtonFocused,
    tiButtonNormal,
    tiWindow,
    tiScrollbarFrame,
    tiScrollbarSlider,
    tiSliderBackground,
    tiSliderThumb,
    tiLabel,
    tiGroup,
    tiActiveFrame,
    tiTooltip,
    tiTouchCtlInner,
    tiTouchCtlOuter,
    tiTouchCtlFlyInner,
    tiTouchCtlFlyOuter,
    tiCrosshair1,
    tiCrosshair2,
    tiSquareEmpty,
    tiSquareChecked,
    tiSquarePressedBackground,
    tiLoading,
    tiEdit,
};

/// The look that the standard controls share.
class TTarnTheme : public TTarnComponent {
    TARN_COMPONENT

    TTarnTheme();
    ~TTarnTheme() override;

    /// The image with its corners; change it to change the look. Each is made when it is first asked for.
    TTarnImagePersistent& GetImagePersistent(TThemeImage kind);

    /// Stretches the image over the rectangle, its corners by `uiScale` only. The holder keeps the colour and scale.
    void Draw(const TFloatRectangle& rect, TThemeImage kind, float uiScale = 1, const TTarnColor& color = White);
    void Draw(const TRectangle& rect, TThemeImage kind, float uiScale = 1, const TTarnColor& color = White);

    /// Gives message dialogs dark text on a light window.
    void DialogsLight();

    /// Null leaves message dialogs with the usual font.
    TTarnAbstractFont* MessageFont() const;
    void SetMessageFont(TMaybeOwned<TTarnAbstractFont> font);
    bool OwnsMessageFont() const { return FMessageFontHolder.Owns(); }

    TTarnColor TooltipTextColor{0, 0, 0, 1};
    /// Of the captions of buttons.
    TTarnColor TextColor{0, 0, 0, 1};
    TTarnColor DisabledTextColor{0.33f, 0.33f, 0.33f, 1};
    TTarnColor MessageTextColor{1, 1, 1, 1};
    TTarnColor MessageInputTextColor{0.33f, 1, 1, 1};
    /// Behind modal dialogs; the opaque one in the fallback look.
    TTarnColor BackgroundColor{0, 0, 0, 0.25f};
    TTarnColorRGB BackgroundOpaqueColor{0.33f, 0.33f, 0.33f};

    /// The screen that is shown while a window opens.
    TTarnColor LoadingBackgroundColor{0, 0, 0, 1};
    TTarnColor LoadingColor{1, 1, 1, 1};
    TUIScaling LoadingUIScaling = TUIScaling::usEncloseReferenceSize;
    float LoadingUIReferenceWidth = 1600;
    float LoadingUIReferenceHeight = 900;
    float LoadingUIExplicitScale = 0;

    /// In units.
    float ScrollBarWidth = 20;
    float MinimumScrollbarSliderHeight = 20;

    /// Set while an error is shown, which must be readable whatever became of the theme.
    bool InternalMessageFallbackLook = false;
    /// New labels start white instead of black.
    bool DefaultLabelWhite = false;

private:
    std::array<std::unique_ptr<TTarnImagePersistent>, EnumCount<TThemeImage>> FImages;
    TMaybeOwned<TTarnAbstractFont> FMessageFontHolder;
    TObserver<TTarnAbstractFont> FMessageFont;
};

/// These two live until the process ends. The fallback one is to keep the defaults.
TTarnTheme& Theme();
TTarnTheme& FallbackTheme();

} // namespace tarn
