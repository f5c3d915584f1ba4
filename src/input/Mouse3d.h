#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace tarn {

/// A 3D mouse.
class T3DConnexionDevice {
public:
    /// A direction with its length, or an axis with its angle in radians.
    struct TReading {
        double X = 0, Y = 0, Z = 0;
        double Amount = 0;
    };

    virtual ~T3DConnexionDevice() = default;

    virtual bool Loaded() const = 0;
    virtual TReading GetSensorTranslation() = 0;
    virtual TReading GetSensorRotation() = 0;
};

/// Set by the layer that has a driver; without it there is no 3D mouse. It may raise.
extern std::function<std::unique_ptr<T3DConnexionDevice>(std::string_view applicationName)> OnCreateMouse3d;

} // namespace tarn
