/*
 * Reads game controllers through SDL 2, which is loaded at run time, so that a system without it
 * merely has no controllers. Initialize opens the devices and fills the caller's list; Poll then
 * refreshes that list in place and returns false when a device has come or gone, which asks for
 * another Initialize. FDevices and the list must stay in step, since entry i of one belongs to
 * entry i of the other.
 */
#include "window/devices/SdlControllers.h"

#include "base/Log.h"
#include "base/os/DynamicLibrary.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace tarn {
namespace {

struct TSdlApi : TLibraryApi {
    static constexpr const char* FileNames[] = {"libSDL2-2.0.so.0"};

    TARN_LIBRARY_FUNCTION(SDL_SetHint);
    TARN_LIBRARY_FUNCTION(SDL_Init);
    TARN_LIBRARY_FUNCTION(SDL_NumJoysticks);
    TARN_LIBRARY_FUNCTION(SDL_FlushEvents);
    TARN_LIBRARY_FUNCTION(SDL_GameControllerOpen);
    TARN_LIBRARY_FUNCTION(SDL_GameControllerClose);
    TARN_LIBRARY_FUNCTION(SDL_GameControllerName);
    TARN_LIBRARY_FUNCTION(SDL_GameControllerUpdate);
    TARN_LIBRARY_FUNCTION(SDL_GameControllerGetAttached);
    TARN_LIBRARY_FUNCTION(SDL_GameControllerGetAxis);
    TARN_LIBRARY_FUNCTION(SDL_GameControllerGetButton);
};

/// In the order of TGameControllerButton.
constexpr SDL_GameControllerButton SdlButtons[] = {
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_MISC1,
};

const TSdlApi* StartSdl()
{
    // May be null, hence the two tests below. The hint has to come before SDL_Init, which would
    // otherwise install the signal handlers.
    const TSdlApi* sdl = LibraryApi<TSdlApi>();
    // SDL would turn Ctrl+C into an event that nobody reads.
    if (sdl)
        sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl && sdl->SDL_Init(SDL_INIT_GAMECONTROLLER) == 0)
        return sdl;

    WritelnLog("TarnGameControllers", "SDL 2 is not loaded, so there are no game controllers");
    return nullptr;
}

class TSdlControllers final : public TInternalControllerManagerBackend {
public:
    void Initialize(std::vector<TGameController>& controllers) override
    {
        // Without SDL, each call tries to start it again and leaves the list as it is.
        if (!FSdl && !(FSdl = StartSdl()))
            return;

        // The exchange empties FDevices before the devices are opened anew, so the caller must
        // pass an empty list for the indexes to match.
        for (SDL_GameController* device : std::exchange(FDevices, {}))
            FSdl->SDL_GameControllerClose(device);

        // Counts all joysticks, also those that SDL cannot open as game controllers, so it may
        // exceed the size of FDevices. Poll compares it with the same kind of count.
        FJoysticksCount = FSdl->SDL_NumJoysticks();
        for (int id = 0; id < FJoysticksCount; ++id)
            if (SDL_GameController* device = FSdl->SDL_GameControllerOpen(id)) {
                const char* name = FSdl->SDL_GameControllerName(device);
                FDevices.push_back(device);
                controllers.push_back({name ? name : ""});
                WritelnLog("TarnGameControllers", "Detected game controller: {}", controllers.back().Name);
            }
    }

    bool Poll(std::vector<TGameController>& controllers) override
    {
        if (!FSdl)
            return true;

        FSdl->SDL_GameControllerUpdate();
        // The state is read directly from the devices, so the queued events are dropped before
        // they pile up.
        FSdl->SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (size_t i = 0; i < FDevices.size(); ++i) {
            if (!FSdl->SDL_GameControllerGetAttached(FDevices[i])) {
                WritelnLog("", "Controller {} was disconnected", controllers[i].Name);
                return false;
            }
            Read(FDevices[i], controllers[i]);
        }
        // A new device needs a new search too.
        return FSdl->SDL_NumJoysticks() == FJoysticksCount;
    }

private:
    void Read(SDL_GameController* device, TGameController& controller) const
    {
        // SDL gives -32768 to 32767. Dividing by 32767 makes the lowest value slightly less than
        // -1, which the maximum raises to -1.
        const auto axis = [&](SDL_GameControllerAxis which) {
            return std::max(FSdl->SDL_GameControllerGetAxis(device, which) / float{SDL_JOYSTICK_AXIS_MAX}, -1.0f);
        };
        // SDL counts Y downwards, so the sign is turned to make up positive.
        controller.AxisLeft = {axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)};
        controller.AxisRight = {axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)};
        controller.AxisLeftTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        controller.AxisRightTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

        // The position in SdlButtons is the value of TGameControllerButton, so a change to either
        // order must be made in both.
        for (size_t button = 0; button < std::size(SdlButtons); ++button)
            controller.InternalPressedToReport.Set(static_cast<TGameControllerButton>(button),
                                                   FSdl->SDL_GameControllerGetButton(device, SdlButtons[button]));
    }

    const TSdlApi* FSdl = nullptr;
    std::vector<SDL_GameController*> FDevices;
    int FJoysticksCount = 0;
};

} // namespace

std::unique_ptr<TInternalControllerManagerBackend> CreateSdlControllers()
{
    return std::make_unique<TSdlControllers>();
}

} // namespace tarn
