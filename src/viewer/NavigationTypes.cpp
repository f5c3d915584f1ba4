#include "viewer/NavigationTypes.h"

#include "base/Errors.h"
#include "viewer/Viewports.h"
#include "viewport/navigation/AutoNavigationViewport.h"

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
    viewports.Main().SetNavigationType(navigation);
    for (const auto& viewport : viewports.Extra())
        viewport->SetNavigationType(navigation);
}

TNavigationTypeButton::TNavigationTypeButton(TUserNavigationType type) : FNavigationType(type)
{
    SetCaption(std::string(NavigationTypeCaptions[static_cast<size_t>(type)]));
    SetToggle(true);
    SetMinImageHeight(22);
}

void UpdateNavigationButtons(std::span<TNavigationTypeButton* const> buttons, TUserNavigationType current)
{
    for (TNavigationTypeButton* button : buttons)
        if (button)
            button->SetPressed(button->NavigationType() == current);
}

} // namespace tarn
