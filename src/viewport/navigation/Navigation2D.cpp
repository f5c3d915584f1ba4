/*
 * Builds 2D navigation purely from inherited settings chosen in the constructor; no input handler
 * is overridden.
 */
#include "viewport/navigation/Navigation2D.h"

#include "base/component/Property.h"

namespace tarn {

const TComponentClass& TTarn2DNavigation::StaticClass()
{
    using T = TTarn2DNavigation;
    static const auto description = DescribeComponent<T, TTarnExamineNavigation>({
        Property<&T::RotationEnabled, &T::SetRotationEnabled>("RotationEnabled").WithDefault(false).Basic(),
    });
    return description;
}

TTarn2DNavigation::TTarn2DNavigation()
{
    SetRotationEnabled(false);

    TInputShortcut& move = Input_Move();
    move.SetMouseButton(TTarnMouseButton::buttonLeft);
    // Ctrl and Shift are compared against the empty set below, so a left drag with either key held
    // is not taken as a pan.
    move.SetMouseButtonCheckModifiers({TModifierKey::mkCtrl, TModifierKey::mkShift});
    move.SetMouseButtonModifiers({});
    move.SetMouseButton2Use(false);
    // No button zooms; the defaults stay, to be restored.
    Input_Zoom().MakeClear();
}

} // namespace tarn
