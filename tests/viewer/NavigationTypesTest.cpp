/*
 * Checks how the navigation types of viewports map to the choices offered to the user, how a
 * choice reaches the viewports and the buttons, and how the speed display comes and goes. It works
 * on bare viewports and controls without a viewer or window. TNavigationUi is driven by hand:
 * Press records a key, and Update applies it and moves the display on by the seconds given.
 */
#include "viewer/NavigationTypes.h"

#include "input/InputEvents.h"
#include "renderer/Register.h"
#include "transform/Register.h"
#include "ui/controls/Label.h"
#include "ui/controls/RectangleControl.h"
#include "viewer/Viewports.h"
#include "viewport/Register.h"
#include "viewport/navigation/AutoNavigationViewport.h"
#include "viewport/navigation/WalkNavigation.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using enum TUserNavigationType;

TEST(NavigationTypes, TurntableCountsAsExamine)
{
    // Two types share untExamine, so the mapping cannot be turned back into the exact type.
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
    // Registration comes before the first viewport is built.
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
    // A null entry stands for a button that was not made, and has to be skipped.
    TNavigationTypeButton* const buttons[] = {&examine, nullptr, &walk};
    UpdateNavigationButtons(buttons, UserNavigationType(main.NavigationType()));
    EXPECT_FALSE(examine.Pressed());
    EXPECT_TRUE(walk.Pressed());
    UpdateNavigationButtons(buttons, untNone);
    EXPECT_FALSE(walk.Pressed());
}

TEST(NavigationTypes, SpeedShowsWhileItChangesAndThenFades)
{
    RegisterTransform();
    RegisterViewport();
    TTarnAutoNavigationViewport viewport{TTarnViewport::TDesignUse::Never};
    viewport.SetNavigationType(TNavigationType::ntWalk);
    TTarnRectangleControl container;
    container.SetColor({0, 0, 0, 0.25f});
    // The container starts hidden with an alpha of 0.25, which the fade scales instead of
    // replacing.
    container.SetExists(false);
    TTarnLabel label;
    TNavigationUi ui(viewport, container, label);
    bool handleInput = true;

    // Without mouse look the wheel zooms, and the speed keys do nothing.
    ui.Update(0, handleInput);
    const TTarnWalkNavigation& walk = *viewport.WalkNavigation(false);
    EXPECT_TRUE(walk.ZoomEnabled());
    ui.Press(InputKey({}, TKey::keyNumpadPlus, "+"));
    ui.Update(0, handleInput);
    EXPECT_FALSE(container.Exists());

    // The flag reaches the walk navigation at the next update. From then on the wheel is free for
    // the speed, so zooming is off.
    ui.PersistentMouseLook = true;
    ui.Update(0, handleInput);
    EXPECT_TRUE(walk.MouseLook());
    EXPECT_FALSE(walk.ZoomEnabled());
    ui.Press(InputKey({}, TKey::keyNumpadPlus, "+"));
    ui.Update(0, handleInput);
    EXPECT_TRUE(container.Exists());
    EXPECT_EQ(label.Color().W, 1);
    EXPECT_THAT(label.Caption(), testing::StartsWith("Hız "));

    // The display stays full for 0.25 seconds and fades over the next 0.75. At 0.6 it is 0.35 into
    // the fade, which leaves 0.533 of the label's alpha and 0.133 for the container. Another 0.4
    // seconds reaches 1 and hides it.
    ui.Update(0.6f, handleInput);
    EXPECT_NEAR(label.Color().W, 1 - 0.35 / 0.75, 1e-5);
    EXPECT_NEAR(container.Color().W, 0.25 * (1 - 0.35 / 0.75), 1e-5);
    ui.Update(0.4f, handleInput);
    EXPECT_FALSE(container.Exists());
}

} // namespace
} // namespace tarn
