#pragma once

#include "x3d/nodes/keydevicesensor/KeySensorNodeFields.h"

namespace tarn {

/// The code that "actionKeyPress" sends for a function or movement key.
std::optional<int32_t> KeyToActionKey(TKey key);

class TKeySensorNode : public TKeySensorNodeFields {
public:
    void KeyDown(TKey key, std::string_view keyString, const TX3DTime& time) override;
    void KeyUp(TKey key, std::string_view keyString, const TX3DTime& time) override;

private:
    void KeyChanged(TKey key, std::string_view keyString, bool down, const TX3DTime& time);
    void ModifierChanged(bool& held, TSFBoolEvent& event, bool down, const TX3DTime& time);

    bool FAltKey = false;
    bool FControlKey = false;
    bool FShiftKey = false;
};

} // namespace tarn
