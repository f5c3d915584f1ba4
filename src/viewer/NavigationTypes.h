#pragma once

#include "ui/UserInterface.h"
#include "ui/controls/Button.h"
#include "viewport/navigation/NavigationType.h"

#include <array>
#include <optional>
#include <string_view>

namespace tarn {

class TTarnAutoNavigationViewport;
class TTarnLabel;
class TTarnRectangleControl;
class TTarnWalkNavigation;
class TViewports;

/// The ways of moving that the user chooses from, in the order of the menu and the toolbar.
enum class TUserNavigationType { untExamine, untFly, untWalk, unt2D, untNone };

inline constexpr std::array<std::string_view, 5> NavigationTypeCaptions{"İncele", "Uç", "Yürü", "2B", "Yok"};

/// A turntable counts as examining.
TUserNavigationType UserNavigationType(TNavigationType type);
/// On all four viewports, those off screen too. The menu and the buttons are left to the caller.
void SetNavigationType(TViewports& viewports, TUserNavigationType type);

/// A toggle of the toolbar that chooses one way of moving. Examine, fly and walk have a tooltip that pictures their
/// mouse buttons and keys.
class TNavigationTypeButton : public TTarnButton {
public:
    explicit TNavigationTypeButton(TUserNavigationType type);

    TUserNavigationType NavigationType() const { return FNavigationType; }

    bool TooltipExists() const override;
    void TooltipRender(const TVector2& tooltipPosition) override;

    /// Neither owns its image. The tooltip is drawn at its size in units: give a picture drawn at twice the size
    /// with `doubled`.
    TTarnImagePersistent ImageTooltip;
    TTarnImagePersistent ImageTooltipArrow;
    bool TooltipImagesDoubled = false;

private:
    TUserNavigationType FNavigationType;
};

/// Over the whole window, seeing no clicks: keeps walking in mouse look while asked to or while the right button is
/// held, and then lets the wheel and "+" and "-" change the speed, which it shows for a moment.
class TNavigationUi : public TTarnUserInterface {
public:
    /// The viewport is the one whose navigation is followed; the two controls show the speed, and are the caller's.
    TNavigationUi(TTarnAutoNavigationViewport& viewport, TTarnRectangleControl& labelContainer, TTarnLabel& label);

    bool Press(const TInputPressRelease& event) override;
    void Update(float secondsPassed, bool& handleInput) override;

    /// Mouse look stays on while walking.
    bool PersistentMouseLook = false;

private:
    TTarnAutoNavigationViewport& FViewport;
    TTarnRectangleControl& FLabelContainer;
    TTarnLabel& FLabel;
    /// Seconds of updates, and that time at the last change of speed.
    double FTime = 0;
    std::optional<double> FMessageStart;
    /// The speed at the last update that looked with the mouse, and of which navigation; null after any other.
    const TTarnWalkNavigation* FSpeedOf = nullptr;
    float FSpeed = 0;
};

/// Shows which button's way is the current one; with untNone none is pressed.
void UpdateNavigationButtons(std::span<TNavigationTypeButton* const> buttons, TUserNavigationType current);

} // namespace tarn
