#include "window/devices/SpaceNavigator.h"

#include "base/os/DynamicLibrary.h"

#include <spnav.h>

#include <cmath>
#include <numbers>

namespace tarn {
namespace {

using TReading = T3DConnexionDevice::TReading;

struct TSpnavApi : TLibraryApi {
    static constexpr const char* FileNames[] = {"libspnav.so.0"};

    TARN_LIBRARY_FUNCTION(spnav_open);
    TARN_LIBRARY_FUNCTION(spnav_poll_event);
};

/// The library has one connection for the whole process, and tells only of changes.
struct TConnection {
    const TSpnavApi* Api = LibraryApi<TSpnavApi>();
    bool Open = Api && Api->spnav_open() != -1;
    spnav_event_motion Motion{};

    const spnav_event_motion& LatestMotion()
    {
        for (spnav_event event; Open && Api->spnav_poll_event(&event);)
            if (event.type == SPNAV_EVENT_MOTION)
                Motion = event.motion;
        return Motion;
    }
};

/// The service's Z axis points away from the user, and ours toward them.
class TSpaceNavigator final : public T3DConnexionDevice {
public:
    bool Loaded() const override { return Immortal<TConnection>().Open; }

    TReading GetSensorTranslation() override
    {
        const spnav_event_motion& motion = Immortal<TConnection>().LatestMotion();
        const double x = motion.x, y = motion.y, z = -motion.z;
        return {x, y, z, std::hypot(x, y, z)};
    }

    TReading GetSensorRotation() override
    {
        const spnav_event_motion& motion = Immortal<TConnection>().LatestMotion();
        const double x = motion.rx, y = motion.ry, z = -motion.rz;
        const double degrees = std::hypot(x, y, z);
        if (degrees == 0)
            return {};
        return {x / degrees, y / degrees, z / degrees, degrees * std::numbers::pi / 180};
    }
};

} // namespace

std::unique_ptr<T3DConnexionDevice> CreateSpaceNavigator()
{
    return std::make_unique<TSpaceNavigator>();
}

} // namespace tarn
