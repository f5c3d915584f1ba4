#pragma once

#include "base/time/Timer.h"
#include "viewport/navigation/Navigation2D.h"
#include "viewport/navigation/WalkNavigation.h"

#include <optional>

namespace tarn {

class TTarnLabel;
class TTarnRectangleControl;

/// How the visual editor flies through a world: no gravity and no collisions; holding the right button looks around,
/// and meanwhile the wheel, + and - change the speed, which a message in the middle shows for a second.
class TTarnWalkNavigationDesign : public TTarnWalkNavigation {
    TARN_COMPONENT

    TTarnWalkNavigationDesign();

    /// How long the speed message shows, and after how long it starts to fade.
    static constexpr double MessageDuration = 1;
    static constexpr double MessageFadeStart = 0.25;

    TTarnRectangleControl& LabelMessageContainer() const { return *FLabelMessageContainer; }
    TTarnLabel& LabelMessage() const { return *FLabelMessage; }
    /// Of the last change of the speed, as Timer() tells.
    std::optional<TTimerResult> MessageStart;

    bool Press(const TInputPressRelease& event) override;
    bool Release(const TInputPressRelease& event) override;
    void Update(float secondsPassed, bool& handleInput) override;

    /// The message as it is `seconds` after the last change of the speed.
    void ShowMessage(double seconds);

private:
    bool IsSpeedShortcut(const TInputPressRelease& event) const;

    TTarnRectangleControl* FLabelMessageContainer = nullptr;
    TTarnLabel* FLabelMessage = nullptr;
};

/// How the visual editor examines a world: the right button turns it, with Shift moves it.
class TTarnExamineNavigationDesign : public TTarnExamineNavigation {
    TARN_COMPONENT

    TTarnExamineNavigationDesign();
};

/// How the visual editor looks at a flat world: the right button moves it.
class TTarn2DNavigationDesign : public TTarn2DNavigation {
    TARN_COMPONENT

    TTarn2DNavigationDesign();
};

} // namespace tarn
