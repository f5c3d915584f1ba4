/*
 * These tests check that TGameControllers mirrors its sources, once through the SDL backend and
 * once through the explicit backend, where the test itself names the count, axes and buttons. The
 * SDL test attaches a virtual joystick and polls after every change to it, then reads the state
 * back by index.
 */
#include "base/os/DynamicLibrary.h"
#include "input/ExplicitControllers.h"
#include "support/Warnings.h"
#include "window/devices/SdlControllers.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace tarn {
namespace {

struct TVirtualJoystickApi : TLibraryApi {
    static constexpr const char* FileNames[] = {"libSDL2-2.0.so.0"};

    TARN_LIBRARY_FUNCTION(SDL_JoystickAttachVirtual);
    TARN_LIBRARY_FUNCTION(SDL_JoystickDetachVirtual);
    TARN_LIBRARY_FUNCTION(SDL_JoystickOpen);
    TARN_LIBRARY_FUNCTION(SDL_JoystickSetVirtualAxis);
    TARN_LIBRARY_FUNCTION(SDL_JoystickSetVirtualButton);
};

TEST(SdlControllers, FollowAGamepadFromPluggingToUnplugging)
{
    TGameControllers controllers;
    controllers.SetBackend(CreateSdlControllers());
    controllers.Initialize();
    // Controllers already connected to the machine are counted first, so the virtual one is looked
    // for at index `others`, behind them.
    const size_t others = controllers.Count();

    const TVirtualJoystickApi& sdl = *LibraryApi<TVirtualJoystickApi>();
    const int id = sdl.SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    controllers.InternalPoll();
    ASSERT_EQ(controllers.Count(), others + 1);

    SDL_Joystick* joystick = sdl.SDL_JoystickOpen(id);
    // SDL's vertical axis grows downwards, so its minimum is the stick pushed fully up, read below
    // as Y = 1.
    sdl.SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN);
    sdl.SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    controllers.InternalPoll();
    EXPECT_EQ(controllers[others].AxisLeft.Y, 1);
    EXPECT_TRUE(controllers[others].InternalPressedToReport == TGameControllerButton::gbSouth);

    sdl.SDL_JoystickDetachVirtual(id);
    controllers.InternalPoll();
    EXPECT_EQ(controllers.Count(), others);
}

TEST(ExplicitControllers, KeepWhatTheyAreToldThroughASearch)
{
    TCapturedWarnings warnings;
    TGameControllers controllers;
    TExplicitControllerManagerBackend& backend = controllers.InternalExplicitBackend();
    backend.SetCount(1);
    backend.SetAxisRightTrigger(0, 0.5f);
    // With a count of 1 the valid index is 0, so index 1 is out of range, and the whole sequence
    // is to give exactly one warning.
    backend.SetButton(1, TGameControllerButton::gbSouth, true);
    controllers.InternalConnected();

    EXPECT_EQ(controllers[0].AxisRightTrigger, 0.5f);
    EXPECT_EQ(warnings.Texts().size(), 1u);
}

} // namespace
} // namespace tarn
