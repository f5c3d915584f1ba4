#pragma once

#include "input/Keys.h"
#include "x3d/nodes/keydevicesensor/AbstractKeyDeviceSensorNodeFields.h"

namespace tarn {

/// A sensor that the scene tells of every key. `keyString` is the text that the key types, and may be empty.
class TAbstractKeyDeviceSensorNode : public TAbstractKeyDeviceSensorNodeFields {
public:
    virtual void KeyDown(TKey, std::string_view /*keyString*/, const TX3DTime&) {}
    virtual void KeyUp(TKey, std::string_view /*keyString*/, const TX3DTime&) {}
};

} // namespace tarn
