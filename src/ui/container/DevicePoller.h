#pragma once

#include "input/Mouse3d.h"

namespace tarn {

class TTarnContainer;

/// Reads the devices that send no events, the 3D mouse and the game controllers, and gives the container their events.
class TDevicePoller {
public:
    explicit TDevicePoller(TTarnContainer& container);

    void Poll(float secondsPassed);

private:
    /// Connecting loads the device's library, which a program that never updates a window, such as a converter, does
    /// without.
    void ConnectMouse3d();
    void PollMouse3d(float secondsPassed);
    void PollControllers();

    TTarnContainer& FContainer;
    bool FMouse3dTried = false;
    std::unique_ptr<T3DConnexionDevice> FMouse3d;
    /// Seconds until the next reading.
    float FMouse3dPollTimer = 0;
};

} // namespace tarn
