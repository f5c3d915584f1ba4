/*
 * Carries the user's choice of a way of moving to the viewports and the toolbar, and runs an
 * overlay that adjusts walking. The conversion to the user's types loses detail: a turntable reads
 * as examining, and setting that choice again gives ntExamine. The overlay has a clock of its own,
 * summed from the seconds given to Update. A change of speed stamps that clock, in Press or in
 * Update, and the end of Update turns the age of the stamp into a label that shows and fades.
 */
#include "viewer/NavigationTypes.h"

#include "base/Errors.h"
#include "base/text/Numbers.h"
#include "ui/Container.h"
#include "ui/Theme.h"
#include "ui/controls/ControlHelpers.h"
#include "ui/controls/Label.h"
#include "ui/controls/RectangleControl.h"
#include "viewer/Viewports.h"
#include "viewport/navigation/AutoNavigationViewport.h"
#include "viewport/navigation/WalkNavigation.h"

#include <utility>

namespace tarn {

TUserNavigationType UserNavigationType(TNavigationType type)
{
    switch (type) {
    case TNavigationType::ntExamine:
    case TNavigationType::ntTurntable: return TUserNavigationType::untExamine;
    case TNavigationType::ntWalk: return TUserNavigationType::untWalk;
    case TNavigationType::ntFly: return TUserNavigationType::untFly;
    case TNavigationType::nt2D: return TUserNavigationType::unt2D;
    case TNavigationType::ntNone: return TUserNavigationType::untNone;
    }
    // The switch has no default and each case returns, so only a value outside the listed ones
    // gets here.
    throw EInternalError("FViewport.NavigationType?");
}

void SetNavigationType(TViewports& viewports, TUserNavigationType type)
{
    TNavigationType navigation{};
    switch (type) {
    case TUserNavigationType::untExamine: navigation = TNavigationType::ntExamine; break;
    case TUserNavigationType::untFly: navigation = TNavigationType::ntFly; break;
    case TUserNavigationType::untWalk: navigation = TNavigationType::ntWalk; break;
    case TUserNavigationType::unt2D: navigation = TNavigationType::nt2D; break;
    case TUserNavigationType::untNone: navigation = TNavigationType::ntNone; break;
    default: throw EInternalError("CoreSetNavigationType NavigationType?");
    }
    // The choice is converted before a viewport is touched, so an unknown type throws with all of
    // them unchanged.
    viewports.Main().SetNavigationType(navigation);
    for (const auto& viewport : viewports.Extra())
        viewport->SetNavigationType(navigation);
}

TNavigationTypeButton::TNavigationTypeButton(TUserNavigationType type) : FNavigationType(type)
{
    // The enum's value is the index of its caption, so both lists must keep the same order: untFly
    // is 1 and takes "Uç".
    SetCaption(std::string(NavigationTypeCaptions[static_cast<size_t>(type)]));
    SetToggle(true);
    SetMinImageHeight(22);
}

bool TNavigationTypeButton::TooltipExists() const
{
    return FNavigationType == TUserNavigationType::untExamine || FNavigationType == TUserNavigationType::untFly ||
           FNavigationType == TUserNavigationType::untWalk;
}

// Ignores the position it is given and hangs the box under the button, with its top 16 units below
// the button's bottom edge.
void TNavigationTypeButton::TooltipRender(const TVector2&)
{
    // In units, with a picture drawn at twice the size counting as half as large.
    const float scale = UIScale() / (TooltipImagesDoubled ? 2 : 1);
    // Margins and frame use the full scale; only the pictures are halved. At a UI scale of 2, a
    // doubled picture 300 wide stays 300, and the box is 300 + 32 = 332 wide.
    const float s = UIScale();
    const TFloatRectangle button = RenderRect();
    TFloatRectangle box(8 * s, 0, ImageTooltip.Width() * scale + 16 * s, ImageTooltip.Height() * scale + 16 * s);
    box.Bottom = button.Bottom - 16 * s - box.Height;
    Theme().Draw(box, TThemeImage::tiTooltip, s);
    DrawUiImage(ImageTooltip, box.Grow(-8 * s), s);

    TFloatRectangle arrow(0, 0, ImageTooltipArrow.Width() * scale, ImageTooltipArrow.Height() * scale);
    // The box stands at a fixed left edge, so the arrow, centred on the button, is what ties the
    // two together.
    arrow.Left = button.Left + (button.Width - arrow.Width) / 2;
    // One pixel of overlap keeps a gap from showing between the arrow and the box.
    arrow.Bottom = box.Top() - 1;
    DrawUiImage(ImageTooltipArrow, arrow, s);
}

TNavigationUi::TNavigationUi(TTarnAutoNavigationViewport& viewport, TTarnRectangleControl& labelContainer,
                             TTarnLabel& label)
    : FViewport(viewport), FLabelContainer(labelContainer), FLabel(label)
{
    SetFullSize(true);
}

bool TNavigationUi::Press(const TInputPressRelease& event)
{
    // The result is the base class's alone: a speed key starts the message but is not reported as
    // handled because of it.
    const bool handled = TTarnUserInterface::Press(event);
    if (const TTarnWalkNavigation* walk = FViewport.WalkNavigation(false))
        if (walk->Input_MoveSpeedInc().IsEvent(event) || walk->Input_MoveSpeedDec().IsEvent(event))
            FMessageStart = FTime;
    return handled;
}

void TNavigationUi::Update(float secondsPassed, bool& handleInput)
{
    TTarnUserInterface::Update(secondsPassed, handleInput);
    FTime += secondsPassed;
    TTarnWalkNavigation* walk = FViewport.WalkNavigation(false);
    if (!walk) {
        // The speed shown belongs to the walking.
        if (std::exchange(FMessageStart, std::nullopt))
            FLabelContainer.SetExists(false);
        // Forgetting the navigation keeps the next walk from being compared with a speed
        // remembered from this one.
        FSpeedOf = nullptr;
        return;
    }

    // Without a container no button can be asked for, and only PersistentMouseLook counts.
    const bool mouseLook =
        PersistentMouseLook || (Container() && Container()->MousePressed().Contains(TTarnMouseButton::buttonRight));
    walk->SetMouseLook(mouseLook);
    // The wheel changes the speed only while looking with the mouse, and zooms otherwise.
    walk->SetZoomEnabled(!mouseLook);
    // Bound or cleared anew at each update, and before the inputs are asked below, so another
    // binding given to them does not last.
    if (mouseLook) {
        walk->Input_MoveSpeedInc().Assign(TKey::keyNumpadPlus, TKey::keyNone, "+", false, TTarnMouseButton::buttonLeft,
                                          TMouseWheelDirection::mwUp);
        walk->Input_MoveSpeedDec().Assign(TKey::keyNumpadMinus, TKey::keyNone, "-", false, TTarnMouseButton::buttonLeft,
                                          TMouseWheelDirection::mwDown);
    } else {
        walk->Input_MoveSpeedInc().MakeClear();
        walk->Input_MoveSpeedDec().MakeClear();
    }
    // Stamped again at each update while an input is held, so the message stays at full strength
    // and begins to fade only after the release.
    if (Container() &&
        (walk->Input_MoveSpeedInc().IsPressed(*Container()) || walk->Input_MoveSpeedDec().IsPressed(*Container())))
        FMessageStart = FTime;
    // While looking with the mouse the navigation holds the pointer lock, and so takes the wheel before Press sees it.
    if (mouseLook && FSpeedOf == walk && walk->MoveSpeed() != FSpeed)
        FMessageStart = FTime;
    // Must follow the comparison above, which needs the old values. Null without mouse look, so a
    // speed changed meanwhile raises no message when looking starts again.
    FSpeedOf = mouseLook ? walk : nullptr;
    FSpeed = walk->MoveSpeed();

    if (!FMessageStart)
        return;
    // The start is kept once the message is over; later updates find t at 1 or more and keep the
    // container hidden until a new stamp.
    const double t = FTime - *FMessageStart;
    FLabelContainer.SetExists(t < 1);
    if (t >= 1)
        return;
    // Full strength for the first quarter of a second, then a straight line down to 0 at one
    // second. At t = 0.625 the factor is 1 - 0.375 / 0.75 = 0.5, giving the container 0.125 and
    // the label 0.5. The alpha comes from constants, not from the current colour, so the fade does
    // not compound from one update to the next.
    const auto fade = [t](float alpha) {
        return t < 0.25 ? alpha : static_cast<float>(alpha * (1 - (t - 0.25) / 0.75));
    };
    FLabel.SetCaption("Hız " + FloatToStrFixed(walk->MoveSpeed(), 2));
    TTarnColor color = FLabelContainer.Color();
    color.W = fade(0.25f);
    FLabelContainer.SetColor(color);
    color = FLabel.Color();
    color.W = fade(1);
    FLabel.SetColor(color);
}

void UpdateNavigationButtons(std::span<TNavigationTypeButton* const> buttons, TUserNavigationType current)
{
    // Each button is set either way, which also releases the one pressed before; null entries are
    // skipped.
    for (TNavigationTypeButton* button : buttons)
        if (button)
            button->SetPressed(button->NavigationType() == current);
}

} // namespace tarn
