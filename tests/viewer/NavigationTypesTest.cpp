#include "viewer/NavigationTypes.h"

#include "renderer/Register.h"
#include "transform/Register.h"
#include "viewer/Viewports.h"
#include "viewport/Register.h"
#include "viewport/navigation/AutoNavigationViewport.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using enum TUserNavigationType;

TEST(NavigationTypes, TurntableCountsAsExamine)
{
    const std::pair<TNavigationType, TUserNavigationType> cases[] = {
        {TNavigationType::ntExamine, untExamine}, {TNavigationType::ntTurntable, untExamine},
        {TNavigationType::ntWalk, untWalk},       {TNavigationType::ntFly, untFly},
        {TNavigationType::nt2D, unt2D},           {TNavigationType::ntNone, untNone},
    };
    for (const auto& [type, user] : cases)
        EXPECT_EQ(UserNavigationType(type), user);
}

TEST(NavigationTypes, ChoosingAppliesToEveryViewportAndPressesOneButton)
{
    RegisterTransform();
    RegisterRenderer();
    RegisterViewport();
    TTarnAutoNavigationViewport main{TTarnViewport::TDesignUse::Never};
    TViewports viewports{
        main, [] { return std::make_unique<TTarnAutoNavigationViewport>(TTarnViewport::TDesignUse::Never); }};

    SetNavigationType(viewports, untWalk);
    EXPECT_EQ(main.NavigationType(), TNavigationType::ntWalk);
    for (const auto& extra : viewports.Extra())
        EXPECT_EQ(extra->NavigationType(), TNavigationType::ntWalk);

    TNavigationTypeButton examine(untExamine), walk(untWalk);
    EXPECT_EQ(walk.Caption(), "Yürü");
    EXPECT_TRUE(walk.Toggle());
    TNavigationTypeButton* const buttons[] = {&examine, nullptr, &walk};
    UpdateNavigationButtons(buttons, UserNavigationType(main.NavigationType()));
    EXPECT_FALSE(examine.Pressed());
    EXPECT_TRUE(walk.Pressed());
    UpdateNavigationButtons(buttons, untNone);
    EXPECT_FALSE(walk.Pressed());
}

} // namespace
} // namespace tarn
