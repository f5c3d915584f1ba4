#pragma once

#include "ui/controls/Button.h"
#include "viewport/navigation/NavigationType.h"

#include <array>
#include <string_view>

namespace tarn {

class TViewports;

/// The ways of moving that the user chooses from, in the order of the menu and the toolbar.
enum class TUserNavigationType { untExamine, untFly, untWalk, unt2D, untNone };

inline constexpr std::array<std::string_view, 5> NavigationTypeCaptions{"İncele", "Uç", "Yürü", "2B", "Yok"};

/// A turntable counts as examining.
TUserNavigationType UserNavigationType(TNavigationType type);
/// On all four viewports, those off screen too. The menu and the buttons are left to the caller.
void SetNavigationType(TViewports& viewports, TUserNavigationType type);

/// A toggle of the toolbar that chooses one way of moving.
class TNavigationTypeButton : public TTarnButton {
public:
    explicit TNavigationTypeButton(TUserNavigationType type);

    TUserNavigationType NavigationType() const { return FNavigationType; }

private:
    TUserNavigationType FNavigationType;
};

/// Shows which button's way is the current one; with untNone none is pressed.
void UpdateNavigationButtons(std::span<TNavigationTypeButton* const> buttons, TUserNavigationType current);

} // namespace tarn
