/*
 * Loads libspnav at run time and turns the events of a 3D mouse into readings and callbacks. Each
 * sensor reading first drains the waiting events into one state and then looks at that state, so
 * it shows where the cap is now and not a backlog of movements. Poll builds on those readings and
 * compares the keys with the ones it reported before. Copies of a device share the connection and
 * its state, but each has its own record of reported keys.
 */
#include "window/devices/SpaceNavigator.h"

#include "base/os/DynamicLibrary.h"

#include <spnav.h>

#include <cmath>
#include <numbers>

namespace tarn {
namespace {

struct TSpnavApi : TLibraryApi {
    static constexpr const char* FileNames[] = {"libspnav.so.0"};

    TARN_LIBRARY_FUNCTION(spnav_open);
    TARN_LIBRARY_FUNCTION(spnav_close);
    TARN_LIBRARY_FUNCTION(spnav_poll_event);
    TARN_OPTIONAL_LIBRARY_FUNCTION(spnav_protocol);
    TARN_OPTIONAL_LIBRARY_FUNCTION(spnav_client_name);
};

/// The service's Z axis points away from the user, and ours toward them.
T3DConnexionDevice::TReading ToReading(double x, double y, double z)
{
    // The fourth value is the length of the vector: 3, 4, 0 gives 5. The axes are not normalised
    // here.
    return {x, y, -z, std::hypot(x, y, z)};
}

} // namespace

/// The library has one connection for the whole process, and tells only of changes.
class TSpaceNavigator::TConnection {
public:
    struct TState {
        spnav_event_motion Motion{};
        std::bitset<MaxKeys> Keys;
    };

    explicit TConnection(std::string_view applicationName)
    {
        // The function is null in a library that lacks it. The copy gives the view a closing zero
        // and lives until the call returns.
        if (FOpen && FApi->spnav_client_name)
            FApi->spnav_client_name(std::string(applicationName).c_str());
    }

    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    ~TConnection()
    {
        if (FOpen)
            FApi->spnav_close();
    }

    bool IsOpen() const { return FOpen; }

    int Protocol() const
    {
        // 0 means that there is a connection but the library has no function to ask.
        if (!FOpen)
            return -1;
        return FApi->spnav_protocol ? FApi->spnav_protocol() : 0;
    }

    const TState& Latest()
    {
        // Without a connection the loop ends at once and the state stays zero. A later motion
        // replaces an earlier one.
        for (spnav_event event; FOpen && FApi->spnav_poll_event(&event);)
            Apply(event);
        return FState;
    }

private:
    void Apply(const spnav_event& event)
    {
        // The range check guards the bitset, whose operator[] must not get an index of 64 or more.
        if (event.type == SPNAV_EVENT_MOTION)
            FState.Motion = event.motion;
        else if (event.type == SPNAV_EVENT_BUTTON && event.button.bnum >= 0 && event.button.bnum < MaxKeys)
            FState.Keys[event.button.bnum] = event.button.press;
        // A device that is unplugged while pushed never reports its return to rest.
        else if (event.type == SPNAV_EVENT_DEV && event.dev.op == SPNAV_DEV_RM)
            FState = {};
    }

    const TSpnavApi* FApi = LibraryApi<TSpnavApi>();
    // This must stay below FApi, as members are initialised in the order of their declaration.
    bool FOpen = FApi && FApi->spnav_open() != -1;
    TState FState;
};

TSpaceNavigator::TSpaceNavigator(std::string_view applicationName)
    : FConnection(std::make_shared<TConnection>(applicationName))
{}

bool TSpaceNavigator::Loaded() const
{
    return FConnection->IsOpen();
}

int TSpaceNavigator::RevisionNumber() const
{
    return FConnection->Protocol();
}

TSpaceNavigator::TReading TSpaceNavigator::GetSensorTranslation()
{
    const spnav_event_motion& motion = FConnection->Latest().Motion;
    return ToReading(motion.x, motion.y, motion.z);
}

TSpaceNavigator::TReading TSpaceNavigator::GetSensorRotation()
{
    const spnav_event_motion& motion = FConnection->Latest().Motion;
    // The length of the vector is the angle in degrees. An rz of -90 becomes 0, 0, 90 with length
    // 90, and so the axis 0, 0, 1 with an angle of about 1.571. At length 0 there is no axis to
    // divide out.
    const auto [x, y, z, degrees] = ToReading(motion.rx, motion.ry, motion.rz);
    if (degrees == 0)
        return {};
    return {x / degrees, y / degrees, z / degrees, degrees * std::numbers::pi / 180};
}

double TSpaceNavigator::GetSensorPeriod()
{
    return FConnection->Latest().Motion.period;
}

void TSpaceNavigator::Poll()
{
    if (OnRotation)
        OnRotation(GetSensorRotation());
    if (OnTranslation)
        OnTranslation(GetSensorTranslation());
    PollKeys();
}

void TSpaceNavigator::PollKeys()
{
    // A copy, so a handler that reads the device again cannot change the keys during the loop.
    const auto keys = FConnection->Latest().Keys;
    for (int key = 0; key < MaxKeys; ++key) {
        const bool pressed = keys[key];
        if (pressed == FKeyStates[key])
            continue;

        // Recorded before the handlers run, so a handler that calls Poll does not get the same
        // change twice.
        FKeyStates[key] = pressed;
        if (OnKeyChange)
            OnKeyChange(key, pressed);
        if (const auto& handler = pressed ? OnKeyDown : OnKeyUp)
            handler(key);
    }
}

} // namespace tarn
