#pragma once

#include "base/EnumSet.h"
#include "input/GameControllerButtons.h"
#include "math/Vector.h"

#include <functional>
#include <memory>
#include <vector>

namespace tarn {

class TExplicitControllerManagerBackend;

using TGameControllerButtons = TEnumSet<TGameControllerButton>;

/// The state of a joystick or gamepad, as its back end last read it.
struct TGameController {
    std::string Name;

    /// In -1..1, with Y up.
    TVector2 AxisLeft;
    TVector2 AxisRight;
    /// In 0..1.
    float AxisLeftTrigger = 0;
    float AxisRightTrigger = 0;

    /// The buttons that are held as far as events have told, and those that are held on the device.
    TGameControllerButtons Pressed;
    TGameControllerButtons InternalPressedToReport;

    static std::string_view ButtonCaption(TGameControllerButton button);
    static TGameControllerButtonMeaning ButtonMeaning(TGameControllerButton button);
};

/// Where the controllers come from.
class TInternalControllerManagerBackend {
public:
    virtual ~TInternalControllerManagerBackend() = default;

    /// Fills the empty list.
    virtual void Initialize(std::vector<TGameController>& controllers) = 0;
    /// Reads their state. False when one of them has gone.
    virtual bool Poll(std::vector<TGameController>& controllers) = 0;
};

/// The connected controllers. No device is touched before Initialize, and without a back end there are none.
class TGameControllers {
public:
    /// After each new search for devices, which ends all references to controllers.
    std::function<void(TGameControllers& sender)> OnChange;

    void SetBackend(std::unique_ptr<TInternalControllerManagerBackend> backend);

    /// Makes that the back end, unless it is already.
    TExplicitControllerManagerBackend& InternalExplicitBackend();

    bool Initialized() const { return FInitialized; }
    /// Searches for devices.
    void Initialize();

    /// These do nothing before Initialize.
    void InternalPoll();
    void InternalConnected();
    void InternalDisconnected() { InternalConnected(); }

    size_t Count() const { return FList.size(); }
    /// Raises EListError.
    TGameController& operator[](size_t index);
    auto begin() { return FList.begin(); }
    auto end() { return FList.end(); }

private:
    friend TExplicitControllerManagerBackend;

    TExplicitControllerManagerBackend* ExplicitBackend() const;

    std::unique_ptr<TInternalControllerManagerBackend> FBackend;
    std::vector<TGameController> FList;
    bool FInitialized = false;
};

TGameControllers& Controllers();

} // namespace tarn
