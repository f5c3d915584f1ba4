#pragma once

#include "input/Mouse3d.h"

#include <bitset>

namespace tarn {

/// The 3D mouse of the spacenavd service. It is not Loaded without that service or its library, and then lies still.
class TSpaceNavigator final : public T3DConnexionDevice {
public:
    /// A process can have only one connection at a time: further devices are copies, which share it.
    explicit TSpaceNavigator(std::string_view applicationName);

    bool Loaded() const override;
    /// The version of the protocol that the service speaks; -1 when not Loaded.
    int RevisionNumber() const;

    TReading GetSensorTranslation() override;
    TReading GetSensorRotation() override;
    /// Milliseconds between the sensor's last two reports.
    double GetSensorPeriod();

    /// Reports the rotation, the translation, and then each key that is not as the last call found it.
    void Poll();

    std::function<void(const TReading& rotation)> OnRotation;
    std::function<void(const TReading& translation)> OnTranslation;
    /// Keys count from 0.
    std::function<void(int key, bool pressed)> OnKeyChange;
    std::function<void(int key)> OnKeyDown;
    std::function<void(int key)> OnKeyUp;

private:
    static constexpr int MaxKeys = 64;
    class TConnection;

    void PollKeys();

    std::shared_ptr<TConnection> FConnection;
    std::bitset<MaxKeys> FKeyStates;
};

} // namespace tarn
